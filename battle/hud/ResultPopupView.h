#pragma once
// The screen that ends a run. A death first offers a revive (gems, an advert, or free after an
// extra-life card) for six seconds of countdown; the failure result follows when none is taken
// or none is left. Clearing the last stage shows the clear result. Either result pays the run's
// loot exactly once: gold and experience into the account, every looted grade as a new item,
// then the gold counts up, the level gauge fills, the level-up reward shows when levels were
// gained, and the player leaves for the lobby (optionally tripling the gold with an advert).
#include <vector>

#include "battle/hud/LevelGauge.h"
#include "battle/hud/LevelUpView.h"
#include "battle/stage/Loot.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/views/VoView.h"
#include "playerdata/equipment/EquipIcon.h"

class ResultPopupView : public engine::ComponentT<ResultPopupView, VoView> {
public:
    static constexpr float m_PopupInterval = 0.3f;
    static constexpr int m_MaxCount = 5;

    void OnCreated() override;
    void OnRemoved() override;
    void StartUp() override;

    void ShowComplete();
    void ShowFail(bool giveup);
    void Revive(bool isFree);
    void ReviveWithExtraLife();
    void ReviveWithAd();
    void ReceiveRewardsWithAd();
    // The no-advert leave button.
    void LeaveWithoutAd();

    void CountDown();
    void ShowPopup(bool value);
    void ShowContinuePopup(bool value);
    void ShowLootItem();
    void InvisibleAllLootItem();

    bool IsResultShown() const { return m_ResultShown; }
    bool IsCountingDown() const { return bool(m_CountDown); }

    template <class V>
    void Fields(V& v) {
        VoView::Fields(v);
        v("m_LevelUpView", m_LevelUpView);
        v("m_PopupView", m_PopupView);
        v("m_ContinuePopupView", m_ContinuePopupView);
        v("m_Counter", m_Counter);
        v("m_CompleteTitle", m_CompleteTitle);
        v("m_FailTitle", m_FailTitle);
        v("m_CompleteShineParticle", m_CompleteShineParticle);
        v("m_CompleteConfettiParticle", m_CompleteConfettiParticle);
        v("m_LevelGauge", m_LevelGauge);
        v("m_CoinCountText", m_CoinCountText);
        v("m_Loot", m_Loot);
        v("m_EquipIcons", m_EquipIcons);
        v("m_AdRewardButton", m_AdRewardButton);
        v("m_NoAdRewardButton", m_NoAdRewardButton);
        v("m_ReviveButton", m_ReviveButton);
        v("m_ReviveButtonText", m_ReviveButtonText);
        v("m_FreeReviveButton", m_FreeReviveButton);
        v("m_AdsReviveButton", m_AdsReviveButton);
        v("m_MaxReviveCount", m_MaxReviveCount);
        v("m_ReviveCount", m_ReviveCount);
        v("m_RevivePrice", m_RevivePrice);
        v("m_HaveExtraLife", m_HaveExtraLife);
    }

    engine::Ref<LevelUpView> m_LevelUpView;
    engine::Ref<engine::SceneObject> m_PopupView, m_ContinuePopupView;
    engine::Ref<engine::Text> m_Counter;
    engine::Ref<engine::SceneObject> m_CompleteTitle, m_FailTitle;
    engine::Ref<engine::ParticleSystem> m_CompleteShineParticle, m_CompleteConfettiParticle;
    engine::Ref<LevelGauge> m_LevelGauge;
    engine::Ref<engine::Text> m_CoinCountText;
    engine::Ref<Loot> m_Loot;
    std::vector<engine::Ref<EquipIcon>> m_EquipIcons;
    engine::Ref<engine::Button> m_AdRewardButton, m_NoAdRewardButton;
    engine::Ref<engine::Button> m_ReviveButton;
    engine::Ref<engine::Text> m_ReviveButtonText;
    engine::Ref<engine::Button> m_FreeReviveButton, m_AdsReviveButton;
    int m_MaxReviveCount = 1;
    int m_ReviveCount = 0;
    int m_RevivePrice = 3;
    bool m_HaveExtraLife = false;

private:
    Loot* RunLoot();
    void StopCountDown();
    // The shared first steps of both results; false when a result was shown already.
    bool BeginResult();
    void Pay();
    void OnGaugeFinished(int level, int levelUpCount);
    void Leave();
    engine::Routine CountDownRoutine();
    engine::Routine GoldCountUp(int total, int exp);

    engine::RoutineHandle m_CountDown{};
    engine::Sequence m_PendingOpen;
    bool m_ResultShown = false;
    bool m_BonusTaken = false;
    bool m_Leaving = false;
    int m_PaidCoin = 0;
};
