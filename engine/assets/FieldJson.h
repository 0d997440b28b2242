#pragma once
// Loading component fields from JSON values, and dumping them for debugging.
//
// Values for an object tree are written per object path and component type:
//   { "": { "Mover": { "m_Speed": 3.5 } }, "Body/Gun": { "Gun": { "m_Rate": 0.2 } } }
// "" is the root. A reference field takes the path of an object in the same tree ("Body/Gun"),
// and binds to that object's component of the field's type (or the object itself).
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class Component;
class SceneObject;

// Applies `values` (an object of field name to value) to one component. Unknown names and
// values of the wrong kind are logged and skipped; `root` resolves reference paths.
void LoadFields(Component& component, const nlohmann::json& values, SceneObject* root = nullptr);
// Applies a whole tree's values (format above). Returns the number of fields written.
int ApplyTreeValues(SceneObject& root, const nlohmann::json& tree);
// Every field of a component as JSON (references as the target object's name).
nlohmann::json DumpFields(Component& component);
// The component's type name without namespaces ("Mover" for engine::Mover).
std::string ShortTypeName(const Component& component);

}  // namespace engine
