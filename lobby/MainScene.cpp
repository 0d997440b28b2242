#include "lobby/MainScene.h"

#include "engine/core/Scene.h"



void BuildMainScene(engine::Scene& scene) { scene.CreateObject("Main"); }


