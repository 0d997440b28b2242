/*
 * Plays two reward effects. SpreadIcons takes icons from the pool, bursts them around the root,
 * flies them to the end point and releases them, while PointIcon watches the distance on its own
 * and fades the icon near its destination. PointCounterUp writes one intermediate number per frame
 * until the total is shown.
 */
#include "foundation/views/ShopUtil.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/platform/Culture.h"
#include "engine/platform/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPool.h"

using namespace engine;

void PointIcon::Tick() {
    if (m_IsPlayed) return;
    glm::vec3 d = GetTransform().Position() - m_Destination;
    // Compares squared lengths, so arrival means closer than about 3.16 units (the root of 10).
    // m_IsPlayed then keeps the fade and callback from repeating on later ticks.
    if (glm::dot(d, d) >= 10.f) return;
    m_IsPlayed = true;
    if (CanvasGroup* g = m_CanvasGroup.Get()) Tweens::Fade(*g, 0.f, 0.1f);
    if (m_FinishCallback) m_FinishCallback();
}

void ShopUtil::SpreadIcons(int count, SceneObject* prefab, SceneObject* root, SceneObject* start, SceneObject* end,
                           std::function<void()> increase) {
    ObjectPool* pool = ObjectPool::Instance();
    // A missing pool or object skips the icons, but the increase callback below is still
    // scheduled.
    for (int i = 0; i < count && pool && prefab && root && start && end; ++i) {
        SceneObject* icon = pool->Get(prefab);
        if (!icon) continue;
        icon->SetParent(root);
        icon->GetTransform().SetPosition(start->GetTransform().Position());
        icon->GetTransform().SetLocalScale(glm::vec3(1.f));
        PointIcon* point = icon->GetComponent<PointIcon>();
        if (point) {
            if (CanvasGroup* g = point->m_CanvasGroup.Get()) {
                // A reused copy may come back with any alpha, so the fade-in starts from 0
                // explicitly.
                g->SetAlpha(0);
                Tweens::Fade(*g, 1.f, 0.3f).SetEase(Ease::OutCirc);
            }
        }
        float d = Random::Range(0.f, 300.f);
        float a = Random::Range(0.f, 360.f) * 3.14159265f / 180.f;
        glm::vec3 target = end->GetTransform().Position();
        if (point) point->m_Destination = target;
        // The release comes 2.5 to 3 s later, when the prefab or the icon may be gone; the Refs
        // let the callback check.
        Ref<SceneObject> key(prefab), copy(icon);
        Tweens::NewSequence()
            .Append(Tweens::MoveLocal(*icon, {d * std::cos(a), d * std::sin(a), 0.f}, 0.3f).SetEase(Ease::OutCirc))
            .AppendInterval(Random::Range(0.5f, 1.f))
            .Append(Tweens::Move(*icon, target, 0.7f).SetEase(Ease::InBack))
            .AppendInterval(1.f)
            .AppendCallback([key, copy] {
                if (ObjectPool* p = ObjectPool::Instance(); p && key && copy) p->Release(key.Get(), copy.Get());
            });
    }
    // The earliest landing is at 0.3 + 0.5 + 0.7 = 1.5 s, so the counter starts as the first icons
    // can arrive.
    Tweens::NewSequence().AppendInterval(1.5f).AppendCallback(std::move(increase));
}

Routine ShopUtil::PointCounterUp(int64_t prevValue, int64_t addValue, Ref<Text> target) {
    EventManager::Instance().Broadcast("COUNTER_UP_FINISH");
    // Doubles, and the last step lands on the total itself: a float sum stalls above 2^24 and
    // an inexact step may end one short of (or never reach) the sum.
    const double start = double(prevValue);
    const double end = double(prevValue + addValue);
    const double step = double(addValue) / 45.0;
    for (int i = 1; i <= 45; ++i) {
        // Adding 10 to 100 gives steps of about 0.22: step 5 is 101.11 and shows 101, and step 45
        // shows 110 exactly.
        double shown = i == 45 ? end : std::trunc(start + step * i);
        if ((addValue >= 0 && shown > end) || (addValue < 0 && shown < end)) shown = end;
        if (Text* t = target.Get()) t->SetText(Culture::Current().FormatNumber(shown, "N0"));
        // No wait follows the last step, so the routine ends in the frame that shows the total.
        if (i < 45) co_await NextFrame{};
    }
}
