#pragma once
// Runs every tween of the engine in frame step 5, in creation order. Made on first use of a
// tween (or by `Ensure` while the engine is set up); lives as long as its engine.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/Tween.h"

namespace engine {

class Engine;

namespace tween_detail {

class Manager {
public:
    ~Manager();
    Tween Add(std::unique_ptr<Core> core);
    Core* Find(uint64_t id) const;
    // Moves a not-yet-started top-level tween into `sequence`; none when it cannot be moved.
    std::unique_ptr<Core> TakeForSequence(uint64_t id);
    void Update(float scaledDt, float unscaledDt);
    int Kill(const Object* target, bool complete);
    void KillAll(bool complete);
    void KillCore(Core& core, bool complete);
    int ActiveCount() const;
    void SetCapacity(int tweens, int sequences);
    int tweenCapacity = 200, sequenceCapacity = 50;

private:
    void Step(Core& core, double dt);
    void Forget(Core& core);
    void Compact();
    void CheckCapacity();
    std::vector<std::unique_ptr<Core>> m_Active;  // top level, creation order; null = moved away
    std::pmr::unordered_map<uint64_t, Core*> m_ById{Memory()};  // nested tweens too
    // Process-wide, so a handle kept from an earlier engine never names a tween of this one.
    static inline uint64_t s_NextId = 1;
    int m_Depth = 0;
    bool m_Warned = false;
};

}  // namespace tween_detail

class TweenSystem : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    int Order() const override { return SystemOrder::Tweens; }
    const char* SystemName() const override { return "Tweens"; }
    void AfterTick() override;

    static TweenSystem& Ensure(Engine& engine);
    // The system of the running engine, or null.
    static TweenSystem* Current() { return s_Current; }
    tween_detail::Manager& Manager() { return m_Manager; }

private:
    static inline TweenSystem* s_Current = nullptr;
    tween_detail::Manager m_Manager;
};

}  // namespace engine
