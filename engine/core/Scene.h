#pragma once
// One loaded scene: its root objects and, for the frame loop, every component in creation order.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : m_Name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_Name; }
    // A live scene runs hooks; a scene being built (or unloaded) does not.
    bool Live() const { return m_Live; }
    bool Unloaded() const { return m_Unloaded; }

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return m_Roots; }
    // First root, or object by path "Root/Child" from the roots.
    SceneObject* Find(std::string_view path) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : m_Components) {
            if (!c || c->Owner().IsDestroying()) continue;
            if (auto* t = CachedCast<T>(c)) {
                if (includeInactive || c->Owner().ActiveInHierarchy()) return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : m_Components) {
            if (!c || c->Owner().IsDestroying()) continue;
            if (auto* t = CachedCast<T>(c))
                if (includeInactive || c->Owner().ActiveInHierarchy()) out.push_back(t);
        }
        return out;
    }

    // Every component in creation order (a destroyed one leaves a null until the frame ends).
    const std::vector<Component*>& AllComponents() const { return m_Components; }
    // Whether the component is in this scene's list now (not removed, not destroyed).
    bool Holds(const Component* c) const;

    // The started components whose type has that frame hook of its own, in the order of the
    // component list (a removed one leaves a null until the frame ends): the frame loops walk
    // these, not every component (a battle has thousands, most of them with no frame hook).
    enum FrameList { kTickList, kLateTickList, kPhysicsTickList, kFrameLists };
    const std::vector<Component*>& FrameListOf(FrameList list) const { return m_FrameLists[list].components; }

private:
    friend class Engine;
    friend class SceneManager;
    friend class SceneObject;
    friend class Component;
    // ---- engine internals: registration and the hooks' order belong to the object model ----
    void AddRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> DetachRoot(SceneObject* object);
    void Register(Component* c);
    void Unregister(Component* c);
    void QueueStart(Component* c);
    void RunPendingStarts();
    void MakeLive();
    void Unload();  // OnDeactivated / OnRemoved for everything, then frees the objects
    void Compact();
    void AddToFrameLists(Component* c);
    void RemoveFromFrameLists(Component* c);

    std::string m_Name;
    bool m_Live = false;
    bool m_Unloaded = false;
    bool m_NeedsCompact = false;
    std::vector<std::unique_ptr<SceneObject>> m_Roots;
    std::vector<Component*> m_Components;
    // Each list beside the registration numbers of its entries (kept for a removed one's null),
    // which rise along it as along the component list: a start or a removal finds its place by
    // a binary search.
    struct FrameListEntries {
        std::vector<Component*> components;
        std::vector<uint64_t> serials;
    };
    FrameListEntries m_FrameLists[kFrameLists];
    std::vector<Ref<Component>> m_StartQueue;
};

}  // namespace engine
