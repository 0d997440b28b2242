#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/HookFaults.h"

namespace engine {

static_assert(Component::kTickHook == 1u << Scene::kTickList && Component::kLateTickHook == 1u << Scene::kLateTickList &&
              Component::kPhysicsTickHook == 1u << Scene::kPhysicsTickList);

Scene::~Scene() {
    // Objects are freed without hooks here; Unload runs them first when the game unloads.
    m_Live = false;
    m_Roots.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    if (parent) return parent->CreateChild(std::move(name));
    auto obj = std::make_unique<SceneObject>(std::move(name));
    SceneObject& ref = *obj;
    AddRoot(std::move(obj));
    return ref;
}

SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : m_Roots) {
        if (r->Name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneObject* o = r->Find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    SceneObject* raw = object.get();
    raw->m_Parent = nullptr;
    m_Roots.push_back(std::move(object));
    raw->SetSceneRecursive(this);
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject* object) {
    for (auto it = m_Roots.begin(); it != m_Roots.end(); ++it) {
        if (it->get() == object) {
            auto out = std::move(*it);
            m_Roots.erase(it);
            return out;
        }
    }
    return nullptr;
}

void Scene::Register(Component* c) {
    static uint64_t serial = 0;
    c->m_SceneIndex = m_Components.size();
    c->m_SceneSerial = ++serial;
    m_Components.push_back(c);
    // A started component that came over from another scene ticks here from now on.
    if (c->m_Started) AddToFrameLists(c);
}

namespace {
// Calls `visit` with each of the frame lists whose hook is among `hooks`.
template <class Lists, class Visit>
void ForEachFrameListOf(uint8_t hooks, Lists& lists, Visit visit) {
    for (int k = 0; k < Scene::kFrameLists; ++k)
        if (hooks & (1u << k)) visit(lists[k]);
}
}  // namespace

void Scene::AddToFrameLists(Component* c) {
    ForEachFrameListOf(c->m_FrameHooks, m_FrameLists, [c](FrameListEntries& list) {
        // Mostly the latest registered starts, at the end; a pooled object's parts start late.
        auto at = std::upper_bound(list.serials.begin(), list.serials.end(), c->m_SceneSerial);
        const auto index = at - list.serials.begin();
        list.serials.insert(at, c->m_SceneSerial);
        list.components.insert(list.components.begin() + index, c);
    });
}

void Scene::RemoveFromFrameLists(Component* c) {
    ForEachFrameListOf(c->m_FrameHooks, m_FrameLists, [this, c](FrameListEntries& list) {
        auto at = std::lower_bound(list.serials.begin(), list.serials.end(), c->m_SceneSerial);
        const auto index = at - list.serials.begin();
        if (at == list.serials.end() || *at != c->m_SceneSerial || list.components[index] != c) return;
        list.components[index] = nullptr;  // cleared in place, as in the component list
        m_NeedsCompact = true;
    });
}

bool Scene::Holds(const Component* c) const {
    if (!c) return false;
    size_t i = c->m_SceneIndex;
    if (i < m_Components.size() && m_Components[i] == c) return true;
    // The hint is stale only between a removal and the end of the frame.
    return std::find(m_Components.begin(), m_Components.end(), c) != m_Components.end();
}

void Scene::Unregister(Component* c) {
    // Cleared in place: the frame loop may be walking the list by index.
    size_t i = c->m_SceneIndex;
    if (i >= m_Components.size() || m_Components[i] != c) {
        auto it = std::find(m_Components.begin(), m_Components.end(), c);
        if (it == m_Components.end()) return;
        i = static_cast<size_t>(it - m_Components.begin());
    }
    m_Components[i] = nullptr;
    m_NeedsCompact = true;
    if (c->m_Started) RemoveFromFrameLists(c);
}

void Scene::Compact() {
    if (!m_NeedsCompact) return;
    std::erase(m_Components, nullptr);
    for (size_t i = 0; i < m_Components.size(); ++i) m_Components[i]->m_SceneIndex = i;
    for (FrameListEntries& list : m_FrameLists) {
        size_t kept = 0;
        for (size_t i = 0; i < list.components.size(); ++i) {
            if (!list.components[i]) continue;
            list.components[kept] = list.components[i];
            list.serials[kept] = list.serials[i];
            ++kept;
        }
        list.components.resize(kept);
        list.serials.resize(kept);
    }
    m_NeedsCompact = false;
}

void Scene::QueueStart(Component* c) {
    if (c->m_StartQueued || c->m_Started) return;
    c->m_StartQueued = true;
    m_StartQueue.emplace_back(c);
}

void Scene::RunPendingStarts() {
    // StartUps queued by a StartUp run in the same pass.
    for (size_t i = 0; i < m_StartQueue.size(); ++i) {
        Component* c = m_StartQueue[i].Get();
        if (!c) continue;
        c->m_StartQueued = false;
        if (c->m_Started || !c->m_Activated || c->Owner().IsDestroying()) continue;
        c->m_Started = true;
        c->m_FrameHooks = c->FrameHooks();
        // Its object may have moved to another scene since the start was queued.
        if (Scene* home = c->Owner().GetScene(); home && home->Holds(c)) home->AddToFrameLists(c);
        HookFaults::Run(c, "StartUp", [c] { c->StartUp(); });
    }
    m_StartQueue.clear();
}

void Scene::MakeLive() {
    if (m_Live) return;
    m_Live = true;
    // Snapshot: OnCreated may add roots, which activate themselves as they are added.
    std::vector<Ref<SceneObject>> roots;
    for (auto& r : m_Roots) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (SceneObject* o = r.Get(); o && o->ActiveInHierarchy()) o->PropagateActivation(true);
}

void Scene::Unload() {
    if (m_Unloaded) return;
    for (auto& r : m_Roots)
        if (r->ActiveInHierarchy()) r->PropagateActivation(false);
    for (auto& r : m_Roots) r->MarkDestroying();
    m_Live = false;
    m_Unloaded = true;
    m_Roots.clear();
    m_StartQueue.clear();
    m_Components.clear();
    for (FrameListEntries& list : m_FrameLists) {
        list.components.clear();
        list.serials.clear();
    }
}

}  // namespace engine
