/*
 * Applies a scene's JSON values to its live objects. ApplySceneFile loads and parses the text,
 * then passes it to ApplySceneValues, which regroups the flat paths by root name and runs
 * ApplyTreeValues on the matching roots. The returned counts add up what those calls wrote.
 */
#include "engine/assets/SceneValues.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/FieldJson.h"
#include "engine/core/Scene.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"

namespace engine {

std::string SceneValuesPath(const std::string& sceneName) { return "scenes/" + sceneName + ".json"; }

int ApplySceneValues(Scene& scene, const nlohmann::json& values) {
    if (!values.is_object()) return 0;
    // Split "Root/Rest" into one FieldJson tree per root name ("" for the root itself).
    std::map<std::string, nlohmann::json> byRoot;
    // "Canvas/Title/Icon" splits into root "Canvas" and rest "Title/Icon"; plain "Canvas" has no
    // slash and gets the rest "". A new map entry is JSON null and becomes an object on its first
    // key.
    for (auto it = values.begin(); it != values.end(); ++it) {
        const std::string& path = it.key();
        size_t slash = path.find('/');
        std::string root = path.substr(0, slash);
        std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
        byRoot[root][rest] = it.value();
    }
    int written = 0;
    for (auto& [rootName, tree] : byRoot) {
        bool found = false;
        // The loop does not stop at a match: roots sharing a name all get the values, and each
        // adds to the count.
        for (auto& root : scene.Roots()) {
            if (root->Name() != rootName) continue;
            written += ApplyTreeValues(*root, tree);
            found = true;
        }
        if (!found) Log::Warning("SceneValues - scene {0} has no root object '{1}'", scene.Name(), rootName);
    }
    return written;
}

int ApplySceneFile(Scene& scene, const std::string& sceneName) {
    std::string path = SceneValuesPath(sceneName);
    auto text = Assets::LoadText(path);
    if (!text) return 0;
    nlohmann::json values;
    std::string fault;
    try {
        values = nlohmann::json::parse(*text);
        // Text can parse and still be unusable, such as a top-level array, so this case joins
        // parse errors in fault.
        if (!values.is_object()) fault = std::string("it holds a JSON ") + values.type_name();
    } catch (const nlohmann::json::parse_error& e) {
        fault = e.what();
    }
    if (!fault.empty()) {
        // All or nothing: half a file's values would leave a scene that matches neither version.
        Log::Error("SceneValues - {0} is not a JSON object ({1}); none of its values are applied", path, fault);
        return 0;
    }
    return ApplySceneValues(scene, values);
}

}  // namespace engine
