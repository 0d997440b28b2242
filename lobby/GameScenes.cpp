#include "lobby/GameScenes.h"

#include "battle/InGameScene.h"
#include "battle/actors/HeroTemplates.h"
#include "battle/actors/MinionTemplates.h"
#include "battle/combat/CastTemplates.h"
#include "engine/core/Engine.h"
#include "lobby/MainScene.h"
#include "lobby/SplashScene.h"



void RegisterGameScenes(engine::Engine& engine) {
    // The equipment models the item tables name, for the battle and the lobby's preview.
    EnsureEquipmentTemplates();
    // The casts the weapons, enemies and bosses fire, named by the same tables.
    EnsureCastTemplates();
    // The minion fighters the minion items name.
    EnsureMinionTemplates();
    auto& scenes = engine.Scenes();
    scenes.Register("0.Splash", BuildSplashScene);
    scenes.Register("1.Main", BuildMainScene);
    scenes.Register("2.InGame", BuildInGameScene);
}


