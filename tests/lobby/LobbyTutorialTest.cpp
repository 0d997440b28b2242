// The lobby's guided tutorial over three visits: the greeting and the battle start first, then
// equipment and cards with the starting reward (granted once), then nothing.
#include <gtest/gtest.h>

#include <memory>

#include "battle/tutorial/TutorialView.h"
#include "battle/tutorial/TutorialViewSteps.h"
#include "engine/platform/TextFormat.h"
#include "lobby/LobbyTutorial.h"
#include "lobby/StageSelectController.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/lobby/LobbyFixture.h"
#include "tests/support/OffscreenCanvas.h"

namespace {

using lobby_testing::LobbyTest;

class LobbyTutorialTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        engine::Settings::DeleteKey(LobbyTutorial::kPartKey);
        pointer = std::make_unique<ui_test::Pointer>(*engine);
    }
    void TearDown() override {
        pointer.reset();
        LobbyTest::TearDown();
    }
    TutorialView* Visit() {
        OpenLobby();
        StepSeconds(LobbyTutorial::kStartDelay + 0.1f);
        return Scene().FindObjectOfType<TutorialView>(true);
    }
    static glm::vec2 Centre(engine::SceneObject& obj) {
        auto c = obj.GetComponent<engine::RectTransform>()->WorldCorners();
        glm::vec3 m = (c[0] + c[2]) * 0.5f;
        return {m.x, m.y};
    }
    int Part() const { return engine::Settings::GetInt(LobbyTutorial::kPartKey, 0); }
    std::vector<std::string> MainEvents() const {
        std::vector<std::string> names;
        for (auto& e : analytics->events)
            if (e.service == "analytics" && e.name.rfind("tutorial_main", 0) == 0) names.push_back(e.name);
        return names;
    }
    bool TutorialEnded() const {
        for (auto& e : analytics->events)
            if (e.service == "analytics" && e.name == engine::AnalyticsNames::TutorialComplete) return true;
        return false;
    }
    std::unique_ptr<ui_test::Pointer> pointer;
    const glm::vec2 kDark{540, 1500};  // a point on the dark, away from the message and the hole
};

TEST_F(LobbyTutorialTest, GreetingThenBattleStartThenRewardOnceOverThreeVisits) {
    // First visit: the greeting, opened to taps only a second after it shows.
    TutorialView* view = Visit();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->Owner().ActiveSelf());
    EXPECT_EQ(Part(), 1) << "stored before the part shows";
    EXPECT_EQ(view->currentIndex(), 0);
    EXPECT_TRUE(view->m_Message->ActiveSelf());
    EXPECT_EQ(view->m_MessageText->LocalizationKey(), "TUTORIAL_MAIN_3");
    EXPECT_FALSE(view->m_TouchToContinueMessage->ActiveSelf());
    pointer->Tap(kDark);
    EXPECT_EQ(view->currentIndex(), 0) << "a tap before the second is up does nothing";
    StepSeconds(1.f);
    EXPECT_TRUE(view->m_TouchToContinueMessage->ActiveSelf());
    pointer->Tap(kDark);
    EXPECT_EQ(view->currentIndex(), 1);

    // The battle start: the hole over it, taps on the dark no longer move on.
    StageSelectController* stages = Scene().FindObjectOfType<StageSelectController>(true);
    engine::Button* start = stages->m_StartBattleButton.Get();
    StepSeconds(1.5f);
    glm::vec2 at = Centre(start->Owner());
    glm::vec2 hole = Centre(view->m_UnmaskArea->Owner());
    EXPECT_NEAR(hole.x, at.x, 1.f);
    EXPECT_NEAR(hole.y, at.y, 1.f);
    EXPECT_TRUE(view->GetComponent<Tutorial4StartBattle>()->m_TouchGuideInstance.Get());
    pointer->Tap(kDark);
    EXPECT_EQ(view->currentIndex(), 1);
    EXPECT_TRUE(view->Owner().ActiveSelf());
    // A press in the hole reaches the start, which puts the overlay away.
    pointer->Tap(at);
    EXPECT_FALSE(view->Owner().ActiveSelf());
    EXPECT_EQ(MainEvents(), (std::vector<std::string>{"tutorial_main_3", "tutorial_main_4"}));

    // Second visit: equipment and cards, the reward in the third of them.
    const int gold = UserInfoDatabase::Instance().GetGold();
    const int points = UserInfoDatabase::Instance().GetCardPoint();
    Record("UPDATE_GOLD");
    Record("UPDATE_CARDPOINT");
    Record("PLAY_GOLD_GETTER_ANIMATION");
    Record("PLAY_CARDPOINT_GETTER_ANIMATION");
    view = Visit();
    ASSERT_TRUE(view && view->Owner().ActiveSelf());
    EXPECT_EQ(Part(), 2);
    EXPECT_EQ(view->currentIndex(), 2);
    for (int step = 3; step <= 6; ++step) {
        StepSeconds(1.1f);
        pointer->Tap(kDark);
        EXPECT_EQ(view->currentIndex(), step);
    }
    EXPECT_EQ(UserInfoDatabase::Instance().GetGold(), gold + 10000);
    EXPECT_EQ(UserInfoDatabase::Instance().GetCardPoint(), points + 3);
    EXPECT_EQ(Count("UPDATE_GOLD"), 0);
    EXPECT_EQ(Count("UPDATE_CARDPOINT"), 0);
    EXPECT_EQ(Count("PLAY_GOLD_GETTER_ANIMATION"), 1);
    EXPECT_EQ(Count("PLAY_CARDPOINT_GETTER_ANIMATION"), 1);
    EXPECT_TRUE(TutorialEnded());
    StepSeconds(1.1f);
    pointer->Tap(kDark);
    EXPECT_FALSE(view->Owner().ActiveSelf()) << "a tap past the last step hides the view";

    // Third visit: nothing more, nothing granted.
    view = Visit();
    EXPECT_FALSE(view->Owner().ActiveSelf());
    EXPECT_EQ(UserInfoDatabase::Instance().GetGold(), gold + 10000);
    EXPECT_EQ(Count("PLAY_GOLD_GETTER_ANIMATION"), 1);
}

