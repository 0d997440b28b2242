/*
 * Keeps one process-wide list of animators and advances the active ones after each tick by the
 * frame's time. Unregister only empties an entry, and UpdateAll sweeps the empty ones out once its
 * walk is over.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
std::vector<Ref<Animator>>& Registered() {
    static std::vector<Ref<Animator>> list;
    return list;
}
}  // namespace

void AnimationSystem::Register(Animator* animator) {
    auto& list = Registered();
    for (auto& r : list)
        if (r.Get() == animator) return;
    list.emplace_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
    auto& list = Registered();
    // Emptied, not erased: if a callback unregisters an animator during UpdateAll, erasing would
    // shift the later entries and the index loop would skip one.
    for (auto& r : list)
        if (r.Get() == animator) r.Reset();
}

size_t AnimationSystem::RegisteredCount() {
    auto& list = Registered();
    return size_t(std::count_if(list.begin(), list.end(), [](const Ref<Animator>& r) { return bool(r); }));
}

void AnimationSystem::UpdateAll(float dt) {
    auto& list = Registered();
    // Animators activated by a callback join next frame; index loop since the list may grow.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = list[i].Get();
        if (a && a->IsActiveAndEnabled()) a->UpdateAnimation(dt);
    }
    std::erase_if(list, [](const Ref<Animator>& r) { return !r; });
}

void AnimationSystem::AfterTick() {
    float dt = Time::deltaTime();
    // A frame in which no time passes also skips the sweep, so emptied entries wait for the next
    // moving frame.
    if (dt <= 0) return;
    UpdateAll(dt);
}

AnimationSystem& AnimationSystem::Ensure(Engine& engine) {
    return engine.EnsureSystem<AnimationSystem>();
}

}  // namespace engine
