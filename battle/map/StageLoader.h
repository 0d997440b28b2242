#pragma once
// A level tool: reads a layout file ("Stage/<name>" among the game's assets) back into the
// scene: the tagged props from their templates, the bounds, the hero's start, the enemy
// markers and, when `m_EnemyRoot` is set, the named enemies (paused); then it rebakes the
// navigation mesh. Nothing in a run calls it.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "battle/map/IActorGenerator.h"
#include "battle/map/StageInfo.h"
#include "engine/core/Component.h"
#include "engine/nav/NavMeshSurface.h"

namespace Kelvane {

class StageLoader : public engine::ComponentT<StageLoader> {
public:
    struct MinorStageInfo {
        int majorStage = 0;
        int maxMinorStage = 0;
    };

    // "1-3" reads "Stage/1-3", else "Stage/1-3-b". False (logged) when the name breaks the
    // layout-name rule, no file has it, it is not "major-minor[-part]" or the file is no layout;
    // the scene is then left as it was.
    bool Load(const std::string& name);
    // The last minor stage of a major stage, 0 (logged) for one the list lacks.
    int GetMaxMinorStage(int majorStage) const;

    template <class V>
    void Fields(V& v) {
        v("m_StageInfo", m_StageInfo);
        v("m_LayoutRoot", m_LayoutRoot);
        v("m_Templates", m_Templates);
        v("m_EnemyRoot", m_EnemyRoot);
        v("m_NavigationSurface", m_NavigationSurface);
    }

    engine::Ref<StageInfo> m_StageInfo;
    // Where the props are made (the scene's top level when unset).
    engine::Ref<engine::SceneObject> m_LayoutRoot;
    // One template per layout tag, in the tags' order; a tag without one gets a labelled box.
    std::vector<engine::Ref<engine::SceneObject>> m_Templates;
    engine::Ref<engine::SceneObject> m_EnemyRoot;
    engine::Ref<engine::NavMeshSurface> m_NavigationSurface;
    std::vector<MinorStageInfo> m_MinorStageInfo;
    IActorGenerator* enemyActorGenerator = nullptr;

private:
    void ClearLayout();
    void PlaceProps(const nlohmann::json& layout);
    void PlaceUnits(const nlohmann::json& layout);
    engine::SceneObject* MakeProp(size_t tagIndex);
};

}  // namespace Kelvane
