#pragma once
// The frame loop. One engine exists at a time (the game's, or a test's); `Engine::Get()`
// reaches it. `Step(dt)` runs one frame in the documented order:
//   1 platform events   2 pending StartUps   3 fixed steps (PhysicsTick, physics, contacts)
//   4 Tick, routines, delayed calls   5 tweens, animation, navigation   6 LateTick
//   7 render (not headless)   8 end-of-frame routines, scene loads, deferred destroys
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/routines/DelayedCalls.h"
#include "engine/routines/RoutineScheduler.h"

namespace engine {

class Graphics;

// Reads the platform's events at the start of a frame (the app's SDL window, or nothing).
class PlatformEvents {
public:
    virtual ~PlatformEvents() = default;
    virtual void Poll(class Engine& engine) = 0;
};

struct EngineOptions {
    bool headless = true;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;  // a long stall runs at most this much game time
    // The save, settings and log go here (settings under "<dataDir>/config"); empty keeps the
    // user's data folders. Applied when the engine starts.
    std::string dataDir;
    // Seeds the shared random generator when the engine starts (repeatable runs); none keeps it.
    std::optional<uint64_t> seed;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();

    // One frame of `unscaledDt` seconds of real time.
    void Step(float unscaledDt);
    void StepFrames(int frames, float unscaledDt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) Step(unscaledDt);
    }

    SceneManager& Scenes() { return m_Scenes; }
    Scene& ActiveScene();
    RoutineScheduler& Routines() { return m_Routines; }
    DelayedCalls& Calls() { return m_Calls; }
    const EngineOptions& Options() const { return m_Options; }
    bool Headless() const { return m_Options.headless; }

    // ---- systems ----
    template <class T, class... A>
    T& AddSystem(A&&... args) {
        auto sys = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *sys;
        InsertSystem(std::move(sys));
        return ref;
    }
    // The engine's system of type T, added first if it has none.
    template <class T>
    T& EnsureSystem() {
        if (T* found = GetSystem<T>()) return *found;
        return AddSystem<T>();
    }
    // A system added while the loop walks the systems (from inside a frame) joins at the
    // start of the next frame; GetSystem finds it at once. Hot paths ask for their system
    // every call, so a found system is remembered per type until the list changes.
    template <class T>
    T* GetSystem() const {
        const size_t slot = SystemTypeSlot<T>();
        if (slot < m_SystemCache.size() && m_SystemCache[slot]) return static_cast<T*>(m_SystemCache[slot]);
        T* found = FindSystem<T>();
        if (found) {
            if (slot >= m_SystemCache.size()) m_SystemCache.resize(slot + 1, nullptr);
            m_SystemCache[slot] = found;
        }
        return found;
    }
    // The systems in the loop, in the order they run (added ones waiting for the next frame last).
    std::vector<std::string> SystemNames() const;
    void SetGraphics(Graphics* graphics) { m_Graphics = graphics; }
    Graphics* GetGraphics() const { return m_Graphics; }
    void SetPlatform(PlatformEvents* platform) { m_Platform = platform; }

    // ---- objects ----
    // Deep copy of `original` (a template or a live object) under `parent`, or as a root of
    // the active scene. References inside the copied tree point into the copy. Hooks of the
    // copy (OnCreated, OnActivated) run inside this call when it ends up active.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // Deferred to the end of the frame; with a delay, after that much game time.
    void Destroy(SceneObject* object, float delay = 0);
    void DestroyComponent(Component* component);
    void UnloadScene(Scene& scene);

    // ---- application state ----
    // Focus loss / minimize (true) and return (false); quit calls it with true first.
    void ApplicationPause(bool paused);
    void RequestQuit() { m_QuitRequested = true; }
    bool QuitRequested() const { return m_QuitRequested; }
    // Frame step 7: clears, lets every system draw, runs `afterRender` (screenshots read the
    // frame there), presents. Runs only when graphics are set.
    void Render();
    std::function<void()> afterRender;
    // Off: frame step 7 draws nothing even with a surface (a driver that wants only some frames
    // drawn, such as a play-through taking screenshots, turns it on for those).
    bool renderEnabled = true;

    using RemapTable = std::unordered_map<const Object*, Object*>;

private:
    // The copy of a tree without its hooks; `map` learns every original's counterpart.
    static std::unique_ptr<SceneObject> CloneTree(const SceneObject& src, RemapTable& map);
    template <class T>
    T* FindSystem() const {
        for (auto& s : m_Systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        for (auto& s : m_PendingSystems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    static size_t NextSystemTypeSlot();
    template <class T>
    static size_t SystemTypeSlot() {
        static const size_t slot = NextSystemTypeSlot();
        return slot;
    }
    void InsertSystem(std::unique_ptr<EngineSystem> system);
    void FixedSteps();
    void RunDestroys();

    EngineOptions m_Options;
    SceneManager m_Scenes;
    RoutineScheduler m_Routines;
    DelayedCalls m_Calls;
    std::vector<std::unique_ptr<EngineSystem>> m_Systems;
    std::vector<std::unique_ptr<EngineSystem>> m_PendingSystems;
    mutable std::vector<void*> m_SystemCache;  // by SystemTypeSlot: the T* GetSystem<T> found
    bool m_InFrame = false;
    Graphics* m_Graphics = nullptr;
    PlatformEvents* m_Platform = nullptr;
    std::vector<Ref<SceneObject>> m_DestroyQueue;
    std::vector<Ref<Component>> m_ComponentDestroyQueue;
    struct TimedDestroy {
        Ref<SceneObject> object;
        double due;
    };
    std::vector<TimedDestroy> m_TimedDestroys;
    double m_FixedAccumulatorTime = 0;
    bool m_QuitRequested = false;
};

// Shorthands for game code.
inline SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr) {
    return Engine::Get().Instantiate(original, parent);
}
inline void Destroy(SceneObject* object, float delay = 0) { Engine::Get().Destroy(object, delay); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    Engine* e = Engine::TryGet();
    Scene* s = e ? e->Scenes().ActiveScene() : nullptr;
    return s ? s->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    Engine* e = Engine::TryGet();
    Scene* s = e ? e->Scenes().ActiveScene() : nullptr;
    return s ? s->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
