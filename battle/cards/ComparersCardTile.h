#pragma once
// Orders of the card lists. `UniquenessComparer`: names descending (byte order), and cards of the
// same name by grade, the higher first. It is a strict weak order, so a stable sort keeps equal
// cards in table order.
#include "battle/cards/Card.h"

class ComparersCardTile {
public:
    // Negative when x goes first.
    static int UniquenessComparer(const Card& x, const Card& y);
    // The same as a "goes before" test, for the standard sorts.
    static bool UniquenessBefore(const CardPtr& x, const CardPtr& y) { return UniquenessComparer(*x, *y) < 0; }
};
