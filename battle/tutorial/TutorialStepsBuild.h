#pragma once
// Puts the tutorial stage's script into the battle scene: the caption over the field and the nine
// steps in the order the player meets them (minor stages 0-8).
#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

class TutorialStageMaker;
class TutorialText;
class TutorialOverlayView;
class TutorialView;

namespace TutorialStepsBuild {

// The three-layer caption, centred over the upper field on the canvas `parent`.
TutorialText& Caption(engine::SceneObject& parent);
// The steps under `parent`, filled into the maker's list; the dodge control is found in `scene`.
void Steps(engine::Scene& scene, engine::SceneObject& parent, TutorialStageMaker& maker);
// The stage hints of major stage 1 over the battle interface on `canvas`.
TutorialOverlayView& Hints(engine::SceneObject& canvas);

// The guided overlay's view on `canvas`, hidden: the dark layer with its hole, the message box
// (`messageOffset` from the screen centre), the tap-to-continue line and the two hands'
// templates (kept inactive under the view).
struct GuideParts {
    TutorialView* view = nullptr;
    engine::SceneObject* touchGuide = nullptr;
    engine::SceneObject* dragGuide = nullptr;
};
GuideParts GuideView(engine::SceneObject& canvas, glm::vec2 messageOffset);
// A marker over `control` for a step's hole.
engine::RectTransform& Marker(engine::SceneObject& control);
// The battle's guided steps (open the deck, drag a card, press the minion button) on `canvas`,
// handed to the tutorial stage's steps that start them.
TutorialView& BattleGuide(engine::Scene& scene, engine::SceneObject& canvas);

}  // namespace TutorialStepsBuild
