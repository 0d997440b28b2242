#pragma once
// The card HUD of the battle screen built into the test scene over the game's own card rows,
// with a recording stand-in for the fighters whose mana gauge is the HUD's.
#include <memory>
#include <string>

#include "battle/cards/CardDeckView.h"
#include "battle/cards/CardHud.h"
#include "battle/cards/CardManager.h"
#include "battle/cards/CardSelectionViewController.h"
#include "battle/cards/CardView.h"
#include "battle/cards/CardViewEvent.h"
#include "battle/hud/ManaGauge.h"
#include "battle/hud/Notification.h"
#include "battle/savedrun/PlayDataDatabase.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "foundation/ScreenNotices.h"
#include "foundation/views/UiBuild.h"
#include "tests/battle/BattleFixture.h"

namespace battle_testing {

// Ids of the game's CardList rows used by the tests.
inline const char* kHeal = "kdEqLrBM0YN7FVm3XTyIKg";         // PlayerUse_Heal_0.3, price 3
inline const char* kAttackUp = "+11ngUdPElZYXPt0PDNi/g";     // PlayerUp_AttackUp_0.1, price 3
inline const char* kSummonWarrior = "yiC64T5FAki5z0Dr/CzMbw";  // MinionGen_Warrior_1, price 3
inline const char* kRevive = "/BEHSiYi3EqcVAo5Yk7DYQ";        // MinionGen_Revive_1, price 6

class CardHudTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        LoadGameCards();
        ScreenNotices::SetToastHandler([this](const std::string& key, float) { toasts.push_back(key); });
        target = std::make_unique<RecordingTarget>();
        canvas = &UiBuild::Canvas(Scene(), "Canvas", 10);
        hud = BuildCardHud(Scene(), *canvas);
        target->manaGauge = hud.mana;
        Step();  // start-ups
    }
    void TearDown() override {
        ScreenNotices::SetToastHandler(nullptr);
        target.reset();
        BattleTest::TearDown();
    }
    void Forget() override {
        BattleTest::Forget();
        PlayDataDatabase::ResetForTests();
        engine::TemplateRegistry::Instance().Clear();
    }
    void LoadGameCards() {
        auto cards = engine::Assets::LoadText("data/rows/CardList.json");
        ASSERT_TRUE(cards);
        Load({*cards});
    }
    void SetMana(int n) { EventManager::Instance().Broadcast("MANA_GAUGE_INIT", BoxedValue(n)); }
    int Mana() const { return hud.mana->Value(); }

    // A hand card of that id, kept through the hand manager as the choice does.
    CardView* AddToHand(const std::string& id) {
        engine::SceneObject* copy = engine::Instantiate(*engine::TemplateRegistry::Instance().Get("CandidateCard"));
        CardView* view = copy->GetComponent<CardView>();
        view->Init(CardDatabase::Instance().GetCardById(id), -1);
        view->SetMine(true);
        if (!hud.hand->AddCardView(view)) return nullptr;
        view->CheckAvailability();
        return view;
    }
    static engine::PointerEventData At(float y) {
        engine::PointerEventData e;
        e.position = {540, y};
        return e;
    }
    // Press, drag to y, release.
    static void Drag(CardView* card, float y) {
        CardViewEvent* e = card->Event();
        auto d = At(y);
        e->OnPointerDown(d);
        e->OnDrag(d);
        e->OnPointerUp(d);
    }

    std::unique_ptr<RecordingTarget> target;
    engine::SceneObject* canvas = nullptr;
    CardHud hud;
    std::vector<std::string> toasts;
};

}  // namespace battle_testing
