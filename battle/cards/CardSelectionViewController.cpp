#include "battle/cards/CardSelectionViewController.h"

#include "foundation/EventManager.h"

// With no cards to offer a choice ends at once.
void CardSelectionViewController::Show() { EventManager::Instance().Broadcast("CLEAR_MINOR_STAGE"); }

void CardSelectionViewController::ShowWithMinionGenCards() { EventManager::Instance().Broadcast("CLEAR_MINOR_STAGE"); }
