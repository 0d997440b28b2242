#pragma once
// The loading screen every scene carries: a canvas on top of everything with the loading view
// (hidden until a load starts), its bar and message, and the scene's LoadingController.
namespace engine {
class Scene;
}
class LoadingController;

LoadingController& BuildLoadingScreen(engine::Scene& scene);
