/*
 * Loads the whole battle scene over the real tables and checks the hero as it lives there: gear,
 * marker ring, stick and camera wiring, aiming, the heal dialog, contact damage and walls. The
 * fixture clears process-wide state, installs the tables, loads the scene and runs a few frames
 * before it looks the hero up. Tests then drive the hero through simulated pointer input or by
 * calling its methods and contact callbacks directly, step frames, and read the resulting state. A
 * test that needs the actors to act has to unpause them first, one by one or through the manager.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/InGameScene.h"
#include "battle/actors/ActorManager.h"
#include "battle/actors/DebugActor.h"
#include "battle/actors/HeroTemplates.h"
#include "battle/actors/JoystickController.h"
#include "battle/actors/MainCameraController.h"
#include "battle/actors/PlayerActor.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/Transform.h"
#include "engine/db/TableDatabase.h"
#include "engine/platform/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "foundation/EventManager.h"
#include "foundation/StaticParams.h"
#include "playerdata/Database.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/UserInfoDatabase.h"
#include "tables/RowFactories.h"
#include "tests/support/TestSupport.h"
#include "tests/support/OffscreenCanvas.h"

namespace {

// The battle scene over the shipped tables, as a run starts it.
class HeroSceneTest : public testing_support::EngineTest {
protected:
    // The order matters: state left by an earlier test goes first, the row factories are in place
    // before the tables are read, and the tables are installed before the scene is built over
    // them.
    void SetUp() override {
        EngineTest::SetUp();
        StaticParams::ClearForTests();
        EventManager::ResetForTests();
        tables::EnsureRowFactories();
        engine::TableDatabase::SetInstance(engine::TableDatabase::LoadAsset());
        UserInfoDatabase::ResetForTests();
        InventoryDatabase::ResetForTests();
        Database::ResetLoadStateForTests();
        // Has to come after the reset of the load state, which could otherwise undo it.
        Database::isAlreadyLoaded = true;
        engine->Scenes().Register("2.InGame", BuildInGameScene);
        engine->Scenes().LoadScene("2.InGame");
        // The hero is looked up only after these frames, so that the requested scene is live and
        // its start hooks have run.
        StepFrames(3);
        hero = PlayerActor::Instance();
    }
    // The engine goes down first, so scene objects disappear while the databases, tables and
    // templates they may refer to still exist.
    void TearDown() override {
        EngineTest::TearDown();
        InventoryDatabase::ResetForTests();
        UserInfoDatabase::ResetForTests();
        engine::TableDatabase::ResetInstance();
        engine::TemplateRegistry::Instance().Clear();
        StaticParams::ClearForTests();
        EventManager::ResetForTests();
    }
    // Borrowed: the scene owns the actor. It is null if the scene made no hero.
    PlayerActor* hero = nullptr;
};

TEST_F(HeroSceneTest, TheHeroStandsUnderTheAllyPoolInThePlayersGear) {
    ASSERT_NE(hero, nullptr);
    ActorManager* manager = ActorManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->m_PlayerActor.Get(), hero);
    // The two sides hang differently: the hero sits directly under the ally pool, while enemies
    // have a root of their own one level below the enemy pool.
    EXPECT_EQ(hero->Owner().Parent(), manager->m_AllyPool.Get());
    EXPECT_EQ(manager->m_EnemyRoot->Parent(), manager->m_EnemyPool.Get());
    EXPECT_EQ(hero->m_OpponentsPool.Get(), manager->m_EnemyPool.Get());
    // The weapon in use is held (a copy of its model in the right hand), its numbers taken.
    Weapon* held = hero->m_RightHand->GetComponentInChildren<Weapon>();
    ASSERT_NE(held, nullptr);
    // The search also looks at the hand itself, so this proves that the weapon is a separate model
    // placed inside it.
    EXPECT_NE(&held->Owner(), hero->m_RightHand.Get());
    EXPECT_EQ(hero->m_MainEquip.Get(), held);
    EXPECT_GT(hero->m_Info.Damage, 1.f);
    EXPECT_FLOAT_EQ(hero->m_Info.AttackRange, 7.f) << "the hero's own reach";
    // Exactly the armour in use shows among the variants.
    int shown = 0;
    // Passing true includes the inactive variants. Without it the hidden ones would never reach
    // the ActiveSelf test, and the count would prove less.
    for (Armor* a : hero->m_Body->GetComponentsInChildren<Armor>(true))
        if (a->Owner().ActiveSelf()) {
            ++shown;
            EXPECT_EQ(a->prefabName, dynamic_cast<Armor*>(hero->m_Armor.Get())->prefabName);
        }
    EXPECT_EQ(shown, 1);
    EXPECT_NE(hero->m_Head->GetComponentInChildren<Helmet>(), nullptr);
    EXPECT_EQ(hero->GetTransform().Position(), glm::vec3(0.f));
}

TEST_F(HeroSceneTest, TheMarkerRingLiesFlatAtFullSize) {
    ASSERT_NE(hero, nullptr);
    hero->SetPause(false);
    hero->Move(glm::vec3(1, 0, 0));
    engine::SceneObject* marker = hero->m_DirectionPoint.Get();
    ASSERT_TRUE(marker && marker->ActiveSelf());
    // Measured relative to the hero, so the hero's own place does not matter. A move along +x puts
    // the marker 1.5 units ahead and 0.5 above.
    glm::vec3 at = marker->GetTransform().Position() - hero->GetTransform().Position();
    EXPECT_NEAR(at.x, 1.5f, 1e-4f);
    EXPECT_NEAR(at.y, 0.5f, 1e-4f);
    auto* ring = marker->GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(ring, nullptr);
    // The ring's own axes lie on the ground at their full length, whatever the marker's pitch.
    glm::quat r = ring->GetTransform().Rotation();
    // Rotating the unit axes and dropping y gives the length of their shadow on the ground. A ring
    // tilted by 60 degrees would leave one axis at cos 60 = 0.5; only a flat one keeps both at 1.
    glm::vec3 across = r * glm::vec3(1, 0, 0), along = r * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::length(glm::vec2(across.x, across.z)), 1.f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec2(along.x, along.z)), 1.f, 1e-4f);
}

TEST_F(HeroSceneTest, StickCameraAndHiddenPanelAreInPlace) {
    auto* controller = engine::FindObjectOfType<JoystickController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->m_PlayerActor.Get(), hero);
    MainCameraController* camera = MainCameraController::Instance();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->m_VirtualCamera->m_CameraDistance, 33.f, 1e-3f);
    EXPECT_EQ(camera->m_VirtualCamera->Follow(), &hero->Owner());
    EXPECT_NE(camera->VirtualNoise(), nullptr);
    // The plain search skips inactive objects, so finding nothing here and something with true
    // below shows that the panel exists but is switched off.
    EXPECT_EQ(engine::FindObjectOfType<DebugActor>(), nullptr) << "hidden";
    EXPECT_NE(engine::FindObjectOfType<DebugActor>(true), nullptr);
    // The mouse on the stick walks the hero once the stage has woken it.
    ActorManager::Instance()->PauseAll(false);
    // The press point becomes the stick's centre, and the later move drags it 100 to the right.
    // The step between them lets the press be taken in before the drag.
    engine::Input::PointerDown({540, 700});
    Step();
    engine::Input::PointerMove({640, 700});
    StepFrames(30);
    // Thirty frames are half a second, so this asks for an average of more than 2 units per
    // second.
    EXPECT_GT(hero->GetTransform().Position().x, 1.f);
    engine::Input::PointerUp({640, 700});
    Step();
    EXPECT_FALSE(hero->m_DirectionPoint->ActiveSelf());
}

}  // namespace

#include <cstdlib>
#include <filesystem>

#include "battle/actors/FighterBody.h"
#include "battle/enemies/EnemyActor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/WorldRenderer.h"

namespace {

// Three enemies around the hero: the nearest one is aimed at and shot, the stick held aside.
TEST_F(HeroSceneTest, RenderedHeroAimsAtTheNearestEnemy) {
    engine::WorldRenderer::Ensure(*engine);
    engine::Graphics graphics;
    std::string error;
    // A machine that cannot open an offscreen canvas skips the test with the reason instead of
    // failing it.
    if (!testing_support::OpenOffscreenCanvas(*engine, graphics, error)) GTEST_SKIP() << error;

    ActorManager* manager = ActorManager::Instance();
    ASSERT_TRUE(manager && hero);
    // From the origin these lie about 3.9, 6.1 and 6.9 units away (2.5 and 3 give the root of
    // 15.25), all within the hero's reach of 7, so distance alone decides the target. The nearest
    // has to stay first, because the loop below takes the first enemy as the expected one.
    const glm::vec3 spots[] = {{2.5f, 0, 3.f}, {-3.5f, 0, 5.f}, {3.5f, 0, -6.f}};
    EnemyActor* nearest = nullptr;
    for (const glm::vec3& at : spots) {
        engine::SceneObject& o = manager->m_EnemyRoot->CreateChild("Enemy");
        o.SetLayer(engine::Layers::NameToLayer("Enemy"));
        o.SetTag("Enemy");
        o.GetTransform().SetPosition(at);
        FighterBodyLook bodyLook;
        bodyLook.letter = "E";
        bodyLook.color = engine::Color(0.85f, 0.25f, 0.2f, 1);
        bodyLook.allySide = false;
        bodyLook.radius = 0.4f;
        FighterParts parts = BuildFighterBody(o, bodyLook);
        o.AddComponent<engine::CircleCollider>()->SetRadius(0.4f);
        auto* e = o.AddComponent<EnemyActor>();
        // The parts are built before the actor exists, and can be handed over only once the
        // component has been added.
        parts.ApplyTo(*e);
        e->m_Info.AttackRange = 0;  // they stand and take it
        if (!nearest) nearest = e;
    }
    Step();
    manager->PauseAll(false);
    // The battle start has woken the hero already, so its attack cycle may be anywhere: it
    // must be in one at some point of the next 0.6 s, not at one given frame.
    bool attacked = false;
    for (int i = 0; i < 36; ++i) {
        Step();
        // The flag latches: a preparation seen in one frame counts even if it is over by the last.
        attacked = attacked || hero->IsAlreadyPreparingAttack();
    }
    EXPECT_EQ(hero->Target(), nearest);
    EXPECT_TRUE(nearest->m_Selection->ActiveSelf()) << "the aimed enemy shows its ring";
    EXPECT_TRUE(attacked);

    std::string path = dir->File("hero.png");
    // The environment variable sends the picture to a chosen path; without it the file goes to the
    // fixture's directory.
    if (const char* keep = std::getenv("STAGEWALKER_HERO_PNG")) path = keep;
    bool saved = testing_support::ShootNextFrame(*engine, graphics, path);
    ASSERT_TRUE(saved);
    // The same with the stick held down-left: the marker ring shows ahead of the hero.
    engine::Input::PointerDown({540, 700});
    Step();
    engine::Input::PointerMove({440, 600});
    StepFrames(12);
    std::string walking = dir->File("hero_walking.png");
    if (const char* keep = std::getenv("STAGEWALKER_HERO_WALK_PNG")) walking = keep;
    // The hook overwrites saved, which is cleared before the step so that the first picture's
    // success cannot stand in for a hook that never ran. It captures locals by reference, so it is
    // removed right after that frame.
    engine->afterRender = [&] { saved = graphics.SaveScreenshot(walking); };
    saved = false;
    Step();
    engine->afterRender = nullptr;
    // The canvas lives on this test's stack and the engine lives longer, so the engine lets go of
    // it here.
    engine->SetGraphics(nullptr);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(hero->m_DirectionPoint->ActiveSelf());
    engine::Input::PointerUp({440, 600});
    Step();
}

}  // namespace

#include "battle/combat/MagicCast.h"
#include "battle/stage/WaypointContinue.h"
#include "engine/services/RewardedAds.h"
#include "foundation/views/PopupView.h"

namespace {

TEST_F(HeroSceneTest, TheHealWaypointsDialogOffersTheAdvertOnlyOnOk) {
    auto ads = std::make_shared<engine::FakeRewardedAds>();
    // The fake counts the adverts asked for and lets the test decide how one ends. It is installed
    // globally, hence the reset to null at the end.
    engine::RewardedAds::Set(ads);
    ASSERT_NE(hero, nullptr);
    hero->SetPause(false);
    auto place = [&] {
        engine::SceneObject& o = Scene().CreateObject("HealPoint");
        o.SetLayer(engine::Layers::NameToLayer("Continue"));
        o.AddComponent<engine::BoxCollider>()->SetTrigger(true);
        o.AddComponent<WaypointContinue>();
        // The overlap is reported by hand, so neither positions nor a physics step decide whether
        // the dialog opens.
        hero->OnOverlapBegin(*o.GetComponent<engine::Collider>());
    };
    place();
    PopupView* popup = PopupView::Instance();
    ASSERT_NE(popup, nullptr);
    StepFrames(2);
    popup->m_CancelButton->onClick.Invoke();
    StepFrames(2);
    EXPECT_EQ(ads->shows, 0) << "a cancelled dialog offers nothing";
    // A second waypoint serves the OK path, so the result does not depend on whether the first can
    // be used again.
    place();
    StepFrames(2);
    popup->m_OkButton->onClick.Invoke();
    StepFrames(2);
    // The count covers the whole test, so 1 also shows that the cancelled dialog made no late
    // request.
    EXPECT_EQ(ads->shows, 1);
    ads->Finish(false);  // closed early: nothing is granted
    StepFrames(2);
    engine::RewardedAds::Set(nullptr);
}

TEST_F(HeroSceneTest, AnEnemyCastHitsTheHeroBySolidContact) {
    ASSERT_NE(hero, nullptr);
    hero->SetPause(false);
    // Known numbers make the bounds below exact: with no defence, 50 damage and a spread of 20 %
    // take at most 60, so 500 cannot drop below 440.
    hero->m_Info.Health = hero->m_Info.MaxHealth = 500;
    hero->m_Info.LdDefense = 0;
    engine::SceneObject& arrow = Scene().CreateObject("EnemyArrow");
    arrow.SetLayer(engine::Layers::NameToLayer("EnemyAttack"));
    auto* cast = arrow.AddComponent<MagicCast>();
    cast->Damage = 50;
    cast->CasterType = Actor::Type::ENEMY;
    engine::Collision hit;
    hit.gameObject = &arrow;
    hero->OnContactBegin(hit);
    EXPECT_LT(hero->m_Info.Health, 500.f);
    EXPECT_GE(hero->m_Info.Health, 440.f) << "spread within 20 %";
    float after = hero->m_Info.Health;
    // Only the layer changes; the object and its cast stay the same, so unchanged health can be
    // put down to the layer.
    arrow.SetLayer(engine::Layers::NameToLayer("Enemy"));
    hero->OnContactBegin(hit);
    EXPECT_EQ(hero->m_Info.Health, after) << "only casts on the enemy attack layers";
}

}  // namespace

namespace {

// The developer panel's enemy (a stage unit by key, 15 units out) is shot once it is in reach.
TEST_F(HeroSceneTest, ASpawnedEnemyIsShotOnceInReach) {
    ASSERT_NE(hero, nullptr);
    DebugActor* debug = engine::FindObjectOfType<DebugActor>(true);
    ASSERT_NE(debug, nullptr);
    debug->SpawnEnemy();
    ActorManager* manager = ActorManager::Instance();
    ASSERT_EQ(manager->GetEnemyCount(), 1);
    engine::SceneObject& enemy = *manager->m_EnemyRoot->Children()[0];
    glm::vec3 spawned = enemy.GetTransform().Position();
    // The bound holds for each axis, not for the distance: a corner at (15, 15) passes although it
    // is about 21 units away.
    EXPECT_TRUE(std::abs(spawned.x) <= 15.001f && std::abs(spawned.z) <= 15.001f);
    // About 14.1 units from the origin, twice the reach of 7. The later spot (3, 3) is about 4.2
    // away and well inside it.
    enemy.GetTransform().SetPosition({10, 0, 10});
    StepFrames(2);
    manager->PauseAll(false);
    StepFrames(30);
    EXPECT_NE(hero->state(), Actor::State::ATTACK) << "out of reach";
    // Without a map to walk on it stays put; bring it near, as its walk would.
    enemy.GetTransform().SetPosition({3, 0, 3});
    bool attacked = false;
    // Allows up to 720 frames, or 12 s, and leaves at the first attack, so the exact start of the
    // cycle does not matter.
    for (int i = 0; i < 60 * 12 && !attacked; ++i) {
        Step();
        attacked = hero->state() == Actor::State::ATTACK;
    }
    EXPECT_TRUE(attacked);
}

}  // namespace

namespace {

TEST_F(HeroSceneTest, WallsStopTheWalkingHero) {
    ASSERT_NE(hero, nullptr);
    ActorManager::Instance()->PauseAll(false);
    engine::SceneObject& wall = Scene().CreateObject("Wall");
    wall.SetLayer(engine::Layers::NameToLayer("Wall"));
    wall.GetTransform().SetPosition({3, 0, 0});
    // One unit wide around x = 3, so its near face is at 2.5, and long enough in z (-5 to 5) that
    // the hero cannot slip past an end.
    wall.AddComponent<engine::BoxCollider>()->SetSize({1, 1, 10});
    StepFrames(2);
    for (int i = 0; i < 100; ++i) {
        // Repeated before each fixed step, as a held stick would do, for 100 x 0.02 = 2 s. The
        // hero's centre must stay below 2.5 - 0.4 = 2.1.
        hero->Move(glm::vec3(1, 0, 0));
        Step(0.02f);
    }
    EXPECT_LT(hero->GetTransform().Position().x, 2.5f - 0.4f) << hero->GetTransform().Position().x;
}

}  // namespace
