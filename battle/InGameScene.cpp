#include "battle/InGameScene.h"

#include "engine/core/Scene.h"



void BuildInGameScene(engine::Scene& scene) { scene.CreateObject("InGame"); }


