#include "battle/tutorial/TutorialStepsBuild.h"

#include <string>

#include "battle/hud/DodgeButton.h"
#include "battle/stage/TutorialStageMaker.h"
#include "battle/tutorial/TutorialSteps.h"
#include "battle/tutorial/TutorialText.h"
#include "foundation/views/UiBuild.h"

namespace TutorialStepsBuild {

namespace {

engine::Text& Layer(engine::SceneObject& parent, const char* name, glm::vec2 offset, const engine::Color& color) {
    engine::SceneObject& obj = UiBuild::Centered(parent, name, {0.5f, 0.5f}, offset, {980, 220});
    engine::Text& label = UiBuild::AddLabel(obj, "", 50, color);
    label.SetRaycastTarget(false);
    return label;
}

template <class T>
T& AddStep(engine::SceneObject& parent, TutorialStageMaker& maker, const char* name, const char* key) {
    T* step = parent.CreateChild(name).AddComponent<T>();
    step->descriptionKey = key;
    maker.tutorialInfos.emplace_back(step);
    return *step;
}

// A fight step's map: the two pictures drawn by tools/make_maps.py and the enemy kinds for the
// red, green and blue markers in that order.
void FixedMap(TutorialInfo& step, const std::string& name, Kelvane::MapGrid::SizeType size,
              std::initializer_list<const char*> kinds) {
    step.mapInfoSprite = engine::Textures::Get("maps/tutorial/" + name + "_map");
    step.enemyPositionInfoSprite = engine::Textures::Get("maps/tutorial/" + name + "_enemy");
    step.fixedMapSize = size;
    for (const char* kind : kinds) step.enemies.emplace_back(kind, "0-50");
}

}  // namespace

TutorialText& Caption(engine::SceneObject& parent) {
    engine::SceneObject& obj = UiBuild::Centered(parent, "TutorialText", {0.5f, 0.64f}, {0, 0}, {980, 220});
    auto* caption = obj.AddComponent<TutorialText>();
    // Drawn in this order: shadow below, outline ring, bright words on top.
    caption->m_Shadow.Reset(&Layer(obj, "Shadow", {5, -6}, engine::Color(0, 0, 0, 0.55f)));
    engine::Text* outline = nullptr;
    for (glm::vec2 d : {glm::vec2(-2, 0), glm::vec2(2, 0), glm::vec2(0, -2), glm::vec2(0, 2)}) {
        engine::Text& ring = Layer(obj, "Outline", d, engine::Color(0.08f, 0.05f, 0.02f, 1));
        if (!outline) outline = &ring;
        else caption->m_ExtraOutline.emplace_back(&ring);
    }
    caption->m_Outline.Reset(outline);
    caption->m_Main.Reset(&Layer(obj, "Main", {0, 0}, engine::Color(1.f, 0.95f, 0.72f, 1)));
    obj.SetActive(false);
    return *caption;
}

void Steps(engine::Scene& scene, engine::SceneObject& parent, TutorialStageMaker& maker) {
    using Size = Kelvane::MapGrid::SizeType;
    DodgeButton* dodge = scene.FindObjectOfType<DodgeButton>(true);

    auto& s01 = AddStep<Tutorial01Info>(parent, maker, "Tutorial01", "TUTORIAL_STAGE_01");
    if (dodge) s01.m_DodgeButton.Reset(&dodge->Owner());
    FixedMap(AddStep<Tutorial02Info>(parent, maker, "Tutorial02", "TUTORIAL_STAGE_02"), "tutorial_02", Size::_11x15,
             {"EnemyWolf"});
    FixedMap(AddStep<Tutorial03Info>(parent, maker, "Tutorial03", "TUTORIAL_STAGE_03"), "tutorial_03", Size::_11x15,
             {"EnemyWolf", "EnemyArcher"});
    AddStep<Tutorial04Info>(parent, maker, "Tutorial04", "TUTORIAL_STAGE_04");
    FixedMap(AddStep<Tutorial05Info>(parent, maker, "Tutorial05", "TUTORIAL_STAGE_05"), "tutorial_05", Size::_11x15,
             {"EnemyWolf", "EnemyArcher"});
    auto& sDodge = AddStep<TutorialDodgeInfo>(parent, maker, "TutorialDodge", "TUTORIAL_STAGE_DODGE");
    if (dodge) sDodge.m_DodgeButton = dodge->m_Button;
    AddStep<Tutorial06Info>(parent, maker, "Tutorial06", "TUTORIAL_STAGE_06");
    FixedMap(AddStep<Tutorial07Info>(parent, maker, "Tutorial07", "TUTORIAL_STAGE_07"), "tutorial_07", Size::_11x19,
             {"EnemyWolf", "EnemyArcher", "EnemyClub"});
    AddStep<Tutorial08Info>(parent, maker, "Tutorial08", "TUTORIAL_STAGE_08");
}

}  // namespace TutorialStepsBuild
