/*
 * Declares the function that builds the start-up scene's objects.
 */
#pragma once
namespace engine {
class Scene;
}

void BuildSplashScene(engine::Scene& scene);
