/*
 * Holds the active scene and at most one pending load, which Update carries forward in stages. A
 * request only records the load; the scene is built and swapped in later, from Update, and the
 * caller follows it through the shared op. Activation unloads the old scene before the new one
 * goes live.
 */
#include "engine/core/SceneManager.h"

#include "engine/assets/SceneValues.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace engine {

void SceneManager::Register(const std::string& name, Builder builder) { m_Builders[name] = std::move(builder); }

const std::string& SceneManager::ActiveSceneName() const {
    static const std::string none;
    return m_Active ? m_Active->Name() : none;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Has(name)) {
        Log::Error("Scene '{0}' couldn't be loaded because it has not been added to the build settings", name);
        return nullptr;
    }
    // The replaced load is dropped along with anything it had built, and its op never reaches
    // isDone.
    if (m_Pending) Log::Warning("SceneManager - a load of '{0}' replaces the pending load of '{1}'", name, m_Pending->op->sceneName);
    m_Pending = std::make_unique<Pending>();
    m_Pending->op = std::make_shared<AsyncSceneLoad>();
    m_Pending->op->sceneName = name;
    return m_Pending->op;
}

bool SceneManager::LoadScene(const std::string& name) {
    auto op = LoadSceneAsync(name);
    if (!op) return false;
    // Makes Update run through all three stages in one call.
    m_Pending->direct = true;
    return true;
}

Scene& SceneManager::CreateEmptyScene(const std::string& name) {
    if (m_Active) {
        if (Engine* e = Engine::TryGet()) e->UnloadScene(*m_Active);
    }
    m_Active = std::make_unique<Scene>(name);
    // Live while still empty, so objects added later activate as they are added.
    m_Active->MakeLive();
    return *m_Active;
}

void SceneManager::Update(Engine& engine) {
    if (!m_Pending) return;
    Pending& p = *m_Pending;
    // A direct load builds and activates at once; an asynchronous one shows its progress:
    // one frame to start, one to build, then activation when allowed.
    if (p.stage == 0) {
        p.scene = std::make_unique<Scene>(p.op->sceneName);
        p.op->progress = p.direct ? 0.9f : 0.3f;
        p.stage = 1;
        if (!p.direct) return;
    }
    if (p.stage == 1) {
        auto builder = m_Builders[p.op->sceneName];
        if (builder) builder(*p.scene);
        // The builder made the structure; the scene's data file tunes it.
        ApplySceneFile(*p.scene, p.op->sceneName);
        p.op->progress = 0.9f;
        p.stage = 2;
        if (!p.direct) return;
    }
    if (p.stage == 2 && (p.direct || p.op->allowSceneActivation)) {
        // Taken out of the member first: hooks run during activation may request another load,
        // which would otherwise free the Pending still in use here.
        auto pending = std::move(m_Pending);
        Activate(engine, *pending);
    }
}

void SceneManager::Activate(Engine& engine, Pending& p) {
    if (m_Active) engine.UnloadScene(*m_Active);
    m_Active = std::move(p.scene);
    // The op is finished and the active scene set before MakeLive, so hooks run there already see
    // the new state.
    p.op->progress = 1.f;
    p.op->isDone = true;
    m_Active->MakeLive();
    Log::Info("Scene '{0}' loaded", m_Active->Name());
}

void SceneManager::UnloadAll(Engine& engine) {
    m_Pending.reset();
    if (m_Active) engine.UnloadScene(*m_Active);
    m_Active.reset();
}

}  // namespace engine
