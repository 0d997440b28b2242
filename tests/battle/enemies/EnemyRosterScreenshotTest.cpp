// Every enemy and boss template laid out in one picture, standing, so their shapes, patterns,
// labels and sizes can be told apart at a glance.
#include <cstdlib>
#include <filesystem>
#include <set>

#include "battle/actors/FighterBody.h"
#include "battle/enemies/EnemyKindParts.h"
#include "battle/enemies/EnemyTemplate.h"
#include "battle/stage/LootBuild.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/fx/FxSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/WorldRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "tests/battle/actors/BattleActorsFixture.h"
#include "tests/support/OffscreenCanvas.h"

namespace {

using namespace engine;

// Nineteen names laid out in rows of five give three full rows and a last row of four. A new name
// takes the next free place, and a fifth row would stand at z = -0.2, close to the first boss row
// at -1.2.
const char* const kPlain[] = {"EnemyArcher", "EnemyBat", "EnemyClub", "EnemyDagger", "EnemyDNCatapult",
                              "EnemyDNCrossbow", "EnemyDNKnight", "EnemyDNSorcerer", "EnemyEvilMushroom",
                              "EnemyGhost", "EnemyGoblin", "EnemyGuard", "EnemyNymph", "EnemyShade",
                              "EnemyTarget", "EnemyWolf", "EnemyBatChild", "EnemyGhostChild", "EnemyDNKnightBoss"};
// Eight bosses fill two rows of four, so their spacing is wider than that of the plain kinds.
const char* const kBosses[] = {"BossGolem1", "BossGolem2", "BossGolem3", "BossBandit2",
                               "BossDN3",    "BossOrge3",  "BossPhantom2", "BossShadow3"};

class EnemyRosterScreenshotTest : public actor_testing::BattleActorsTest {
protected:
    // The Graphics object is a local of the test body and is already gone when this runs, so the
    // engine's hook and pointer are dropped before the base class tears the engine down. The
    // engine is checked first because googletest also calls TearDown after a failed SetUp. The
    // registry is a singleton and would otherwise carry these templates into the next test.
    void TearDown() override {
        if (engine) {
            engine->afterRender = nullptr;
            engine->SetGraphics(nullptr);
        }
        BattleActorsTest::TearDown();
        TemplateRegistry::Instance().Clear();
    }
    // The registry's answer is dereferenced at once, so the kind must be registered before this
    // call. The result is null when the copy has no EnemyActor, which the test checks for later.
    EnemyActor* Stand(const char* kind, const glm::vec3& at) {
        SceneObject* copy = Instantiate(*TemplateRegistry::Instance().Get(kind), enemyRoot);
        copy->GetTransform().SetPosition(at);
        // Facing the viewer's bottom edge, like a fighter walking down the arena.
        copy->GetTransform().SetEulerAngles({0, 180, 0});
        return copy->GetComponent<EnemyActor>();
    }
};

TEST_F(EnemyRosterScreenshotTest, EveryTemplateIsLaidOut) {
    FxSystem::Ensure(*engine);
    WorldRenderer::Ensure(*engine);
    TweenSystem::Ensure(*engine);
    Graphics graphics;
    auto& camObj = Scene().CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.AddComponent<Camera>()->SetOrthographicSize(11.f);
    auto& rigObj = Scene().CreateObject("CM vcam");
    auto* rig = rigObj.AddComponent<VirtualCamera>();
    rig->m_OrthographicSize = 11.f;
    rig->m_FollowOffset = {0, 20, 0};
    auto& ground = Scene().CreateObject("Ground");
    auto* gs = ground.AddComponent<SpriteRenderer>();
    gs->m_Sprite = "box";
    // The 13 by 22 ground is larger than the layout, whose columns run from x -4.8 to 4.8 and
    // whose rows run from z 9 down to -4.8.
    gs->m_Size = {13, 22};
    gs->m_Color = Color(0.55f, 0.5f, 0.42f, 1);
    gs->m_Pattern = "checker";
    gs->SetSortingOrder(-10);

    LootBuild::AddToScene(Scene());
    EnemyTemplate::AddSharedAssets(Scene());
    MakeBattle();
    // At z -10 the hero stands clear of the last boss row at z -4.8.
    hero->GetTransform().SetPosition({0, 0, -10});
    EnemyTemplate::RegisterPlainKinds();

    std::vector<EnemyActor*> all;
    // The plain kinds and the children in rows of five, the bosses below in rows of four.
    for (size_t i = 0; i < std::size(kPlain); ++i)
        all.push_back(Stand(kPlain[i], {-4.8f + 2.4f * float(i % 5), 0, 9.f - 2.3f * float(i / 5)}));
    // The boss index restarts at zero, so boss 5 lands in column 1 of the second row: x = -4.5 + 3
    // = -1.5 and z = -1.2 - 3.6 = -4.8.
    for (size_t i = 0; i < std::size(kBosses); ++i)
        all.push_back(Stand(kBosses[i], {-4.5f + 3.f * float(i % 4), 0, -1.2f - 3.6f * float(i / 4)}));
    Step();
    std::set<std::string> labels;
    for (EnemyActor* e : all) {
        ASSERT_NE(e, nullptr);
        e->SetPause(true);
        EnemyKindParts::SetVisible(*e, true);  // ghosts and goblins hide for their first seconds
        auto* look = e->GetComponent<FighterLook>();
        ASSERT_NE(look, nullptr);
        ASSERT_NE(look->m_Body.Get(), nullptr);
        // The set's insert reports false for a label it already holds, so two templates sharing a
        // label fail here and the message names it.
        EXPECT_TRUE(labels.insert(look->m_Body->m_Label).second) << look->m_Body->m_Label;
    }
    StepFrames(3);

    std::string error;
    // Without a canvas the test is skipped, not failed. The label checks stand above this line so
    // that they still run on a machine that cannot draw.
    if (!testing_support::OpenOffscreenCanvas(*engine, graphics, error)) GTEST_SKIP() << error;
    std::string path = dir->File("roster.png");
    // The default path lies in the test's own directory; setting this variable sends the picture
    // to a place of the caller's choice.
    if (const char* keep = std::getenv("STAGEWALKER_ROSTER_PNG")) path = keep;
    bool saved = testing_support::ShootNextFrame(*engine, graphics, path);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
