#pragma once
// What the layout writer and reader share: the five layout tags, the file-name rule and the
// vector form of the files ({"x": .., "y": .., "z": ..}).
#include <array>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace engine {
class SceneObject;
}

namespace Kelvane::StageLayoutFile {

// The tags whose objects make a layout, in the order the file lists them.
inline constexpr std::array<const char*, 5> kTags{"Terrain", "Tree", "Rock", "Gate", "Wall"};

// A layout name becomes part of a file path: letters, digits, '-' and '_' only, not empty.
bool IsValidName(const std::string& name);

nlohmann::json Vector(const glm::vec3& v);
// None unless `j` is an object with numeric "x", "y" and "z".
std::optional<glm::vec3> ReadVector(const nlohmann::json& j);

// {"Position": world position, "Rotation": world Euler angles, "Scale": local scale}.
nlohmann::json Placement(const engine::SceneObject& object);
// Applies what of that form is well made; false when nothing was.
bool ApplyPlacement(engine::SceneObject& object, const nlohmann::json& placement);

}  // namespace Kelvane::StageLayoutFile
