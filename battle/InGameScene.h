#pragma once
namespace engine {
class Scene;
}

void BuildInGameScene(engine::Scene& scene);
