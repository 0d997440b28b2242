/*
 * Finds scene objects by name, path or tag and derives a number from an object's handle. The tag
 * and plain name lookups share one depth-first walk over the roots, whose callback decides when to
 * stop; a name with a slash goes through the scene's own path search instead. Overloads without a
 * scene use the engine's active one and come back empty when no engine exists.
 */
#include "engine/core/ObjectQueries.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

Scene* Active() {
    Engine* e = Engine::TryGet();
    return e ? &e->ActiveScene() : nullptr;
}

// Checking the object's own flag is enough, because the walk reaches it only through parents that
// passed the same test.
bool Usable(const SceneObject& o) { return o.ActiveSelf() && !o.IsDestroying(); }

// Returns true once `visit` asks to stop, and that true unwinds every level; a skipped object
// returns false, so its siblings are still visited.
template <class F>
bool Walk(const SceneObject& o, F& visit) {
    if (!Usable(o)) return false;
    if (visit(o)) return true;
    for (const auto& child : o.Children())
        if (Walk(*child, visit)) return true;
    return false;
}

template <class F>
void WalkScene(const Scene& scene, F visit) {
    for (const auto& root : scene.Roots())
        if (Walk(*root, visit)) return;
}

}  // namespace

SceneObject* FindActiveObject(const Scene& scene, std::string_view name) {
    if (name.find('/') != std::string_view::npos) {
        SceneObject* o = scene.Find(name);
        // A path counts only when the whole chain up to the root is active.
        return o && o->ActiveInHierarchy() && !o->IsDestroying() ? o : nullptr;
    }
    SceneObject* found = nullptr;
    WalkScene(scene, [&](const SceneObject& o) {
        if (o.Name() != name) return false;
        found = const_cast<SceneObject*>(&o);
        return true;
    });
    return found;
}

SceneObject* FindActiveObject(std::string_view name) {
    Scene* s = Active();
    return s ? FindActiveObject(*s, name) : nullptr;
}

std::vector<SceneObject*> FindObjectsWithTag(const Scene& scene, std::string_view tag) {
    std::vector<SceneObject*> out;
    WalkScene(scene, [&](const SceneObject& o) {
        if (o.CompareTag(tag)) out.push_back(const_cast<SceneObject*>(&o));
        // Never stops the walk, so every match is collected.
        return false;
    });
    return out;
}

std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) {
    Scene* s = Active();
    return s ? FindObjectsWithTag(*s, tag) : std::vector<SceneObject*>{};
}

SceneObject* FindWithTag(std::string_view tag) {
    Scene* s = Active();
    if (!s) return nullptr;
    SceneObject* found = nullptr;
    WalkScene(*s, [&](const SceneObject& o) {
        if (!o.CompareTag(tag)) return false;
        found = const_cast<SceneObject*>(&o);
        return true;
    });
    return found;
}

// The generation fills the high 32 bits and the slot the low: generation 1, slot 5 gives
// 4294967301.
int64_t InstanceId(const Object& object) {
    // Slot and generation together never repeat while the process runs.
    return static_cast<int64_t>((static_cast<uint64_t>(object.HandleGeneration()) << 32) | object.HandleIndex());
}

std::string InstanceIdText(const Object& object) { return std::to_string(InstanceId(object)); }

}  // namespace engine
