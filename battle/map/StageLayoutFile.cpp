/*
 * Translates between an object's transform and the JSON form of a layout, and checks names before
 * they become part of a path. Placement and Vector write the keys that ApplyPlacement and
 * ReadVector look for, so both directions must change together.
 */
#include "battle/map/StageLayoutFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"

namespace Kelvane::StageLayoutFile {

bool IsValidName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        // Explicit ranges keep the rule independent of the locale; the bytes of an accented or
        // Korean letter fall outside them and are refused.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

nlohmann::json Vector(const glm::vec3& v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

std::optional<glm::vec3> ReadVector(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    glm::vec3 v;
    const char* names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        auto it = j.find(names[i]);
        if (it == j.end() || !it->is_number()) return std::nullopt;
        double d = it->get<double>();
        // Written as a negation so that NaN, which fails both comparisons, is refused as well.
        if (!(d > -1e7 && d < 1e7)) return std::nullopt;  // a layout is a few dozen units across
        v[i] = static_cast<float>(d);
    }
    return v;
}

nlohmann::json Placement(const engine::SceneObject& object) {
    const engine::Transform& t = object.GetTransform();
    return {{"Position", Vector(t.Position())}, {"Rotation", Vector(t.EulerAngles())}, {"Scale", Vector(t.LocalScale())}};
}

bool ApplyPlacement(engine::SceneObject& object, const nlohmann::json& placement) {
    if (!placement.is_object()) return false;
    engine::Transform& t = object.GetTransform();
    bool any = false;
    auto read = [&](const char* key) -> std::optional<glm::vec3> {
        auto it = placement.find(key);
        return it == placement.end() ? std::nullopt : ReadVector(*it);
    };
    // Each part stands alone: with a good Position and a text as Scale, the object moves, keeps
    // its scale and the result is true.
    if (auto p = read("Position")) t.SetPosition(*p), any = true;
    if (auto r = read("Rotation")) t.SetRotation(engine::Transform::FromEuler(*r)), any = true;
    if (auto s = read("Scale")) t.SetLocalScale(*s), any = true;
    return any;
}

}  // namespace Kelvane::StageLayoutFile
