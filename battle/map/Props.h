#pragma once
// On every prop template: props that look the same from every side turn their model at random
// so a row of them does not read as a pattern.
#include "engine/core/Component.h"

namespace Kelvane {

class Props : public engine::ComponentT<Props> {
public:
    void StartUp() override;

    template <class V>
    void Fields(V& v) {
        v("hasRandomRotation", hasRandomRotation);
        v("m_Model", m_Model);
    }

    bool hasRandomRotation = false;
    engine::Ref<engine::SceneObject> m_Model;  // its first child when not set
};

}  // namespace Kelvane
