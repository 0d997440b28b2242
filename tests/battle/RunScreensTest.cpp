// The run's screens drawn offscreen: enemies hit and dead with pickups mid-hop under the battle
// header, the revive offer at "3", the clear and failure results with three looted icons, and
// the level-up reward with its second row under the lobby header. Set STAGEWALKER_SCREENSHOT_DIR
// to keep the PNGs for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "battle/enemies/EnemyTemplate.h"
#include "battle/hud/HeaderViewController.h"
#include "battle/hud/HudBuild.h"
#include "battle/hud/LevelUpView.h"
#include "battle/hud/ResultPopupView.h"
#include "battle/stage/FieldLoot.h"
#include "battle/stage/Loot.h"
#include "battle/stage/LootBuild.h"
#include "battle/stage/LootSpawner.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/fx/FxSystem.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Culture.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WorldRenderer.h"
#include "engine/services/Analytics.h"
#include "engine/services/RewardedAds.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/CoroutineWorker.h"
#include "foundation/services/AdsManager.h"
#include "foundation/services/AnalyticsManager.h"
#include "foundation/services/NetworkChecker.h"
#include "foundation/views/UiBuild.h"
#include "playerdata/InventoryDatabase.h"
#include "tests/battle/actors/BattleActorsFixture.h"
#include "tests/support/OffscreenCanvas.h"

using namespace engine;

namespace {

// Builds a small battle with fake services and an offscreen renderer, brings a few field objects
// or one HUD screen to a chosen moment, and writes that frame to a PNG. The tests add their views
// after SetUp, feed them by broadcasts or direct calls, check a text or a flag, and end in Shoot.
// No picture is compared with a reference, so those checks carry the proof of what is shown. The
// last test takes no shot and reads alpha values instead.
class RunScreensTest : public actor_testing::BattleActorsTest {
protected:
    void SetUp() override {
        BattleActorsTest::SetUp();
        TweenSystem::Ensure(*engine);
        FxSystem::Ensure(*engine);
        WorldRenderer::Ensure(*engine);
        analytics = std::make_shared<FakeAnalytics>();
        AnalyticsServices::Set(analytics);
        ads = std::make_shared<FakeRewardedAds>();
        RewardedAds::Set(ads);
        InventoryDatabase::ResetForTests();
        Scene().CreateObject("Worker").AddComponent<CoroutineWorker>();
        Scene().CreateObject("Ads").AddComponent<AdsManager>();
        Scene().CreateObject("Network").AddComponent<NetworkChecker>();
        std::string error;
        renderer = testing_support::OpenOffscreenCanvas(*engine, graphics, error);
        // The skip returns from SetUp at once: camera, loot and canvas stay unset and the test
        // body does not run, but TearDown still does.
        if (!renderer) GTEST_SKIP() << "no offscreen renderer: " << error;
        testing_support::DrawOnlyShots(*engine);
        // Number grouping follows the culture: the checks for "1,234" and "2,480" need the comma
        // of en-US.
        Culture::SetCurrent("en-US");

        SceneObject& cam = Scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 20, 0});
        cam.AddComponent<Camera>()->SetOrthographicSize(7.f);
        SceneObject& ground = Scene().CreateObject("Ground");
        auto* g = ground.AddComponent<SpriteRenderer>();
        g->m_Sprite = "box";
        g->m_Size = {12, 20};
        g->m_Color = Color(0.33f, 0.45f, 0.3f, 1);
        g->m_Pattern = "checker";
        g->m_PatternSpacing = 1.f;
        g->m_PatternColor = Color(0, 0, 0, 0.12f);

