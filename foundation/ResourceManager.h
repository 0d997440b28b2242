#pragma once
// Shared assets set in the scene: the attack-range marker, the flash material, the smoke and the
// mission icons that the mission list picks by mission type.
#include <string>

#include "engine/core/Component.h"

class ResourceManager : public engine::ComponentT<ResourceManager> {
public:
    template <class V>
    void Fields(V& v) {
        v("m_SprintAreaPrefab", m_SprintAreaPrefab);
        v("m_Flash", m_Flash);
        v("m_Smoke", m_Smoke);
        v("m_MissionStartBattleIcon", m_MissionStartBattleIcon);
        v("m_MissionKillEnemyIcon", m_MissionKillEnemyIcon);
        v("m_MissonLevelUpEquipIcon", m_MissonLevelUpEquipIcon);
        v("m_MissionFuseEquipIcon", m_MissionFuseEquipIcon);
        v("m_MissionStageClearIcon", m_MissionStageClearIcon);
        v("m_MissionOpenBoxIcon", m_MissionOpenBoxIcon);
        v("m_MissionIAPIcon", m_MissionIAPIcon);
        v("m_MissionSpawnMinionIcon", m_MissionSpawnMinionIcon);
        v("m_MissionUseHeartIcon", m_MissionUseHeartIcon);
        v("m_MissionMissionIcon", m_MissionMissionIcon);
        v("m_MissionReachLevelIcon", m_MissionReachLevelIcon);
        v("m_MissionUseCardIcon", m_MissionUseCardIcon);
        v("m_MissionDefaultIcon", m_MissionDefaultIcon);
    }

    // The holder of the current scene (found by type when the cached one is gone).
    static ResourceManager* Instance();

    engine::Ref<engine::SceneObject> m_SprintAreaPrefab;  // flat marker of an attack's range
    std::string m_Flash;                                  // material name
    engine::Ref<engine::SceneObject> m_Smoke;
    // Picture keys (assets/pictures) of the mission icons.
    std::string m_MissionStartBattleIcon;
    std::string m_MissionKillEnemyIcon;
    std::string m_MissonLevelUpEquipIcon;
    std::string m_MissionFuseEquipIcon;
    std::string m_MissionStageClearIcon;
    std::string m_MissionOpenBoxIcon;
    std::string m_MissionIAPIcon;
    std::string m_MissionSpawnMinionIcon;
    std::string m_MissionUseHeartIcon;
    std::string m_MissionMissionIcon;
    std::string m_MissionReachLevelIcon;
    std::string m_MissionUseCardIcon;  // the card-use missions, which the other kinds do not cover
    std::string m_MissionDefaultIcon;

private:
    static inline engine::Ref<ResourceManager> s_Instance;
};
