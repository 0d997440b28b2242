#pragma once
// What the hero gathered in this run: experience and the grades of the looted equipment.
#include <vector>

#include "engine/core/Component.h"

class Loot : public engine::ComponentT<Loot> {
public:
    int m_Exp = 0;
    std::vector<int> m_LootItemUniquenessList;
};
