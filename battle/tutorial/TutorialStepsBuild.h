#pragma once
// Puts the tutorial stage's script into the battle scene: the caption over the field and the nine
// steps in the order the player meets them (minor stages 0-8).
#include "engine/core/Scene.h"

class TutorialStageMaker;
class TutorialText;
class TutorialOverlayView;

namespace TutorialStepsBuild {

// The three-layer caption, centred over the upper field on the canvas `parent`.
TutorialText& Caption(engine::SceneObject& parent);
// The steps under `parent`, filled into the maker's list; the dodge control is found in `scene`.
void Steps(engine::Scene& scene, engine::SceneObject& parent, TutorialStageMaker& maker);
// The stage hints of major stage 1 over the battle interface on `canvas`.
TutorialOverlayView& Hints(engine::SceneObject& canvas);

}  // namespace TutorialStepsBuild
