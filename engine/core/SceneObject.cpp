/*
 * Keeps the ownership tree of scene objects and the life cycle of their components in step while
 * objects are switched, re-parented and destroyed. An object counts as active when its own flag
 * and those of its ancestors are set. SetActive, AdoptChild and SetParent sample that state before
 * and after their change and hand a difference to PropagateActivation, which runs the component
 * hooks. Hooks wait for a live scene, so a tree can be built and its components registered before
 * they are called. Flags on each component record which hooks have run, so that nested calls do
 * not repeat them.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

bool SceneObject::IsExactly(const Component* c, const std::type_info& type) { return c->TypeInfo() == type; }

SceneObject::SceneObject(std::string name) : m_Name(std::move(name)), m_Transform(*this) {}

SceneObject::~SceneObject() {
    // Children and components go with us; their destructors unregister them.
    m_Children.clear();
    // Clearing by hand fixes the order: implicit destruction runs in reverse order of declaration
    // and would take the components before the children.
    m_Components.clear();
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto& c : m_Children) c->SetLayerRecursively(layer);
}

SceneObject& SceneObject::CreateChild(std::string name) {
    auto child = std::make_unique<SceneObject>(std::move(name));
    SceneObject& ref = *child;
    AdoptChild(std::move(child));
    return ref;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->m_Parent)
        if (!o->m_ActiveSelf) return false;
    return true;
}

// An object counts as a child of itself. SetParent relies on this to refuse the object itself as
// its new parent, along with its descendants.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->m_Parent)
        if (o == &ancestor) return true;
    return false;
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->m_Parent) o = o->m_Parent;
    return *o;
}

// The own flag may change while the effective state does not. Under an inactive parent,
// SetActive(true) just stores the flag; the hooks run later, when the parent is switched on and
// PropagateActivation reaches this child.
void SceneObject::SetActive(bool active) {
    if (active == m_ActiveSelf) return;
    bool was = ActiveInHierarchy();
    m_ActiveSelf = active;
    bool now = ActiveInHierarchy();
    if (was != now && m_Scene && m_Scene->Live() && !m_Destroying) PropagateActivation(now);
}

// Handles this object before its children. Hooks may switch the object off or mark it as
// destroying, so the way up checks the state again after each one and stops early; the nested call
// has then already done the reverse work.
void SceneObject::PropagateActivation(bool active) {
    Engine* engine = Engine::TryGet();
    if (active) {
        // Index loop: OnCreated may add components to this very object.
        for (size_t i = 0; i < m_Components.size(); ++i) {
            Component* c = m_Components[i].get();
            // Removed components stay in the list until RemoveDestroyedComponents, so they must be
            // passed over here.
            if (c->m_Removed) continue;
            if (!c->m_Created) {
                c->m_Created = true;
                c->OnCreated();
                if (!ActiveInHierarchy() || m_Destroying) return;  // OnCreated turned us off
            }
            if (c->m_Enabled && !c->m_Activated) {
                // Set before the hook: if OnActivated switches the object off, the nested pass
                // sees the flag and runs the matching OnDeactivated.
                c->m_Activated = true;
                c->OnActivated();
                if (!ActiveInHierarchy() || m_Destroying) return;
            }
            if (c->m_Enabled && !c->m_Started && m_Scene) m_Scene->QueueStart(c);
        }
        for (size_t i = 0; i < m_Children.size(); ++i) {
            SceneObject* ch = m_Children[i].get();
            if (ch->m_ActiveSelf && !ch->m_Destroying) ch->PropagateActivation(true);
            if (!ActiveInHierarchy()) return;
        }
    } else {
        for (size_t i = 0; i < m_Components.size(); ++i) {
            Component* c = m_Components[i].get();
            // Routines are stopped before OnDeactivated, and also for components that were never
            // activated, such as disabled ones.
            if (engine) engine->Routines().StopAllOf(c);
            if (c->m_Activated) {
                c->m_Activated = false;
                c->OnDeactivated();
            }
        }
        for (size_t i = 0; i < m_Children.size(); ++i) {
            SceneObject* ch = m_Children[i].get();
            // A child whose own flag is off was already inactive, so its components have nothing
            // to undo.
            if (ch->m_ActiveSelf) ch->PropagateActivation(false);
        }
    }
}

// Runs OnRemoved from the top down without freeing anything. The flag is set first, so a repeated
// call returns at once and SetActive called from a hook no longer propagates. Components whose
// OnCreated never ran get no OnRemoved.
void SceneObject::MarkDestroying() {
    if (m_Destroying) return;
    m_Destroying = true;
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i].get();
        if (c->m_Created && !c->m_Removed) {
            c->m_Removed = true;
            c->OnRemoved();
        }
    }
    for (size_t i = 0; i < m_Children.size(); ++i) m_Children[i]->MarkDestroying();
}

// In an active object of a live scene, OnCreated and OnActivated run before AddComponent returns,
// while the start is queued. Otherwise the component is at most registered, and
// PropagateActivation makes up for the hooks later.
void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->m_Owner = this;
    m_Components.push_back(std::move(component));
    if (m_Scene) {
        m_Scene->Register(c);
        if (m_Scene->Live() && ActiveInHierarchy() && !m_Destroying) {
            c->m_Created = true;
            c->OnCreated();
            // Checked again because OnCreated may have disabled or removed the component, or
            // toggled the object so that a nested pass already activated it.
            if (c->m_Enabled && ActiveInHierarchy() && !c->m_Activated && !c->m_Removed) {
                c->m_Activated = true;
                c->OnActivated();
                m_Scene->QueueStart(c);
            }
        }
    }
}

void SceneObject::RemoveComponent(Component* component) {
    if (!component || component->m_Owner != this) return;
    if (Engine* e = Engine::TryGet()) e->DestroyComponent(component);
}

// Frees the removed components and shifts the rest down, so it must not run inside the index loops
// that call hooks.
void SceneObject::RemoveDestroyedComponents() {
    m_HasDestroyedComponents = false;
    std::erase_if(m_Components, [](const std::unique_ptr<Component>& c) { return c->m_Removed; });
}

// Moves registrations from the old scene to the new one, a null scene leaving the components
// unregistered. It runs no activation hooks; callers compare activity themselves afterwards.
void SceneObject::SetSceneRecursive(Scene* scene) {
    if (m_Scene == scene) {
        for (auto& ch : m_Children) ch->SetSceneRecursive(scene);
        return;
    }
    if (m_Scene)
        for (auto& c : m_Components) m_Scene->Unregister(c.get());
    m_Scene = scene;
    if (m_Scene)
        for (auto& c : m_Components) m_Scene->Register(c.get());
    for (auto& ch : m_Children) ch->SetSceneRecursive(scene);
}

// Clears the parent link but leaves m_Scene as it was, so that a following SetSceneRecursive can
// still unregister from the old scene. Returns null if the object is not a direct child.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
    for (auto it = m_Children.begin(); it != m_Children.end(); ++it) {
        if (it->get() == child) {
            auto out = std::move(*it);
            m_Children.erase(it);
            out->m_Parent = nullptr;
            return out;
        }
    }
    return nullptr;
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child, int index) {
    SceneObject* raw = child.get();
    // Sampled before the parent link changes. A fresh object has no scene and counts as inactive,
    // so adoption by an active parent in a live scene triggers its hooks.
    bool wasActive = raw->m_Scene && raw->m_Scene->Live() && raw->ActiveInHierarchy() && !raw->m_Destroying;
    raw->m_Parent = this;
    if (index < 0 || index > static_cast<int>(m_Children.size()))
        m_Children.push_back(std::move(child));
    else
        m_Children.insert(m_Children.begin() + index, std::move(child));
    raw->SetSceneRecursive(m_Scene);
    bool nowActive = m_Scene && m_Scene->Live() && raw->ActiveInHierarchy() && !raw->m_Destroying;
    if (wasActive != nowActive) raw->PropagateActivation(nowActive);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // World values are derived through the parent chain, so they must be read before the object is
    // detached.
    glm::vec3 pos = m_Transform.Position();
    glm::quat rot = m_Transform.Rotation();
    glm::vec3 scale = m_Transform.LossyScale();
    bool wasActive = m_Scene && m_Scene->Live() && ActiveInHierarchy() && !m_Destroying;
    std::unique_ptr<SceneObject> self;
    if (m_Parent)
        self = m_Parent->DetachChild(this);
    else if (m_Scene)
        self = m_Scene->DetachRoot(this);
    if (!self) return;  // not owned by anything we know (a template root)
    Scene* scene = m_Scene;
    if (parent) {
        // Linked directly rather than through AdoptChild, which would sample activity after the
        // detach: an object taken from under a switched-off parent would then already count as
        // active and miss its hooks.
        parent->m_Children.push_back(std::move(self));
        m_Parent = parent;
        SetSceneRecursive(parent->m_Scene);
    } else if (scene) {
        m_Parent = nullptr;
        scene->AddRoot(std::move(self));
    }
    if (m_Transform.PoseWatched()) {
        // A watched pose now also hangs on the new ancestors.
        if (parent) parent->GetTransform().WatchPose();
        // Counted here because without worldPositionStays no setter runs below, although the new
        // parent changes the world pose.
        Transform::NoteWatchedPoseChange();
    }
    if (worldPositionStays) {
        m_Transform.SetPosition(pos);
        m_Transform.SetRotation(rot);
        glm::vec3 ps = parent ? parent->GetTransform().LossyScale() : glm::vec3(1.f);
        // World scale 6 under a parent scale of 3 becomes local scale 2. A zero parent scale
        // cannot be divided out, so the world value is kept as the local one.
        auto div = [](float a, float b) { return b == 0.f ? a : a / b; };
        m_Transform.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    bool nowActive = m_Scene && m_Scene->Live() && ActiveInHierarchy() && !m_Destroying;
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

// Takes one name per level: "A/B" looks for a child "A", then for "B" below it. If the first "A"
// has no "B", later siblings of the same name are tried too.
SceneObject* SceneObject::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& ch : m_Children) {
        if (ch->m_Name != head) continue;
        if (slash == std::string_view::npos) return ch.get();
        if (SceneObject* o = ch->Find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

int SceneObject::SiblingIndex() const {
    if (!m_Parent) {
        if (!m_Scene) return 0;
        auto& roots = m_Scene->Roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    for (size_t i = 0; i < m_Parent->m_Children.size(); ++i)
        if (m_Parent->m_Children[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index counts after the object is taken out: in A, B, C, D, moving A to 2 gives B, C, A, D.
// Roots are left where they are.
void SceneObject::SetSiblingIndex(int index) {
    if (!m_Parent) return;
    auto& list = m_Parent->m_Children;
    int cur = SiblingIndex();
    auto self = std::move(list[cur]);
    list.erase(list.begin() + cur);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

void SceneObject::SetAsLastSibling() {
    // The full count is one too high once the object is taken out; the clamp turns it into the
    // last position.
    if (m_Parent) SetSiblingIndex(static_cast<int>(m_Parent->m_Children.size()));
}
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace engine
