#pragma once
namespace engine {
class Scene;
}

// Builds "2.InGame": the arena and its stage driver, the hero and the battle camera, the
// header, progress and boss bars, pause screen, message dialog, toast and the scene services.
void BuildInGameScene(engine::Scene& scene);

// Development: the next build of "2.InGame" opens in STAGE_TEST at that minor stage (major 0 is
// the tutorial stage) instead of starting the run the lobby asked for; later builds start the
// lobby's run again.
void SetInGameStageTest(int majorStage, int minorStage, bool legendMode);
void ClearInGameStageTest();
