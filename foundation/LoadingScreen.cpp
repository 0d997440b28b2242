/*
 * Lays out one canvas with a backdrop, title, bar and message, then puts a controller on a
 * separate scene object and hands it the view, bar and message. Those three assignments are the
 * links between controller and widgets made here, so the widgets must exist first.
 */
#include "foundation/LoadingScreen.h"

#include "engine/core/Scene.h"
#include "foundation/LoadingController.h"
#include "foundation/LoadingMessage.h"
#include "foundation/views/ProgressBar.h"
#include "foundation/views/UiBuild.h"
#include "foundation/views/VoView.h"

using engine::Color;

LoadingController& BuildLoadingScreen(engine::Scene& scene) {
    // Above every other canvas of the scene.
    engine::SceneObject& canvas = UiBuild::Canvas(scene, "LoadingCanvas", 1000);
    engine::SceneObject& view = UiBuild::Fill(canvas, "LoadingView");
    UiBuild::AddImage(view, Color::FromRGBA8(22, 30, 46));
    UiBuild::AddLabel(UiBuild::Centered(view, "Title", {0.5f, 0.62f}, {0, 0}, {1000, 200}), "Stagewalker", 120,
                      Color::FromRGBA8(244, 214, 120));
    auto* loadingView = view.AddComponent<VoView>();
    loadingView->m_StartWithActive = false;
    engine::SceneObject& barObject = UiBuild::Centered(view, "LoadingBar", {0.5f, 0.2f}, {0, 0}, {800, 36});
    auto& bar = UiBuild::AddBar(barObject, {800, 36}, Color::FromRGBA8(92, 200, 120), Color::FromRGBA8(230, 230, 230),
                                Color::FromRGBA8(40, 46, 60));
    bar.startRatio = 0;  // the trace starts empty and follows the gauge
    // Shares the bar's anchor, 80 units off it. Counted from the centres, the half heights take 18
    // + 30 = 48, so 32 units stay free.
    engine::SceneObject& message = UiBuild::Centered(view, "LoadingMessage", {0.5f, 0.2f}, {0, 80}, {1000, 60});
    UiBuild::AddLabel(message, "", 44, Color::White());
    // Must sit on the label's own object, because the adapter looks for its Text there on each
    // SetText.
    auto* messageLabel = message.AddComponent<LoadingMessage>();

    auto* loader = scene.CreateObject("LoadingController").AddComponent<LoadingController>();
    loader->m_LoadingView = loadingView;
    loader->m_LoadingProgressBar = &bar;
    loader->m_LoadingMessage = messageLabel;
    return *loader;
}
