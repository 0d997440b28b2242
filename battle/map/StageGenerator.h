#pragma once
// A level tool: writes the current scene's hand-made layout (the tagged props, the bounds, the
// hero's start and the enemy markers of a `StageInfo`) to a layout file in the data folder, and
// runs the map builder's fight load. Nothing in a run calls it.
#include <string>

#include "battle/map/StageInfo.h"
#include "battle/map/StagePixelLoader.h"
#include "engine/core/Component.h"

namespace Kelvane {

class StageGenerator : public engine::ComponentT<StageGenerator> {
public:
    // Writes `m_Filename` + ".json" in the data folder (atomically); false, with the reason
    // logged, for a name outside the layout-name rule or a failed write.
    bool SaveEnvData();
    // The map builder's fight load with ratio 0, minimum 10, the whole map.
    void LoadEnvData();
    // The layout as the file holds it.
    std::string EnvDataText() const;

    template <class V>
    void Fields(V& v) {
        v("m_Filename", m_Filename);
        v("m_StageInfo", m_StageInfo);
        v("m_StagePixelLoader", m_StagePixelLoader);
    }

    std::string m_Filename;
    engine::Ref<StageInfo> m_StageInfo;
    engine::Ref<StagePixelLoader> m_StagePixelLoader;
};

}  // namespace Kelvane
