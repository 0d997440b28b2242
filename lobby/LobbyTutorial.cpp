#include "lobby/LobbyTutorial.h"

#include "battle/savedrun/PlayDataDatabase.h"
#include "battle/tutorial/TutorialStepsBuild.h"
#include "battle/tutorial/TutorialViewSteps.h"
#include "engine/platform/Settings.h"
#include "foundation/views/UiBuild.h"

void LobbyTutorial::StartUp() {
    Invoke("StartDuePart", kStartDelay, [this] { StartDuePart(); });
}

void LobbyTutorial::StartDuePart() {
    TutorialView* view = m_TutorialView.Get();
    if (!view) return;
    // A run left unfinished is offered first: the overlay would lie over that question and take
    // its taps. Once it is declined (the saved run cleared) the part shows; taken, the battle loads.
    if (PlayDataDatabase::Instance().HasPreviousPlayData()) {
        Invoke("StartDuePart", kWaitForResumeAnswer, [this] { StartDuePart(); });
        return;
    }
    const int part = engine::Settings::GetInt(kPartKey, 0);
    if (part <= 0) {
        engine::Settings::SetInt(kPartKey, 1);
        view->ShowNextTutorial(true);
    } else if (part == 1) {
        engine::Settings::SetInt(kPartKey, 2);
        view->StartTutorialAtIndex(kEquipmentStep);
    }
}

namespace {
template <class T>
T& Step(TutorialView& view, const char* key) {
    T* step = view.Owner().AddComponent<T>();
    step->m_DescriptionKey = key;
    view.m_Tutorials.emplace_back(step);
    return *step;
}
}  // namespace

LobbyTutorial& BuildLobbyTutorial(engine::Scene& scene, engine::Button& startBattle) {
    // Over everything of the lobby, the dialogs included.
    engine::SceneObject& canvas = UiBuild::Canvas(scene, "TutorialCanvas", 200);
    TutorialStepsBuild::GuideParts parts = TutorialStepsBuild::GuideView(canvas, {0, 180});
    TutorialView& view = *parts.view;
    Step<Tutorial3Welcome>(view, "TUTORIAL_MAIN_3");
    auto& start = Step<Tutorial4StartBattle>(view, "TUTORIAL_MAIN_4");
    start.m_UnmaskPosition.Reset(&TutorialStepsBuild::Marker(startBattle.Owner()));
    start.m_UnmaskSize = {580, 180};  // inside the button: the tutorial button sits close by
    start.m_TouchParent.Reset(&view.Owner());
    start.m_TouchGuide.Reset(parts.touchGuide);
    Step<Tutorial5_1EquipWelcome>(view, "TUTORIAL_MAIN_5_1");
    Step<Tutorial5_2GiveRewards>(view, "TUTORIAL_MAIN_5_2");
    Step<Tutorial5_3Description>(view, "TUTORIAL_MAIN_5_3");
    Step<Tutorial5_4CardDescription>(view, "TUTORIAL_MAIN_5_4");
    Step<Tutorial5_5Finish>(view, "TUTORIAL_MAIN_5_5");
    // A tap on the view moves on, once the step has opened it to taps.
    engine::Ref<TutorialView> ref(&view);
    view.m_OnTouch.AddListener([ref] {
        if (TutorialView* v = ref.Get()) v->ShowNextTutorial(true);
    });
    auto* starter = scene.CreateObject("LobbyTutorial").AddComponent<LobbyTutorial>();
    starter->m_TutorialView.Reset(&view);
    return *starter;
}
