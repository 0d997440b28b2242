/*
 * Loads the complete battle scene by name and checks what stands in it after a few frames, what
 * pausing hides and shows, and how the scene's JSON value file shapes it. The fixture registers
 * the builder, and each test loads the scene itself, so a replacement for the value file can be
 * put in place first. After the load the tests look objects up by path or type and read their
 * state. The last part covers value files that cannot be used, where the battle must run on the
 * builder's own values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "battle/GameManager.h"
#include "battle/InGameScene.h"
#include "battle/actors/ActorManager.h"
#include "battle/actors/PlayerActor.h"
#include "battle/cards/CardDatabase.h"
#include "battle/cards/CardDeckView.h"
#include "battle/hud/StageProgressBar.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/Assets.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/StaticParams.h"
#include "foundation/views/PopupView.h"
#include "playerdata/Database.h"
#include "tests/support/AssetsOverlay.h"
#include "tests/support/TestSupport.h"

namespace {

// Registers the builder without loading the scene, which leaves a test room to prepare the files
// the load will read.
class InGameSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Scene parameters and the database's load state are static, so leftovers of an earlier
        // test would otherwise reach this scene's start-up.
        StaticParams::ClearForTests();
        Database::ResetLoadStateForTests();
        engine->Scenes().Register("2.InGame", BuildInGameScene);
    }
    void TearDown() override {
        // The base class goes first, so the scene's objects are gone before the templates and
        // parameters they may refer to are cleared.
        EngineTest::TearDown();
        engine::TemplateRegistry::Instance().Clear();
        StaticParams::ClearForTests();
    }
};

TEST_F(InGameSceneTest, SceneHoldsTheStageFlowSeams) {
    engine->Scenes().LoadScene("2.InGame");
    // The load is given a few frames to finish before the active scene's name is checked.
    StepFrames(3);
    ASSERT_EQ(engine->Scenes().ActiveSceneName(), "2.InGame");
    EXPECT_NE(ActorManager::Instance(), nullptr);
    // An assert and not an expectation, because the next line dereferences the instance.
    ASSERT_NE(PlayerActor::Instance(), nullptr);
    EXPECT_FALSE(PlayerActor::Instance()->IsDead());
    EXPECT_NE(PopupView::Instance(), nullptr);
}

// A stage hint stands still at time scale 0: the pause screen puts the hints' canvas away (they
// would lie over its title and used cards) and gives it back on resuming.
TEST_F(InGameSceneTest, ThePauseScreenHidesTheStageHintsUntilTheGameGoesOn) {
    engine->Scenes().LoadScene("2.InGame");
    StepFrames(3);
    engine::Scene& scene = Scene();
    engine::SceneObject* hints = scene.Find("TutorialOverlayCanvas");
    ASSERT_NE(hints, nullptr);
    auto* canvas = hints->GetComponent<engine::Canvas>();
    auto* game = scene.FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    // The hints must be visible beforehand, or the check after Pause would pass without the pause
    // having done anything.
    ASSERT_TRUE(canvas->IsActiveAndEnabled());
    game->Pause();
    // Frames still run while the game is paused, and one is enough for the canvas to follow.
    StepFrames(1);
    // Covers both ways of hiding it: a disabled component and an inactive object each make this
    // false.
    EXPECT_FALSE(canvas->IsActiveAndEnabled());
    game->Resume();
    StepFrames(1);
    EXPECT_TRUE(canvas->IsActiveAndEnabled());
}

// The game's assets with the battle scene's value file replaced.
class SceneFileOverride {
public:
    // The replacement is written during construction, so the object has to exist before LoadScene
    // and is held as a local until the checks are done.
    SceneFileOverride(const std::string& folder, const std::string& sceneFileText) : m_Assets(folder) {
        m_Assets.Write("scenes/2.InGame.json", sceneFileText);
    }

private:
    testing_support::AssetsOverlay m_Assets;
};

// Gives an empty string when the file cannot be read, which then fails the callers' JSON checks.
// The tests call it before putting a replacement in place, so they get the shipped text.
std::string ShippedSceneFile() {
    auto text = engine::Assets::LoadText("scenes/2.InGame.json");
    return text ? *text : std::string();
}

// Null when the object or its Text is missing. It is looked up anew on each call, because every
// load builds another title.
engine::Text* PauseTitle(engine::Scene& scene) {
    engine::SceneObject* title = scene.Find("PauseCanvas/PauseView/Title");
    return title ? title->GetComponent<engine::Text>() : nullptr;
}

TEST_F(InGameSceneTest, TheSceneTakesItsPlacesSizesAndColoursFromItsFile) {
    // With exceptions turned off a bad file yields a discarded value, which is not an object, so
    // the assert below reports it instead of a throw.
    auto values = nlohmann::json::parse(ShippedSceneFile(), nullptr, false);
    ASSERT_TRUE(values.is_object());
    // Values the scene reads when it starts, not only writes: the bar's length lays out its
    // markers, the rig's offset frames the field, the title's size is what is drawn.
    values["BattleCanvas/StageProgressBar/Gauge"]["RectTransform"]["m_SizeDelta"] = {600, 28};
    values["CM vcam"]["VirtualCamera"]["m_FollowOffset"] = {0, 20, 3.25};
    values["PauseCanvas/PauseView/Title"]["Text"]["m_FontSize"] = 77;
    // Edited from the shipped values, so everything apart from the three changes stays as the game
    // has it.
    SceneFileOverride files(dir->Path(), values.dump());

    engine->Scenes().LoadScene("2.InGame");
    StepFrames(3);
    ASSERT_EQ(engine->Scenes().ActiveSceneName(), "2.InGame");
    auto* bar = Scene().FindObjectOfType<StageProgressBar>(true);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->m_MaxWidth, 600.f);
    auto* rig = Scene().FindObjectOfType<engine::VirtualCamera>(true);
    ASSERT_NE(rig, nullptr);
    EXPECT_FLOAT_EQ(rig->m_FollowOffset.z, 3.25f);
    ASSERT_NE(PauseTitle(Scene()), nullptr);
    EXPECT_EQ(PauseTitle(Scene())->fontSize(), 77);
    // The changed values must also be taken without a warning from either source; a matching
    // number alone would not show that.
    EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "FieldJson"));
    EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "SceneValues"));
}

TEST_F(InGameSceneTest, TheShippedFileIsWhatTheSceneShows) {
    engine->Scenes().LoadScene("2.InGame");
    StepFrames(3);
    ASSERT_EQ(engine->Scenes().ActiveSceneName(), "2.InGame");
    auto values = nlohmann::json::parse(ShippedSceneFile(), nullptr, false);
    ASSERT_TRUE(values.is_object());
    auto* bar = Scene().FindObjectOfType<StageProgressBar>(true);
    ASSERT_NE(bar, nullptr);
    // Compared with the parsed file and not with fixed numbers, so changing the file's values does
    // not break this test.
    EXPECT_FLOAT_EQ(bar->m_MaxWidth, values["BattleCanvas/StageProgressBar/Gauge"]["RectTransform"]["m_SizeDelta"][0].get<float>());
    ASSERT_NE(PauseTitle(Scene()), nullptr);
    EXPECT_EQ(PauseTitle(Scene())->fontSize(), values["PauseCanvas/PauseView/Title"]["Text"]["m_FontSize"].get<int>());
}

TEST_F(InGameSceneTest, ADamagedSceneFileIsRefusedWithAClearErrorAndTheBattleStillRuns) {
    const std::string shipped = ShippedSceneFile();
    const int shippedTitleSize =
        nlohmann::json::parse(shipped)["PauseCanvas/PauseView/Title"]["Text"]["m_FontSize"].get<int>();
    // Three different ways to be unusable: broken JSON, valid JSON of the wrong kind, and a file
    // with no content at all.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {{"cut off half way", shipped.substr(0, shipped.size() / 2)},
                 {"not an object", "[1, 2, 3]"},
                 {"empty", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared in each pass, or the error logged for the first case would satisfy the check for
        // the later ones.
        log->Clear();
        // The distance between &c and the start of the array is the case's index, which gives each
        // case its own folder. It works only while c is a reference into cases; a copy would have
        // an unrelated address.
        SceneFileOverride files(dir->Path() + "/" + std::to_string(&c - cases), c.text);
        engine->Scenes().LoadScene("2.InGame");
        // Two seconds at 60 frames a second, so the battle has to run on past its start and not
        // merely load.
        StepFrames(120);
        ASSERT_EQ(engine->Scenes().ActiveSceneName(), "2.InGame");
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "scenes/2.InGame.json is not a JSON object"));
        // Nothing of it was applied: the title keeps the builder's neutral size.
        ASSERT_NE(PauseTitle(Scene()), nullptr);
        // Tells the two apart only while the builder's own size differs from the one in the
        // shipped file.
        EXPECT_NE(PauseTitle(Scene())->fontSize(), shippedTitleSize);
        ASSERT_NE(PlayerActor::Instance(), nullptr);
    }
}

// The pause screen's panel is the list of cards used in this run, drawn over the screen's dim and
// under its title and buttons; while no card was used it says so instead of standing empty.
TEST_F(InGameSceneTest, ThePauseScreenShowsTheUsedCardsOrSaysThereAreNone) {
    engine->Scenes().LoadScene("2.InGame");
    StepFrames(3);
    ASSERT_EQ(engine->Scenes().ActiveSceneName(), "2.InGame");
    auto* game = Scene().FindObjectOfType<GameManager>(true);
    // The list is inactive while the game runs, so the search has to include inactive objects.
    auto* used = Scene().FindObjectOfType<UsedCardView>(true);
    ASSERT_TRUE(game && used && used->m_EmptyNotice.Get());
    engine::SceneObject* pause = Scene().Find("PauseCanvas/PauseView");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(used->Owner().Parent(), pause);
    EXPECT_EQ(used->Owner().SiblingIndex(), 0) << "drawn before the title and the buttons";
    // The second round makes sure the notice comes back after a resume and is not shown just the
    // first time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        game->Pause();
        StepFrames(2);
        EXPECT_TRUE(used->Owner().ActiveInHierarchy());
        EXPECT_TRUE(used->m_EmptyNotice.Get()->ActiveInHierarchy());
        game->Resume();
        StepFrames(2);
        EXPECT_FALSE(used->Owner().ActiveInHierarchy());
    }
    auto all = CardDatabase::Instance().GetCardDataSourceAll();
    ASSERT_TRUE(all && all->Count() > 0);
    CardPtr card = (*all)[0];
    ASSERT_TRUE(card);
    // Added while the pause screen is hidden, so the list has to keep the card and show it at the
    // next Pause.
    used->AddCard(std::make_shared<MiniCard>(*card));
    game->Pause();
    StepFrames(2);
    EXPECT_TRUE(used->Owner().ActiveInHierarchy());
    EXPECT_FALSE(used->m_EmptyNotice.Get()->ActiveInHierarchy()) << "a listed card replaces the notice";
    EXPECT_EQ(used->m_Content.Get()->ChildCount(), 1u);
    // The list runs between the title and the buttons.
    auto rectOf = [](engine::SceneObject* o) {
        auto c = o->GetComponent<engine::RectTransform>()->WorldCorners();
        return std::pair{std::min(c[0].y, c[2].y), std::max(c[0].y, c[2].y)};  // bottom, top
    };
    engine::SceneObject* title = Scene().Find("PauseCanvas/PauseView/Title");
    engine::SceneObject* resume = Scene().Find("PauseCanvas/PauseView/Continue");
    ASSERT_TRUE(title && resume && used->m_Content.Get()->Parent());
    auto row = rectOf(used->m_Content.Get()->Children().front().get());
    auto list = rectOf(used->m_Content.Get()->Parent());
    // Half a unit of tolerance allows for rounding in the layout where two edges touch.
    EXPECT_LE(row.second, rectOf(title).first + 0.5f) << "the first row sits under the title";
    EXPECT_GE(list.first, rectOf(resume).second - 0.5f) << "the list ends above the buttons";
    // Resumed so that the test does not end with the time scale at 0.
    game->Resume();
}

}  // namespace
