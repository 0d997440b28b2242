/*
 * Chooses how a battle begins, then passes events and button presses on to the deck, the card
 * choice and the hero. StartUp takes one of four paths: actor test, stage test, saved run or fresh
 * run; a saved run that is not there turns into a fresh one. Both run starts set up the stage
 * first and leave their last step to the callback of the fade-out. From OnCreated to OnRemoved the
 * controller listens for three event keys, two of which only switch the block on closing the deck.
 */
#include "battle/BattleViewController.h"

#include "battle/actors/ActorManager.h"
#include "battle/actors/PlayerActor.h"
#include "battle/cards/CardDatabase.h"
#include "battle/cards/CardDeckView.h"
#include "battle/cards/CardManager.h"
#include "battle/cards/CardSelectionViewController.h"
#include "battle/stage/Loot.h"
#include "battle/hud/ResultPopupView.h"
#include "battle/savedrun/PlayDataDatabase.h"
#include "battle/stage/StageManager.h"
#include "engine/platform/Device.h"
#include "foundation/EventManager.h"
#include "foundation/LuDebugLog.h"
#include "foundation/SoundManager.h"
#include "foundation/StaticParams.h"
#include "foundation/services/AnalyticsManager.h"
#include "playerdata/StageClearDatabase.h"
#include "battle/savedrun/PlayData.h"

namespace {
// Registration and removal both loop over this list, so they stay matched; a key added here also
// needs its branch in EventReceived.
const char* const kKeys[] = {"CARD_RETURN_START", "CARD_RETURN_FINISH", "SHOW_CARD_SELECTION_VIEW"};
}  // namespace

void BattleViewController::OnCreated() {
    for (const char* key : kKeys)
        EventManager::Instance().Listen(key, engine::AnyRef(this),
                                        [this](const std::string& id, const engine::AnyRef& t, const BoxedValue& p) {
                                            EventReceived(id, t, p);
                                        });
}

void BattleViewController::OnRemoved() {
    // The listeners capture a bare this, so they must not outlive the component.
    for (const char* key : kKeys) EventManager::Instance().Unlisten(key, engine::AnyRef(this));
}

void BattleViewController::StartUp() {
    AnalyticsManager::Instance();
    StageClearDatabase::Instance();
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
    StageManager* stage = m_StageManager.Get();
    ActorManager* actors = ActorManager::Instance();
    // StartAtFirstStage and StartAtLastPlayedStage use the stage without testing it and rely on
    // this check.
    if (!stage) {
        LuDebugLog::LogError("BattleViewController has no stage driver");
        return;
    }

    // This path returns early: it has no fade, card choice or mana broadcast, and it must unpause
    // the actors itself because the shared PauseAll below is not reached.
    if (m_TestMode == TestMode::ACTOR_TEST) {
        stage->InitWithMajorStage(m_MajorStage);
        if (actors) {
            actors->SwitchAllMinionNonBattle(false);
            actors->PauseAll(false);
            actors->DisablePlayerActorAttack();
        }
        return;
    }

    stage->FadeIn(0);
    if (m_TestMode == TestMode::STAGE_TEST) {
        // Set before InitWithMajorStage, which picks the legend tuning from this value.
        StaticParams::SetValue("legendMode", m_IsLegendMode);
        StaticParams::SetValue("noHeartMode", false);
        if (PlayerActor* hero = m_PlayerActor.Get()) hero->LoadMainMinion(m_IsLegendMode);
        stage->InitWithMajorStage(m_MajorStage);
        stage->GoToStage(m_MajorStage, m_MinorStage);
        EventManager::Instance().Broadcast("MANA_GAUGE_INIT", 10);
    } else if (StaticParams::GetValue("loadFromPlayData", false).AsBool()) {
        StartAtLastPlayedStage();
    } else {
        StartAtFirstStage();
    }
    // The load above paused every actor; they stand unpaused before the first fade-out ends.
    if ((actors = ActorManager::Instance())) actors->PauseAll(false);
    if (SoundManager* sound = SoundManager::Instance()) sound->ApplySoundSetting();
}

void BattleViewController::StartAtFirstStage() {
    PlayDataDatabase::Instance().Clear();
    EventManager::Instance().Broadcast("INCREASE_GOLD_INGAME", 0);
    EventManager::Instance().Broadcast("MANA_GAUGE_INIT", 10);
    bool legend = StaticParams::GetValue("legendMode", false).AsBool();
    if (PlayerActor* hero = m_PlayerActor.Get()) hero->LoadMainMinion(legend);
    // Without a chosen stage the run begins at major stage 1.
    int majorStage = StaticParams::GetValue("majorStage", 1).AsInt();
    AnalyticsManager::Instance().StageEnter(majorStage, legend);
    StageManager* stage = m_StageManager.Get();
    stage->InitWithMajorStage(majorStage);
    stage->GoToFirstStage();
    // The callback holds a Ref and tests it, since the controller may be gone by the time the
    // fade-out ends.
    engine::Ref<BattleViewController> self(this);
    stage->FadeOut([self, majorStage] {
        CardDatabase::Instance().ResetAllCurrUseCount();
        // Major stage 0 gets its use counts reset like the others, but no opening card choice.
        if (majorStage != 0)
            if (BattleViewController* controller = self.Get()) controller->ShowRandomMinionGenCardSelectionView();
    });
}

