/*
 * Equal names compare by grade difference: grades 3 and 1 give -2.
 */
#include "battle/cards/ComparersCardTile.h"

int ComparersCardTile::UniquenessComparer(const Card& x, const Card& y) {
    if (x.Name == y.Name) return y.Uniqueness - x.Uniqueness;
    int byName = x.Name.compare(y.Name);
    return byName > 0 ? -1 : 1;
}
