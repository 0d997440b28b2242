/*
 * Gives each step its Show: the base Show runs first, then the step reports or broadcasts what it
 * needs and sets up the view. Steps that point at a control queue a hand, which their Close takes
 * away again; steps that only speak turn the hole off and let the view open itself to taps after
 * its delay.
 */
#include "battle/tutorial/TutorialViewSteps.h"

#include "battle/cards/CardDeckView.h"
#include "battle/tutorial/TutorialView.h"
#include "engine/tween/TransformTweens.h"
#include "foundation/EventManager.h"
#include "foundation/SoundManager.h"
#include "foundation/services/AnalyticsManager.h"
#include "playerdata/UserInfoDatabase.h"

namespace {
void Log(const char* name) { AnalyticsManager::Instance().LogEvent(name); }
}  // namespace

void Tutorial1OpenDeck::Show() {
    InteractiveTutorial::Show();
    Log("tutorial_main_1");
    EventManager::Instance().Broadcast("PLAYER_STOP_MOVING");
    if (CardDeckButton* deck = m_CardDeckButton.Get()) deck->UseTutorialBroadcaster(true);
    ShowTouchGuide();
}

void Tutorial2DragCard::Show() {
    InteractiveTutorial::Show();
    Log("tutorial_main_2");
    MakeGuideLater(m_DragGuide, m_DragParent, m_DragGuideInstance);
}

void TouchMessageStep::Show() {
    InteractiveTutorial::Show();
    // A null name sends no event; the finishing step uses this and reports the tutorial's end
    // instead.
    if (const char* name = AnalyticsName()) Log(name);
    if (TutorialView* view = View()) {
        view->EnableTouchView();
        view->ShowMessage(m_DescriptionKey);
        view->ActiveUnmask(false);
    }
}

void Tutorial4StartBattle::Show() {
    InteractiveTutorial::Show();
    Log("tutorial_main_4");
    if (TutorialView* view = View()) {
        // From here ShowNextTutorial returns at once until StartUp clears the flag.
        // StartTutorialAtIndex does not test it and can still move to another step.
        view->BlockTouchToSkip();
        view->ShowMessage(m_DescriptionKey);
        view->ActiveUnmask(true);
    }
    ShowTouchGuide();
}

// Calls the base Show rather than TouchMessageStep's, so the payout comes between the analytics
// event and the message.
void Tutorial5_3Description::Show() {
    InteractiveTutorial::Show();
    Log(AnalyticsName());
    // Saved at once and told to the header only through the fly-ins, not the balance events.
    UserInfoDatabase& account = UserInfoDatabase::Instance();
    account.AddGold(10000, true);
    // The event must carry the same amount as the balance change above, or the fly-in would show a
    // different sum.
    EventManager::Instance().Broadcast("PLAY_GOLD_GETTER_ANIMATION", BoxedValue(10000));
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayUIEffect("coin_collect");
    account.AddCardPoint(3, true);
    EventManager::Instance().Broadcast("PLAY_CARDPOINT_GETTER_ANIMATION", BoxedValue(3));
    if (TutorialView* view = View()) {
        view->EnableTouchView();
        view->ShowMessage(m_DescriptionKey);
        view->ActiveUnmask(false);
    }
}

void Tutorial5_5Finish::Show() {
    TouchMessageStep::Show();
    AnalyticsManager::Instance().TutorialEnd();
}

void TutorialView_PressDodge::Show() {
    InteractiveTutorial::Show();
    EventManager::Instance().Broadcast("PLAYER_STOP_MOVING");
    ShowTouchGuide();
}

void TouchGuide::StartUp() {
    // Each leg lasts 0.45 s, so a full press and lift takes 0.9 s.
    m_Loop = engine::Tweens::Scale(Owner(), 0.82f, 0.45f)
                 .SetEase(engine::Ease::OutSine)
                 .SetLoops(-1, engine::LoopType::Yoyo)
                 .SetTarget(&Owner());
}
