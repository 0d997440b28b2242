#pragma once
// Scenes as data: a scene's builder makes its object structure in code, and
// assets/scenes/<scene name>.json holds its tunables (colours, positions, sizes, timings) in
// the FieldJson tree format, with paths that start at a root object's name:
//   { "Canvas/Title": { "RectTransform": { "m_SizeDelta": [1000, 200] }, "Text": { "m_FontSize": 120 } } }
// The scene manager applies the file right after the builder ran, before the scene goes live.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class Scene;

// Applies `values` to the scene's objects; paths naming no root are logged and skipped.
// Returns the number of fields written.
int ApplySceneValues(Scene& scene, const nlohmann::json& values);
// Applies scenes/<sceneName>.json when the game ships one (none: nothing to do, 0).
// A file that is not a JSON object is logged with the parser's reason and ignored whole.
int ApplySceneFile(Scene& scene, const std::string& sceneName);
// The asset path of a scene's values ("scenes/0.Splash.json").
std::string SceneValuesPath(const std::string& sceneName);

}  // namespace engine
