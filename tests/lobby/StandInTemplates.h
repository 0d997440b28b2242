#pragma once
// The templates the lobby's default data names that the game registers elsewhere or not yet:
// the minion fighters and the weapons' casts get stand-ins, the equipment models are the
// game's own. Only names not registered yet are added, so the game's templates win.
#include "battle/actors/HeroTemplates.h"
#include "engine/assets/TemplateRegistry.h"
#include "playerdata/equipment/Equip.h"

namespace lobby_testing {

// The battle's minion fighter, as far as the minion items see it.
class StandInMinion : public engine::ComponentT<StandInMinion>, public IMinionInfo {
public:
    ActorInfo m_Info;
    ActorInfo& MinionInfo() override { return m_Info; }
    template <class V>
    void Fields(V&) {}
};

inline void RegisterStandInTemplates() {
    EnsureEquipmentTemplates();
    auto& registry = engine::TemplateRegistry::Instance();
    auto once = [&](const char* name, auto build) {
        if (!registry.Has(name)) registry.Register(name, build);
    };
    once("Warrior", [](engine::SceneObject& o) {
        o.AddComponent<EquipWarrior>();
        o.AddComponent<StandInMinion>();
    });
    once("Archer", [](engine::SceneObject& o) {
        o.AddComponent<EquipArcher>();
        o.AddComponent<StandInMinion>();
    });
    for (const char* cast : {"Arrow0", "Arrow1", "Arrow2", "Arrow3"}) once(cast, [](engine::SceneObject&) {});
}

}  // namespace lobby_testing
