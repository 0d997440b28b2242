#include "lobby/GameScenes.h"

#include "battle/InGameScene.h"
#include "battle/RowTemplates.h"
#include "engine/core/Engine.h"
#include "lobby/MainScene.h"
#include "lobby/SplashScene.h"



void RegisterGameScenes(engine::Engine& engine) {
    // What the rows name: item models (also the lobby's preview), casts, minions, enemy kinds.
    RegisterRowTemplates();
    auto& scenes = engine.Scenes();
    scenes.Register("0.Splash", BuildSplashScene);
    scenes.Register("1.Main", BuildMainScene);
    scenes.Register("2.InGame", BuildInGameScene);
}


