/*
 * Declares the one call that fills a scene with the lobby.
 */
#pragma once
namespace engine {
class Scene;
}

void BuildMainScene(engine::Scene& scene);
