/*
 * Gathers the run's loot from event broadcasts and passes each change to the saved-run record in
 * the same handler, so a save between two pickups already includes it. Both listeners capture this
 * and are dropped on removal.
 */
#include "battle/stage/Loot.h"

#include "engine/core/Engine.h"
#include "foundation/EventManager.h"
#include "battle/savedrun/PlayDataDatabase.h"

using namespace engine;

Loot* Loot::Instance() {
    if (Loot* l = s_Instance.Get()) return l;
    s_Instance.Reset(FindObjectOfType<Loot>(true));
    return s_Instance.Get();
}

void Loot::OnCreated() {
    EventManager& bus = EventManager::Instance();
    bus.Listen("ITEM_ADD_EQUIP_UNIQUNESS", AnyRef(this), [this](const std::string&, const AnyRef&, const BoxedValue& v) {
        int grade = v.AsInt();
        m_EquipCandidateUniquness.push_back(grade);
        PlayDataDatabase::Instance().AddLootItemUniqueness(grade);
    });
    bus.Listen("UPDATE_GOLD", AnyRef(this), [this](const std::string&, const AnyRef&, const BoxedValue& v) {
        // Replaces the total: 30 followed by 45 leaves 45.
        m_Coin = v.AsInt();
        PlayDataDatabase::Instance().SetLootCoin(m_Coin);
    });
}

void Loot::OnRemoved() {
    EventManager& bus = EventManager::Instance();
    bus.Unlisten("ITEM_ADD_EQUIP_UNIQUNESS", AnyRef(this));
    bus.Unlisten("UPDATE_GOLD", AnyRef(this));
    if (s_Instance.Get() == this) s_Instance.Reset(nullptr);
}
