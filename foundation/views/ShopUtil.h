#pragma once
// The reward effects of the lobby and shop: currency icons bursting out of a point and flying
// to the counter they feed, and a counter text counting up to its new value.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

// On each icon template: fades the icon out when it arrives.
class PointIcon : public engine::ComponentT<PointIcon> {
public:
    void SetFinishCallback(std::function<void()> callback) { m_FinishCallback = std::move(callback); }
    bool IsPlayed() const { return m_IsPlayed; }

    // A copy taken again from the pool plays its arrival again.
    void OnActivated() override { m_IsPlayed = false; }
    void Tick() override;

    template <class V>
    void Fields(V& v) {
        v("m_CanvasGroup", m_CanvasGroup);
    }

    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    glm::vec3 m_Destination{0.f};
    std::function<void()> m_FinishCallback;
    bool m_IsPlayed = false;
};

class ShopUtil {
public:
    // Flies `count` pooled copies of `m_Prefab` from `m_StartTrans` to `m_EndTrans` under
    // `m_Root`, and runs `m_IncreaseCallback` once, 1.5 s after the call, whatever the count.
    static void SpreadIcons(int count, engine::SceneObject* m_Prefab, engine::SceneObject* m_Root,
                            engine::SceneObject* m_StartTrans, engine::SceneObject* m_EndTrans,
                            std::function<void()> m_IncreaseCallback);
    // Counts `target` up from prevValue to prevValue + addValue over 45 frames ("N0"), after
    // broadcasting "COUNTER_UP_FINISH". The caller runs it as a routine.
    static engine::Routine PointCounterUp(int64_t prevValue, int64_t addValue, engine::Ref<engine::Text> target);
};
