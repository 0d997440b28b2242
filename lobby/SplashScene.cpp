#include "lobby/SplashScene.h"

#include "engine/core/Scene.h"
#include "foundation/CoroutineWorker.h"
#include "foundation/LoadingController.h"
#include "foundation/LoadingScreen.h"
#include "foundation/views/UiBuild.h"
#include "lobby/SplashController.h"
#include "playerdata/CloudDataSynchronizer.h"

using engine::Color;

void BuildSplashScene(engine::Scene& scene) {
    // The synchronizer's start registers it as the instance; it must run before the controller's.
    scene.CreateObject("CloudDataSynchronizer").AddComponent<CloudDataSynchronizer>();
    scene.CreateObject("CoroutineWorker").AddComponent<CoroutineWorker>();

    engine::SceneObject& canvas = UiBuild::Canvas(scene, "Canvas");
    UiBuild::AddImage(UiBuild::Fill(canvas, "Background"), Color::FromRGBA8(22, 30, 46));
    UiBuild::AddLabel(UiBuild::Centered(canvas, "Title", {0.5f, 0.62f}, {0, 0}, {1000, 200}), "Stagewalker", 120,
                      Color::FromRGBA8(244, 214, 120));

    LoadingController& loader = BuildLoadingScreen(scene);
    scene.CreateObject("SplashController").AddComponent<SplashController>()->m_LoadingController = &loader;
}
