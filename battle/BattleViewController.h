#pragma once
// The battle scene's controller: begins a fresh run of the major stage chosen in the lobby,
// resumes the saved run when the lobby asked for it, or runs a test mode; afterwards the entry
// point of the card choice and of the heal and meteor buttons.
#include <string>

#include "engine/core/Component.h"
#include "foundation/BoxedValue.h"

#include "battle/actors/PlayerActor.h"
#include "battle/cards/CardDeckView.h"
#include "battle/cards/CardManager.h"
#include "battle/cards/CardSelectionViewController.h"
#include "battle/cards/CardView.h"
#include "battle/hud/ResultPopupView.h"
#include "battle/stage/StageManager.h"

class BattleViewController : public engine::ComponentT<BattleViewController> {
public:
    enum class TestMode { NONE = 0, STAGE_TEST = 1, ACTOR_TEST = 2 };

    void OnCreated() override;
    void OnRemoved() override;
    void StartUp() override;

    void StartAtFirstStage();
    void StartAtLastPlayedStage();
    void EventReceived(const std::string& eventId, const engine::AnyRef& target, const BoxedValue& param);

    void ShowCardDeck();
    void CloseCardDeck();
    void ShowRandomCardSelectionView();
    void ShowRandomMinionGenCardSelectionView();
    void InsertCardToDeck(CardView* cardView);
    void Heal();
    void Meteo();
    void ShowResult();

    template <class V>
    void Fields(V& v) {
        v("m_CardDeckView", m_CardDeckView);
        v("m_CardDeckWrapperView", m_CardDeckWrapperView);
        v("m_CardSelectionViewController", m_CardSelectionViewController);
        v("m_ResultPopupView", m_ResultPopupView);
        v("m_CardManager", m_CardManager);
        v("m_StageManager", m_StageManager);
        v("m_PlayerActor", m_PlayerActor);
        v("m_IsLegendMode", m_IsLegendMode);
        v("m_MajorStage", m_MajorStage);
        v("m_MinorStage", m_MinorStage);
    }

    engine::Ref<CardDeckView> m_CardDeckView;
    engine::Ref<CardDeckWrapperView> m_CardDeckWrapperView;
    engine::Ref<CardSelectionViewController> m_CardSelectionViewController;
    engine::Ref<ResultPopupView> m_ResultPopupView;
    engine::Ref<CardManager> m_CardManager;
    engine::Ref<StageManager> m_StageManager;
    engine::Ref<PlayerActor> m_PlayerActor;
    TestMode m_TestMode = TestMode::NONE;
    bool m_IsLegendMode = false;
    int m_MajorStage = 0;
    int m_MinorStage = 0;
    bool m_BlockClose = false;
};
