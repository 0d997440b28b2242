#pragma once
// The choice of cards between minor stages. Finishing a choice with nothing left in the queue
// broadcasts "CLEAR_MINOR_STAGE".
#include "engine/core/Component.h"

class CardSelectionViewController : public engine::ComponentT<CardSelectionViewController> {
public:
    // A choice of random cards.
    void Show();
    // A choice of minion-summon cards (the opening choice).
    void ShowWithMinionGenCards();
};