        LootBuild::AddToScene(Scene());
        EnemyTemplate::AddSharedAssets(Scene());
        MakeBattle();
        loot = hero->Owner().AddComponent<Loot>();
        hero->GetTransform().SetPosition({0, 0, -5});
        canvas = &UiBuild::Canvas(Scene(), "HudCanvas", 10);
    }
    void TearDown() override {
        // The engine has to let go of graphics, a member of this fixture, before the base
        // teardown. The fake services stay registered until after it, so objects that report while
        // they are destroyed still find them.
        if (engine) {
            engine->renderEnabled = true;
            engine->SetGraphics(nullptr);
        }
        Culture::SetCurrent("");
        BattleActorsTest::TearDown();
        InventoryDatabase::ResetForTests();
        AnalyticsManager::ResetForTests();
        AnalyticsServices::Reset();
        RewardedAds::Set(nullptr);
        TemplateRegistry::Instance().Clear();
    }
    // The label is both the text of the look and part of the template key, so the differently
    // labelled enemies of a picture each have their own template. Health of 300 outlasts the hit
    // of 30 in the field test.
    EnemyActor& Enemy(const glm::vec3& at, const std::string& label) {
        TemplateRegistry& registry = TemplateRegistry::Instance();
        EnemyTemplate::Look look;
        look.label = label;
        SceneObject& tpl = registry.Register("ShotEnemy" + label, [&](SceneObject& root) {
            EnemyTemplate::Build<EnemyActor>(root, look);
        });
        SceneObject* copy = Instantiate(tpl, enemyRoot);
        copy->GetTransform().SetPosition(at);
        auto* e = copy->GetComponent<EnemyActor>();
        e->m_Info.Health = e->m_Info.MaxHealth = 300;
        e->m_AttackPlayerOnly = false;
        return *e;
    }
    // A failed assert returns from Shoot alone and the calling test goes on, though it is marked
    // as failed. The size floor only catches a nearly empty file.
    void Shoot(const std::string& file) {
        const std::string path = dir->File(file);
        ASSERT_TRUE(testing_support::ShootNextFrame(*engine, graphics, path));
        ASSERT_EQ(renderer->MissingPictures(), 0) << file;
        EXPECT_GT(std::filesystem::file_size(path), 2000u);
    }

    Graphics graphics;
    // Null when no offscreen renderer could be opened; the test is then skipped, so Shoot can use
    // it unchecked.
    CanvasRenderer* renderer = nullptr;
    std::shared_ptr<FakeAnalytics> analytics;
    std::shared_ptr<FakeRewardedAds> ads;
    Loot* loot = nullptr;
    SceneObject* canvas = nullptr;
};

TEST_F(RunScreensTest, FieldWithHitAndDeadEnemiesAndPickupsInTheAir) {
    // The header comes before the broadcasts because it would miss a gold amount sent before it
    // listens.
    HeaderViewController& header = HudBuild::BattleHeader(*canvas);
    EnemyActor& hit = Enemy({-3, 0, 3}, "HIT");
    EnemyActor& dead = Enemy({3, 0, 3}, "DEAD");
    EnemyActor& idle = Enemy({0, 0, 5}, "E");
    StepFrames(2);
    for (EnemyActor* e : {&hit, &dead, &idle}) e->SetPause(true);
    EventManager::Instance().Broadcast("INCREASE_GOLD_INGAME", 1234);
    EventManager::Instance().Broadcast("MINION_COUNT_UPDATE", std::pair<int, int>(11, 10));
    header.UpdateStageText("1-3");
    SceneObject& spot = Scene().CreateObject("Spot");
    spot.GetTransform().SetPosition({0, 0, 0});
    CoinSpawner::Instance()->Spawn(spot, 4, 40);
    HeartSpawner::Instance()->Spawn(spot, 2, 30);
    for (int i = 0; i < 3; ++i) ItemSpawner::Instance()->Spawn(spot, 1, 0);
    // Show every grade glow: the last two at S and UR.
    auto items = Scene().FindObjectsOfType<FieldItem>();
    for (size_t i = 0; i < items.size(); ++i) {
        // All three items start from the same spot; x = -2, 0 and 2 keeps them apart in the
        // picture.
        items[i]->Owner().GetTransform().SetPosition({-2.f + 2.f * float(i), 0, -1.5f});
    }
    // The kill comes 0.2 s before the hit, so the death is well under way while the hit reaction
    // is only two frames old.
    dead.Kill();
    StepSeconds(0.2f);  // mid-hop
    hit.Damaged(30, 0, 0, Actor::Type::PLAYER, false);
    StepFrames(2);
    EXPECT_TRUE(dead.IsDead());
    EXPECT_LT(hit.GetInfo().Health, 300.f);
    EXPECT_EQ(header.m_GoldText->text(), "1,234");
    Shoot("run_field.png");
}

