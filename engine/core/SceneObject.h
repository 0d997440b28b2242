#pragma once
// A node of a scene: name, tag, layer, active flag, children, transform and components.
// Objects are owned by their parent (roots by their scene, template roots by the template
// registry); everyone else holds `Ref`s.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer) {
        if (layer == m_Layer) return;
        m_Layer = layer;
        ++s_LayerChanges;
    }
    // Counts layer changes of all objects, so a reader of layers (the physics' filters) can
    // tell that none changed without looking.
    static uint64_t LayerChanges() { return s_LayerChanges; }
    void SetLayerRecursively(int layer);

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }

    // ---- hierarchy ----
    SceneObject* Parent() const { return m_Parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return m_Children; }
    size_t ChildCount() const { return m_Children.size(); }
    SceneObject* Child(size_t i) const { return i < m_Children.size() ? m_Children[i].get() : nullptr; }
    // Room for `count` children, so objects that come and go under this one (pooled labels,
    // sparks) are hung on it without asking the heap.
    void ReserveChildren(size_t count) { m_Children.reserve(count); }
    // Makes a new child object (active, in this object's scene).
    SceneObject& CreateChild(std::string name);
    // Moves this object under `parent` (none: to the roots of its scene). Keeps the world pose
    // when `worldPositionStays`.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    // Child by name, or by a path "A/B/C" below this object; inactive ones included.
    SceneObject* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const SceneObject& ancestor) const;
    SceneObject& Root();

    // ---- activity ----
    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    Scene* GetScene() const { return m_Scene; }
    bool IsDestroying() const { return m_Destroying; }

    // ---- components ----
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Is-derived lookups.
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* t = CachedCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_Components)
            if (auto* t = CachedCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Exact run-time type (a type derived from T does not match).
    template <class T>
    T* GetComponentExact() const {
        for (auto& c : m_Components)
            if (IsExactly(c.get(), typeid(T))) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : m_Children)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same into `out` (cleared first), for paths that keep a buffer.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->m_Parent) {
            if (!includeInactive && !o->ActiveInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
    // Destroy (deferred) one component.
    void RemoveComponent(Component* component);

private:
    static inline uint64_t s_LayerChanges = 0;
    static bool IsExactly(const Component* c, const std::type_info& type);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : m_Components)
            if (auto* t = CachedCast<T>(c.get())) out.push_back(t);
        for (auto& ch : m_Children) ch->CollectInChildren<T>(out, includeInactive);
    }

    // ---- engine internals: only the object model keeps these invariants ----
    void Attach(std::unique_ptr<Component> component);
    void SetSceneRecursive(Scene* scene);
    // Runs OnCreated / OnActivated / queues StartUp for everything active below, or the
    // reverse when `active` is false. Called when active-in-hierarchy changes.
    void PropagateActivation(bool active);
    void MarkDestroying();
    std::unique_ptr<SceneObject> DetachChild(SceneObject* child);
    void AdoptChild(std::unique_ptr<SceneObject> child, int index = -1);
    void RemoveDestroyedComponents();
    bool HasDestroyedComponents() const { return m_HasDestroyedComponents; }

    friend class Scene;
    friend class Engine;
    friend class Component;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_Destroying = false;
    bool m_HasDestroyedComponents = false;
    SceneObject* m_Parent = nullptr;
    Scene* m_Scene = nullptr;
    Transform m_Transform;
    std::vector<std::unique_ptr<SceneObject>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
};

}  // namespace engine