void BattleViewController::StartAtLastPlayedStage() {
    // A pointer, because a reference could not be declared here and bound inside the try. This
    // keeps the try around Restore alone, so the fallback cannot start after half of a run has
    // been set up.
    const PlayData* restored = nullptr;
    try {
        restored = &PlayDataDatabase::Instance().Restore();
    } catch (const NoSavedPlayDataError& error) {
        // Only a missing record leads to a fresh run, which takes its stage from the majorStage
        // parameter; other exceptions pass through to the caller.
        LuDebugLog::LogWarning(std::string(error.what()) + "\n  at BattleViewController::StartAtLastPlayedStage");
        StartAtFirstStage();
        return;
    }
    const PlayData& record = *restored;
    // Read before the stage set-up below, which picks the legend tuning from it.
    StaticParams::SetValue("legendMode", record.isLegendMode);
    // The header has the coin before the loot takes its experience.
    EventManager::Instance().Broadcast("INCREASE_GOLD_INGAME", record.lootCoin);
    if (PlayerActor* hero = m_PlayerActor.Get())
        if (Loot* loot = hero->GetComponent<Loot>()) {
            loot->SetExp(record.lootExp);
            // The loot keeps its own copy; the record's list goes on receiving new grades.
            loot->EquipCandidateUniquness() = record.lootItemUniquenessList;
        }
    if (CardManager* cards = m_CardManager.Get()) cards->UseAllCardsWithoutMinionGen(record.usedCardList);
    PlayDataDatabase::Instance().RestoreMyCards();
    EventManager::Instance().Broadcast("MANA_GAUGE_INIT", record.mana);
    StageManager* stage = m_StageManager.Get();
    int major = record.lastClearMajorStage, minor = record.lastClearMinorStage;
    stage->InitWithMajorStage(major);
    // The run comes back to the last cleared stage itself, not the one after it: a record with
    // major 2 and minor 5 enters 2-5, and ClearStageAction follows once the cover has faded.
    stage->GoToStageEmpty(major, minor);
    if (ActorManager* actors = ActorManager::Instance()) {
        actors->SetPlayerActorHealth(record.lastPlayerHealth);
        actors->SpawnMinionsFromPlayData(record.lastMinionPlayDataList);
    }
    engine::Ref<StageManager> stageRef(stage);
    stage->FadeOut([stageRef] {
        if (StageManager* s = stageRef.Get()) s->ClearStageAction();
    });
}

void BattleViewController::EventReceived(const std::string& eventId, const engine::AnyRef&, const BoxedValue&) {
    // A flag, not a count: after two starts, a single finish already lets the deck close again.
    if (eventId == "CARD_RETURN_START") m_BlockClose = true;
    else if (eventId == "CARD_RETURN_FINISH") m_BlockClose = false;
    else if (eventId == "SHOW_CARD_SELECTION_VIEW") ShowRandomCardSelectionView();
}

// The count is read when the deck is shown, and is 0 when there is no card manager.
void BattleViewController::ShowCardDeck() {
    if (CardDeckWrapperView* wrapper = m_CardDeckWrapperView.Get()) wrapper->Activate(true);
    if (CardDeckView* deck = m_CardDeckView.Get())
        deck->SetCount(m_CardManager.Get() ? m_CardManager.Get()->AvailableCardCount() : 0);
}

void BattleViewController::CloseCardDeck() {
    // The request is dropped, not postponed: the caller has to ask again after CARD_RETURN_FINISH.
    if (m_BlockClose) return;
    if (CardDeckWrapperView* wrapper = m_CardDeckWrapperView.Get()) wrapper->Activate(false);
}

void BattleViewController::ShowRandomCardSelectionView() {
    ShowCardDeck();
    if (CardSelectionViewController* choice = m_CardSelectionViewController.Get()) choice->Show();
}

// Opens a fresh run's first choice, from the fade-out callback; later choices asked for by event
// go through ShowRandomCardSelectionView.
void BattleViewController::ShowRandomMinionGenCardSelectionView() {
    ShowCardDeck();
    if (CardSelectionViewController* choice = m_CardSelectionViewController.Get()) choice->ShowWithMinionGenCards();
}

void BattleViewController::InsertCardToDeck(CardView* cardView) {
    if (CardManager* cards = m_CardManager.Get()) cards->AddCardView(cardView);
}

void BattleViewController::Heal() {
    if (PlayerActor* hero = m_PlayerActor.Get()) hero->Heal();
}

void BattleViewController::Meteo() {
    if (PlayerActor* hero = m_PlayerActor.Get()) hero->Meteo();
}

void BattleViewController::ShowResult() {
    if (ResultPopupView* result = m_ResultPopupView.Get()) result->ShowFail(false);
}