TEST_F(RunScreensTest, ReviveOfferAtThree) {
    ResultPopupView& view = HudBuild::AddRunEndScreens(Scene());
    Step();
    EventManager::Instance().Broadcast("PLAYER_DEAD");
    // The offer opens with a delay: 2.1 s after the hero's death is also when RunSceneTest finds
    // the countdown running. The further 2.05 s end a little past a whole second, so small errors
    // in the step times do not leave the counter on the number before.
    StepSeconds(2.1f + 2.05f);
    EXPECT_EQ(view.m_Counter->text(), "3");
    Shoot("run_revive.png");
}

TEST_F(RunScreensTest, ClearAndFailureResultsWithThreeIcons) {
    for (bool clear : {true, false}) {
        // Written again in each pass, before the screens are built, so both results start from the
        // same loot.
        loot->m_Coin = 2480;
        loot->m_Exp = 900;
        loot->m_EquipCandidateUniquness = {0, 1, 3};
        ResultPopupView& view = HudBuild::AddRunEndScreens(Scene());
        Step();
        if (clear) view.ShowComplete();
        else view.ShowFail(false);
        StepSeconds(3.f);
        EXPECT_EQ(view.m_CoinCountText->text(), "2,480");
        Shoot(clear ? "run_clear.png" : "run_fail.png");
        // The next pass builds a new view while this one still exists. Hiding its root keeps the
        // clear result out of the failure picture, and dropping its listeners keeps it from
        // answering events meant for the second view.
        view.Owner().Root().SetActive(false);
        EventManager::Instance().UnlistenAll(AnyRef(&view));
    }
}

TEST_F(RunScreensTest, LevelUpWithTheSecondRowUnderTheLobbyHeader) {
    SceneObject& top = UiBuild::Canvas(Scene(), "TopCanvas", 200);
    LevelUpView& levelUp = HudBuild::LevelUp(top);
    HeaderViewController& header = HudBuild::LobbyHeader(top, &levelUp);
    Step();
    header.Initialize();
    header.RefreshGoldText(125000);
    header.RefreshGemText(42);
    header.RefreshCardPointText(7);
    levelUp.ShowWithLevel(12, 5);
    // The wait lets the reward sequence reach the point where closing is allowed, so the shot
    // shows the second row in place.
    StepSeconds(3.5f);
    EXPECT_TRUE(levelUp.m_LevelUpStatView->m_Row2->ActiveSelf());
    EXPECT_TRUE(levelUp.CloseAvailable());
    Shoot("run_levelup.png");
}

// The run-end panels and the header strips hide what lies behind them: nothing of the field
// shows through (the panel picture's own pixels count with the image's colour).
TEST_F(RunScreensTest, RunEndPanelsAndTheHeaderAreOpaque) {
    SceneObject& top = UiBuild::Canvas(Scene(), "TopCanvas", 200);
    LevelUpView& levelUp = HudBuild::LevelUp(top);
    HeaderViewController& lobbyHeader = HudBuild::LobbyHeader(top, &levelUp);
    ResultPopupView& view = HudBuild::AddRunEndScreens(Scene());
    Step();
    // Multiplies the image's alpha by that of its picture's centre pixel: a colour alpha of 1 over
    // a pixel of 0.5 gives 0.5 and fails. Only the centre is sampled, so transparent corners do
    // not count. A missing object, Image or PNG gives -1, which cannot equal 1, so a renamed panel
    // fails its case.
    auto opacity = [](SceneObject* o) {
        Image* image = o ? o->GetComponent<Image>() : nullptr;
        if (!image) return -1.f;
        float a = image->color().a;
        if (!image->sprite().empty()) {
            auto picture = Texture2D::LoadPNG(Assets::Path("pictures/" + image->sprite() + ".png"));
            if (!picture) return -1.f;
            a *= picture->GetPixel(picture->width() / 2, picture->height() / 2).a;
        }
        return a;
    };
    struct Case {
        const char* what;
        SceneObject* panel;
    } cases[] = {{"result", view.m_PopupView.Get()},
                 {"revive", view.m_ContinuePopupView.Get()},
                 {"level-up", levelUp.Owner().Find("Panel")},
                 {"lobby header", &lobbyHeader.Owner()}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(opacity(c.panel), 1.f) << c.what;
}

}  // namespace
