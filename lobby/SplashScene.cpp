#include "lobby/SplashScene.h"

#include "engine/core/Scene.h"



void BuildSplashScene(engine::Scene& scene) { scene.CreateObject("Splash"); }


