#include "lobby/GameScenes.h"

#include "battle/InGameScene.h"
#include "engine/core/Engine.h"
#include "lobby/MainScene.h"
#include "lobby/SplashScene.h"



void RegisterGameScenes(engine::Engine& engine) {
    auto& scenes = engine.Scenes();
    scenes.Register("0.Splash", BuildSplashScene);
    scenes.Register("1.Main", BuildMainScene);
    scenes.Register("2.InGame", BuildInGameScene);
}


