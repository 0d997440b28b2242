/*
 * Gives each tutorial step its load sequence, put together from the shared pieces of TutorialInfo.
 * Every Load runs the base form first, then sets the minions' mode, the map and the way: walking
 * steps pair an empty map with OpenWay, fight steps a fixed map with CloseWay. Gold and mana go
 * out as broadcast events. Two steps also schedule a guide on the overlay view, which needs their
 * view reference to be set before the delay is over.
 */
#include "battle/tutorial/TutorialSteps.h"

#include "battle/actors/PlayerActor.h"
#include "battle/cards/CardManager.h"
#include "battle/tutorial/TutorialView.h"
#include "battle/tutorial/TutorialViewSteps.h"
#include "engine/platform/Settings.h"
#include "foundation/EventManager.h"
#include "foundation/StaticParams.h"
#include "foundation/services/AnalyticsManager.h"

namespace {
void Log(const char* name) { AnalyticsManager::Instance().LogEvent(name); }
void Send(const char* key, int value) { EventManager::Instance().Broadcast(key, BoxedValue(value)); }

// The guided overlay's step of kind Guide, a second after the stage step has loaded (game
// time). It is picked by kind rather than as the next one: a player who walked on without opening
// the deck, or a run opened at a later step, would otherwise be shown the step before.
template <class Guide>
void ShowGuideLater(engine::Component& step, const engine::Ref<TutorialView>& view) {
    // The callback keeps its own Ref and asks it again when it runs, so a view that is gone by
    // then ends the call quietly.
    engine::Ref<TutorialView> target = view;
    step.Invoke("ShowNextTutorial", 1.f, [target] {
        TutorialView* v = target.Get();
        if (!v) return;
        // A negative index means the view has no step of this kind; it then falls back to
        // ShowNextTutorial.
        int idx = v->IndexOfStep<Guide>();
        if (idx < 0)
            v->ShowNextTutorial(true);
        else
            v->StartTutorialAtIndex(idx);
    });
}
}  // namespace

void Tutorial01Info::Load() {
    TutorialInfo::Load();
    AnalyticsManager::Instance().TutorialStart();
    Log("tutorial_start_1");
    // Has to follow the base Load, which has just lifted the block.
    BlockCardGauge(true);
    SwitchMinionsToFollow(true);
    LoadEmptyMap();
    OpenWay();
    StaticParams::SetValue("noHeartMode", false);
    Send("UPDATE_GOLD", 3000);
    if (engine::SceneObject* dodge = m_DodgeButton.Get()) dodge->SetActive(false);
}

void Tutorial02Info::Load() {
    TutorialInfo::Load();
    Log("tutorial_start_4");
    SwitchMinionsToFollow(false);
    LoadFixedMap();
    CloseWay();
    Send("MANA_GAUGE_INCREASE", 10);
}

void Tutorial03Info::Load() {
    TutorialInfo::Load();
    Log("tutorial_start_3");
    // The gauge stays blocked through this fight, until the base Load of the step after it lifts
    // the block.
    BlockCardGauge(true);
    SwitchMinionsToFollow(false);
    LoadFixedMap();
    CloseWay();
}

void Tutorial04Info::Load() {
    TutorialInfo::Load();
    Log("tutorial_start_2");
    SwitchMinionsToFollow(true);
    LoadEmptyMap();
    OpenWay();
    if (CardManager* cards = CardManager::Instance()) cards->RestoreMyCardsFromId({kGivenCard});
    Send("MANA_GAUGE_INCREASE", 10);
    ShowGuideLater<Tutorial1OpenDeck>(*this, m_TutorialView);
}

void Tutorial05Info::Load() {
    TutorialInfo::Load();
    Log("tutorial_start_5");
    SwitchMinionsToFollow(false);
    LoadFixedMap();
    CloseWay();
}

void Tutorial06Info::Load() {
    TutorialInfo::Load();
    Log("tutorial_start_6");
    SwitchMinionsToFollow(true);
    LoadEmptyMap();
    OpenWay();
    if (engine::SceneObject* group = giveUp.Get()) group->SetActive(true);
    if (PlayerActor* hero = PlayerActor::Instance()) hero->nowOnTutorial = true;
}

// Takes back the group that Load showed, so it is visible for this step alone; the base call still
// closes the door.
void Tutorial06Info::Exit() {
    TutorialInfo::Exit();
    if (engine::SceneObject* group = giveUp.Get()) group->SetActive(false);
}

void Tutorial07Info::Load() {
    TutorialInfo::Load();
    Log("tutorial_start_7");
    SwitchMinionsToFollow(false);
    LoadFixedMap();
    CloseWay();
}

void Tutorial08Info::Load() {
    TutorialInfo::Load();
    Log("tutorial_start_8");
    SwitchMinionsToFollow(true);
    LoadEmptyMap();
    OpenWay();
    // Written as soon as the step loads, so a player who leaves before walking through the door
    // has finished the tutorial too.
    engine::Settings::SetInt("CLEAR_TUTORIAL", 1);
}

void TutorialDodgeInfo::Load() {
    TutorialInfo::Load();
    SwitchMinionsToFollow(true);
    LoadEmptyMap();
    OpenWay();
    if (engine::Button* button = m_DodgeButton.Get()) {
        button->Owner().SetActive(true);
        // Once per step object: a second Load must not stack a second hide per press.
        if (!m_ListenerAdded) {
            // The listener captures nothing, so it does not depend on this step object still being
            // there when the button is pressed.
            button->onClick.AddListener([] { EventManager::Instance().Broadcast("TUTORIAL_HIDE_VIEW"); });
            m_ListenerAdded = true;
        }
    }
    Send("MANA_GAUGE_INCREASE", 3);
    ShowGuideLater<TutorialView_PressDodge>(*this, m_TutorialView);
}
