/*
 * Drives the game one frame at a time and owns the scenes, systems, routines and delayed calls
 * that take part in it. Step first advances the shared clock and merges waiting systems, then runs
 * component hooks and system callbacks phase by phase, with scene changes and queued destroys left
 * to the end. Instantiate copies a tree in two passes, cloning first and redirecting references
 * second, before any hook of the copy runs. Destroy requests just fill queues that RunDestroys
 * empties, so objects are not freed by them while the hook loops are walking components.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <unordered_map>

#include "engine/core/HookFaults.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Graphics.h"

namespace engine {
namespace {
// Set by the newest engine; a destructor clears it only if it still points to that engine, so a
// replaced one cannot unset its successor.
Engine* g_Engine = nullptr;

using RemapTable = Engine::RemapTable;
}  // namespace

std::unique_ptr<SceneObject> Engine::CloneTree(const SceneObject& src, RemapTable& map) {
    auto dst = std::make_unique<SceneObject>(src.Name());
    dst->SetTag(src.Tag());
    dst->SetLayer(src.Layer());
    if (!src.ActiveSelf()) dst->SetActive(false);  // no scene yet, so no hooks
    const Transform& st = src.GetTransform();
    Transform& dt = dst->GetTransform();
    dt.SetLocalPosition(st.LocalPosition());
    dt.SetLocalRotation(st.LocalRotation());
    dt.SetLocalScale(st.LocalScale());
    // Objects and components share one table, since a field may refer to either.
    map[&src] = dst.get();
    for (auto& c : src.Components()) {
        auto copy = c->Clone();
        map[c.get()] = copy.get();
        dst->Attach(std::move(copy));  // not in a scene: registers nothing, runs nothing
    }
    for (auto& ch : src.Children()) {
        auto childCopy = CloneTree(*ch, map);
        dst->AdoptChild(std::move(childCopy));
    }
    return dst;
}

namespace {
// Points every reference into the original tree at its counterpart in the copy.
class RemapVisitor : public FieldVisitor {
public:
    explicit RemapVisitor(const RemapTable& map) : m_Map(map) {}
    void VisitRef(const char*, RefField& field) override {
        Object* cur = field.Current();
        if (!cur) return;
        // A reference to something outside the copied tree has no entry and is kept, so the copy
        // shares that target with the original.
        auto it = m_Map.find(cur);
        if (it != m_Map.end()) field.Assign(it->second);
    }

private:
    const RemapTable& m_Map;
};

void RemapTree(SceneObject& obj, RemapVisitor& v) {
    for (auto& c : obj.Components()) c->VisitFields(v);
    for (auto& ch : obj.Children()) RemapTree(*ch, v);
}
}  // namespace

Engine::Engine(EngineOptions options) : m_Options(options) {
    if (g_Engine) Log::Warning("Engine - a second engine replaces the first");
    g_Engine = this;
    HookFaults::Forget();
    Time::Reset();
    Time::s_FixedDeltaTime = options.fixedDeltaTime;
    if (!m_Options.dataDir.empty()) Files::OverrideDirs(m_Options.dataDir, m_Options.dataDir + "/config");
    if (m_Options.seed) Random::InitState(*m_Options.seed);
    // A fight's casts end themselves a little after they start: room for a busy one, so the
    // queues never grow inside a frame.
    m_TimedDestroys.reserve(256);
    m_DestroyQueue.reserve(256);
}

Engine::~Engine() {
    // Scenes go first, while the systems and schedulers still exist and TryGet still finds this
    // engine: component destructors and hooks may reach for them.
    m_Scenes.UnloadAll(*this);
    m_Routines.Clear();
    m_Calls.Clear();
    m_SystemCache.clear();
    m_Systems.clear();
    m_PendingSystems.clear();
    m_SystemCache.clear();
    if (g_Engine == this) g_Engine = nullptr;
}

Engine& Engine::Get() {
    assert(g_Engine && "no engine");
    return *g_Engine;
}
Engine* Engine::TryGet() { return g_Engine; }

Scene& Engine::ActiveScene() {
    if (Scene* s = m_Scenes.ActiveScene()) return *s;
    return m_Scenes.CreateEmptyScene("Untitled");
}

size_t Engine::NextSystemTypeSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

std::vector<std::string> Engine::SystemNames() const {
    std::vector<std::string> names;
    for (auto& s : m_Systems) names.emplace_back(s->SystemName());
    for (auto& s : m_PendingSystems) names.emplace_back(s->SystemName());
    return names;
}

void Engine::InsertSystem(std::unique_ptr<EngineSystem> system) {
    m_SystemCache.clear();  // the first match of a type may change
    // Inserting now could reallocate m_Systems under a loop that is walking it, so the system
    // waits for the next Step.
    if (m_InFrame) {
        m_PendingSystems.push_back(std::move(system));
        return;
    }
    // upper_bound places a system after those of equal order: adding order 10 to 0, 10, 20 gives
    // 0, 10, new 10, 20, so ties run in the order they were added.
    auto it = std::upper_bound(m_Systems.begin(), m_Systems.end(), system->Order(),
                               [](int order, const std::unique_ptr<EngineSystem>& s) { return order < s->Order(); });
    m_Systems.insert(it, std::move(system));
}

void Engine::Step(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    // Only game time is capped. With the default limit of 1/3, a 0.5 s stall adds 0.5 to unscaled
    // time but about 0.333, times the time scale, to game time.
    float dt = std::min(unscaledDt, m_Options.maximumDeltaTime);
    ++Time::s_FrameCount;
    Time::s_UnscaledDeltaTime = unscaledDt;
    Time::s_UnscaledTime += unscaledDt;
    Time::s_DeltaTime = dt * Time::s_TimeScale;
    Time::s_Time += Time::s_DeltaTime;

    if (!m_PendingSystems.empty()) m_SystemCache.clear();
    for (auto& pending : m_PendingSystems) {
        auto it = std::upper_bound(m_Systems.begin(), m_Systems.end(), pending->Order(),
                                   [](int order, const std::unique_ptr<EngineSystem>& s) { return order < s->Order(); });
        m_Systems.insert(it, std::move(pending));
    }
    m_PendingSystems.clear();
    // Set once the waiting systems are merged; from here to the end of Step, InsertSystem sends
    // new ones to the pending list.
    m_InFrame = true;

    Scene& scene = ActiveScene();

    // 1. platform events
    if (m_Platform) m_Platform->Poll(*this);
    for (auto& s : m_Systems) s->BeginFrame();

    // 2. pending StartUps
    scene.RunPendingStarts();

    // 3. fixed steps
    FixedSteps();

    // 4. Tick, then routines and delayed calls
    {
        Scene* active = m_Scenes.ActiveScene();
        const auto& list = active->FrameListOf(Scene::kTickList);
        // The count is fixed before the loop, so components appended by a Tick wait until the next
        // frame.
        size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = list[i];
            // Checked just before the call: an entry may be null, and an earlier Tick in this loop
            // may have deactivated this component.
            if (c && c->m_Activated)
                HookFaults::Run(c, "Tick", [c] { c->Tick(); });
        }
    }
    m_Routines.ResumeFrame();
    m_Calls.Run();

    // 5. tweens, animation, navigation
    for (auto& s : m_Systems) s->AfterTick();

    // 6. LateTick
    {
        Scene* active = m_Scenes.ActiveScene();
        const auto& list = active->FrameListOf(Scene::kLateTickList);
        size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = list[i];
            if (c && c->m_Activated)
                HookFaults::Run(c, "LateTick", [c] { c->LateTick(); });
        }
    }

    // 7. render
    if (m_Graphics && renderEnabled) Render();

    // 8. end of frame
    m_Routines.ResumeEndOfFrame();
    m_Scenes.Update(*this);
    RunDestroys();
    // Compacts after the destroys, when none of the hook loops above is indexing the component
    // lists any more.
    if (Scene* active = m_Scenes.ActiveScene()) active->Compact();
    for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->EndOfFrame();
    // Goes by index because m_InFrame is still true: a system added from EndOfFrame lands in this
    // list and may reallocate it.
    for (size_t i = 0; i < m_PendingSystems.size(); ++i) m_PendingSystems[i]->EndOfFrame();
    m_InFrame = false;
}

void Engine::Render() {
    if (!m_Graphics) return;
    m_Graphics->BeginFrame();
    for (auto& s : m_Systems) s->Render(*m_Graphics);
    if (afterRender) afterRender();
    m_Graphics->Present();
}

void Engine::FixedSteps() {
    float fdt = Time::s_FixedDeltaTime;
    if (fdt <= 0) return;
    // Fixed steps catch up with game time; none while the time scale is 0.
    while (Time::s_FixedTime + fdt <= Time::s_Time + 1e-9) {
        // Advances one step at a time and carries the remainder over. With a step of 0.02, fixed
        // time 0 and game time 0.05, it runs at 0.02 and 0.04, then stops because 0.06 is past
        // 0.05. The 1e-9 margin keeps rounding from delaying a step that is exactly due.
        Time::s_FixedTime += fdt;
        Time::s_InFixedStep = true;
        Scene* active = m_Scenes.ActiveScene();
        const auto& list = active->FrameListOf(Scene::kPhysicsTickList);
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = list[i];
            if (c && c->m_Activated)
                HookFaults::Run(c, "PhysicsTick", [c] { c->PhysicsTick(); });
        }
        for (auto& s : m_Systems) s->FixedStep(fdt);
        Time::s_InFixedStep = false;
    }
}

SceneObject* Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
    RemapTable map;
    // The map must be complete before remapping, because a reference may point to an object cloned
    // later in the walk.
    auto copy = CloneTree(original, map);
    RemapVisitor remap(map);
    RemapTree(*copy, remap);
    SceneObject* raw = copy.get();
    if (parent)
        parent->AdoptChild(std::move(copy));
    else
        ActiveScene().AddRoot(std::move(copy));
    Scene* scene = raw->GetScene();
    // Activation comes last, so OnCreated and OnActivated see the copy under its parent with its
    // references already redirected.
    if (scene && scene->Live() && raw->ActiveInHierarchy()) raw->PropagateActivation(true);
    return raw;
}

void Engine::Destroy(SceneObject* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        // Due in game time: asked for at 10 with a delay of 2, it is destroyed at the end of the
        // first frame whose time reaches 12. A time scale of 0 holds it back.
        m_TimedDestroys.push_back({Ref<SceneObject>(object), Time::TimeAsDouble() + delay});
        return;
    }
    m_DestroyQueue.emplace_back(object);
}

void Engine::DestroyComponent(Component* component) {
    if (component) m_ComponentDestroyQueue.emplace_back(component);
}

void Engine::RunDestroys() {
    double now = Time::TimeAsDouble();
    for (auto& t : m_TimedDestroys)
        if (t.object && now >= t.due) {
            // Joins the queue handled further down, so an expired delay takes effect in this same
            // pass.
            m_DestroyQueue.push_back(t.object);
            t.object.Reset();
        }
    std::erase_if(m_TimedDestroys, [](const TimedDestroy& t) { return !t.object; });

    // Removal hooks may destroy more; those go in the same pass.
    for (size_t i = 0; i < m_ComponentDestroyQueue.size(); ++i) {
        Component* c = m_ComponentDestroyQueue[i].Get();
        // A component queued twice is skipped the second time, as its reference is empty or it is
        // already marked removed.
        if (!c || c->m_Removed) continue;
        m_Routines.StopAllOf(c);
        if (c->m_Activated) {
            c->m_Activated = false;
            c->OnDeactivated();
        }
        // OnRemoved pairs with OnCreated: a component that was never created gets no removal hook.
        if (c->m_Created) c->OnRemoved();
        c->m_Removed = true;
        c->m_Owner->RemoveDestroyedComponents();
    }
    m_ComponentDestroyQueue.clear();

    for (size_t i = 0; i < m_DestroyQueue.size(); ++i) {
        SceneObject* o = m_DestroyQueue[i].Get();
        if (!o || o->IsDestroying()) continue;
        Scene* scene = o->GetScene();
        // Deactivation runs before the destroying mark, so OnDeactivated hooks still see an object
        // that is not yet being destroyed.
        if (scene && scene->Live() && o->ActiveInHierarchy()) o->PropagateActivation(false);
        o->MarkDestroying();
        // The object may have been re-parented by a hook; free it from wherever it is now.
        std::unique_ptr<SceneObject> owned;
        if (o->Parent())
            owned = o->Parent()->DetachChild(o);
        else if (o->GetScene())
            owned = o->GetScene()->DetachRoot(o);
        // A template root (owned by its registry) is not freed here.
    }
    m_DestroyQueue.clear();
}

void Engine::UnloadScene(Scene& scene) {
    // Systems are told before Unload, while the scene's contents are still there to let go of.
    for (auto& s : m_Systems) s->OnSceneUnloading(scene);
    scene.Unload();
}

void Engine::ApplicationPause(bool paused) {
    if (Scene* scene = m_Scenes.ActiveScene()) {
        auto list = scene->AllComponents();  // copy: a pause handler may create objects
        for (Component* c : list)
            if (c && c->m_Activated) HookFaults::Run(c, "OnAppPause", [c, paused] { c->OnAppPause(paused); });
    }
    for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->OnApplicationPause(paused);
    // Systems still waiting to join the loop are told as well, so they do not miss a pause that
    // arrives before their first frame.
    for (size_t i = 0; i < m_PendingSystems.size(); ++i) m_PendingSystems[i]->OnApplicationPause(paused);
}

}  // namespace engine
