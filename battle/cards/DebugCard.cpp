/*
 * A typed name that finds no card does nothing.
 */
#include "battle/cards/DebugCard.h"

#include "battle/cards/CardDatabase.h"

void DebugCard::UseCard() {
    if (CardPtr card = CardDatabase::Instance().GetCard(m_DebugCardName)) card->Use(false);
}
