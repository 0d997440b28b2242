#pragma once
// Scenes are registered builders ("0.Splash", "1.Main", "2.InGame"). A load runs
// asynchronously over a few frames (progress 0 to 0.9), then activates when allowed: the old
// scene's objects get their removal hooks and the new scene goes live.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

struct AsyncSceneLoad {
    std::string sceneName;
    float progress = 0;  // 0 to 0.9 while loading, 1 once active
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    void Register(const std::string& name, Builder builder);
    bool Has(const std::string& name) const { return m_Builders.count(name) != 0; }

    // Unknown names are a logged error and load nothing (null result).
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);
    // Replaces the active scene at the end of this frame.
    bool LoadScene(const std::string& name);

    Scene* ActiveScene() const { return m_Active.get(); }
    const std::string& ActiveSceneName() const;
    // A scene that is not registered, made live at once; for tests and tools.
    Scene& CreateEmptyScene(const std::string& name);

    // Engine internals: advance a pending load (end of frame) and unload everything.
    void Update(class Engine& engine);
    void UnloadAll(class Engine& engine);
    bool Loading() const { return m_Pending != nullptr; }

private:
    struct Pending {
        std::shared_ptr<AsyncSceneLoad> op;
        std::unique_ptr<Scene> scene;
        int stage = 0;
        bool direct = false;
    };
    void Activate(Engine& engine, Pending& pending);

    std::map<std::string, Builder> m_Builders;
    std::unique_ptr<Scene> m_Active;
    std::unique_ptr<Pending> m_Pending;
};

}  // namespace engine
