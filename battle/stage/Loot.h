#pragma once
// What the hero has picked up in this run: gold, experience and the grades of the equipment
// pickups, in pick-up order. The result screen turns it into account gold, experience and real
// items; the saved run keeps a copy of the gold and the grades so a resumed run brings them back.
#include <vector>

#include "engine/core/Component.h"

class Loot : public engine::ComponentT<Loot> {
public:
    // The run's loot of the current scene (the hero's), found by type when the cached one is gone.
    static Loot* Instance();

    int Exp() const { return m_Exp; }
    void SetExp(int value) { m_Exp = value; }
    int Coin() const { return m_Coin; }
    std::vector<int>& EquipCandidateUniquness() { return m_EquipCandidateUniquness; }

    // Registers for "ITEM_ADD_EQUIP_UNIQUNESS" (a grade was picked up) and "UPDATE_GOLD" (the
    // run gold set outright).
    void OnCreated() override;
    void OnRemoved() override;

    template <class V>
    void Fields(V& v) {
        v("m_Exp", m_Exp);
        v("m_Coin", m_Coin);
    }

    int m_Exp = 0;
    int m_Coin = 0;
    std::vector<int> m_EquipCandidateUniquness;

private:
    static inline engine::Ref<Loot> s_Instance;
};