// A touch step shows its tap line under the message, so the message itself must not ask for
// the tap too: in every language, no touch step's text carries the start of the tap line.
TEST_F(LobbyTutorialTest, NoTouchStepRepeatsTheTapLineInAnyLanguage) {
    for (const char* language : {"KOREAN", "ENGLISH", "JAPAN", "GERMANY", "FRANCE", "RUSSIA"}) {
        SCOPED_TRACE(language);
        Forget();
        engine::Settings::SetString("LANGUAGE", language);
        engine::Settings::DeleteKey(LobbyTutorial::kPartKey);
        TutorialView* view = Visit();
        ASSERT_TRUE(view);
        LocalizationManager& texts = LocalizationManager::Instance();
        // The tap line's first word, cut to five letters so that an inflected form is caught too.
        std::string line = texts.LocalizedText("UI_COMMON_TOUCH_TO_CONTINUE");
        std::string stem;
        for (size_t i = 0, letters = 0; i < line.size() && line[i] != ' ' && line[i] != ','; ++i) {
            bool lead = (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;  // a letter's first byte
            if (lead && ++letters > 5) break;
            stem += line[i];
        }
        ASSERT_FALSE(stem.empty());
        int steps = 0;
        for (auto& ref : view->m_Tutorials) {
            auto* step = dynamic_cast<TouchMessageStep*>(ref.Get());
            if (!step) continue;
            ++steps;
            EXPECT_EQ(texts.LocalizedText(step->m_DescriptionKey).find(stem), std::string::npos)
                << step->m_DescriptionKey << " repeats \"" << stem << "\"";
        }
        EXPECT_EQ(steps, 6);
    }
}

// The overlay drawn offscreen: the greeting with its tap line, and the pointer at Start battle.
class LobbyTutorialScreenshotTest : public testing_support::OffscreenShots<LobbyTutorialTest> {
protected:
    void Shoot(const std::string& file) {
        ASSERT_TRUE(ShootNext(file)) << file;
        EXPECT_EQ(renderer->MissingPictures(), 0) << file;
    }
    // The greeting with its tap line, shot in `language`.
    TutorialView* Greeting(const char* language) {
        Forget();
        engine::Settings::SetString("LANGUAGE", language);
        engine::Settings::DeleteKey(LobbyTutorial::kPartKey);
        TutorialView* view = Visit();
        if (!view || !view->Owner().ActiveSelf()) return nullptr;
        StepSeconds(1.1f);
        EXPECT_TRUE(view->m_TouchToContinueMessage->ActiveInHierarchy());
        Shoot("lobby_tutorial_welcome_" + engine::ToLowerAscii(language) + ".png");
        return view;
    }
};

TEST_F(LobbyTutorialScreenshotTest, GreetingAndThePointerAtStartBattle) {
    TutorialView* view = Greeting("ENGLISH");
    ASSERT_TRUE(view);
    StepSeconds(1.1f);
    pointer->Tap(kDark);
    StepSeconds(0.6f);
    ASSERT_EQ(view->currentIndex(), 1);
    Shoot("lobby_tutorial_start_battle.png");
}

// The scripts that run widest and tallest.
TEST_F(LobbyTutorialScreenshotTest, GreetingInKoreanAndRussian) {
    for (const char* language : {"KOREAN", "RUSSIA"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(Greeting(language));
    }
}

}  // namespace
