#pragma once
// Scene-wide lookups by name and tag, and a stable number per object. Each walks the active
// scene's objects (roots in order, each object before its children); inactive objects and
// everything below them are skipped, as are objects being destroyed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class Scene;
class SceneObject;

// The first active object called `name`; a name with '/' is a path from a root ("UI/Deck").
SceneObject* FindActiveObject(std::string_view name);
SceneObject* FindActiveObject(const Scene& scene, std::string_view name);
// The first active object with the tag, and all of them in walk order.
SceneObject* FindWithTag(std::string_view tag);
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
std::vector<SceneObject*> FindObjectsWithTag(const Scene& scene, std::string_view tag);

// A number no other object of this process gets, for as long as the object lives (keys built
// from objects, like "per instance" throttles). Its decimal text is `InstanceIdText`.
int64_t InstanceId(const Object& object);
std::string InstanceIdText(const Object& object);

}  // namespace engine
