#pragma once
// The battle hand.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class CardView;

class CardManager : public engine::ComponentT<CardManager> {
public:
    void AddCardView(CardView* cardView) { (void)cardView; }
    // Every used card but the minion-summon ones applied again in replay form.
    void UseAllCardsWithoutMinionGen(const std::vector<std::string>& usedCards) { (void)usedCards; }
    int AvailableCardCount() const { return 0; }
};
