#include "lobby/MainScene.h"

#include "engine/core/Scene.h"
#include "foundation/CoroutineWorker.h"
#include "foundation/LoadingScreen.h"
#include "foundation/SoundManager.h"

void BuildMainScene(engine::Scene& scene) {
    scene.CreateObject("CoroutineWorker").AddComponent<CoroutineWorker>();
    SoundManager::CreateInScene(scene, "bgm_main");
    BuildLoadingScreen(scene);
}
