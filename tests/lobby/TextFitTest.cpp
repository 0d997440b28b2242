// Every text a player reads fits its box, in each of the six languages: the lobby's tabs and
// popups and the battle's HUD, popups, stage hints and tutorial captions are drawn offscreen, and every drawn label's laid-out
// size is held against its rectangle. A label showing a text key instead of its text counts
// too, and so does a word left in English in a language of another script. Each offender is named as screen / object / language / key, so a long German or Russian
// line can be found in its table at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/InGameScene.h"
#include "battle/PauseView.h"
#include "battle/GameManager.h"
#include "battle/cards/CardSelectionViewController.h"
#include "battle/hud/LevelUpStatView.h"
#include "battle/hud/LevelUpView.h"
#include "battle/hud/ResultPopupView.h"
#include "battle/tutorial/TutorialOverlayView.h"
#include "battle/tutorial/TutorialText.h"
#include "engine/platform/Assets.h"
#include "engine/render/CanvasRenderer.h"
#include "foundation/LocalizedText.h"
#include "lobby/LobbyController.h"
#include "lobby/StageSelectController.h"
#include "lobby/equipment/EquipPopupView.h"
#include "lobby/missions/MissionPopupView.h"
#include "lobby/shop/ShopLootBoxController.h"
#include "lobby/shop/ShopLootBoxResultView.h"
#include "tests/lobby/LobbyFixture.h"
#include "tests/support/OffscreenCanvas.h"

namespace {

using lobby_testing::LobbyTest;

struct Language {
    const char* setting;  // as stored under "LANGUAGE"
    const char* table;    // assets/Localization/<table>.json
};
void PrintTo(const Language& l, std::ostream* os) { *os << l.setting; }

// Room a label may take past its box before it reads as spilling out: glyphs sit inside their
// line's height, so a hair over is invisible.
constexpr float kSlack = 2.f;  // canvas units
constexpr float kReadablePixels = 8.f;

class TextFitTest : public LobbyTest, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        std::string error;
        renderer = testing_support::OpenOffscreenCanvas(*engine, graphics, error);
        if (!renderer) GTEST_SKIP() << "no offscreen renderer: " << error;
        renderer->KeepTextFits(true);
        LoadTables();
    }
    void TearDown() override {
        if (engine) {
            engine->renderEnabled = true;
            engine->SetGraphics(nullptr);
        }
        ClearInGameStageTest();
        LobbyTest::TearDown();
    }

    // Every key of the English table, and the keys of the tested language by their text.
    void LoadTables() {
        auto read = [](const std::string& table) {
            std::ifstream in(engine::Assets::Path("Localization/" + table + ".json"));
            nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
            return j.is_object() ? j : nlohmann::json::object();
        };
        const nlohmann::json english = read("localization_en"), shown = read(GetParam().table);
        for (auto& [key, text] : english.items()) keys.emplace(key, true);
        for (auto& [key, text] : shown.items())
            if (text.is_string()) keyOfText.emplace(text.get<std::string>(), key);
        ASSERT_FALSE(keys.empty());
        ASSERT_FALSE(keyOfText.empty());
    }
    std::string KeyOf(const engine::CanvasRenderer::TextFit& fit) const {
        if (auto* l = dynamic_cast<const LocalizedText*>(fit.text); l && !l->LocalizationKey().empty())
            return l->LocalizationKey();
        if (auto* l = dynamic_cast<const LocalizedRichText*>(fit.text); l && !l->LocalizationKey().empty())
            return l->LocalizationKey();
        auto it = keyOfText.find(fit.shown);
        return it != keyOfText.end() ? it->second : "(no key: made by code)";
    }

    // Words every language shows as they are: the game's name and the level-up's stat marks.
    static bool Untranslated(const std::string& text) {
        const auto& stats = LevelUpStatText::Labels();
        return text == "Stagewalker" || std::find(stats.begin(), stats.end(), text) != stats.end();
    }

    // Runs the game for a while without drawing (the software renderer is slow under the
    // sanitizers), then draws one frame and checks every text on it.
    void Wait(float seconds) {
        engine->renderEnabled = false;
        StepSeconds(seconds, 0.1f);
        engine->renderEnabled = true;
    }
    void Check(const std::string& screen) {
        const char* keep = std::getenv("STAGEWALKER_SCREENSHOT_DIR");
        std::string file = screen + "_" + GetParam().setting + ".png";
        for (char& c : file) c = c == ' ' ? '_' : c;
        if (keep) engine->afterRender = [&] { graphics.SaveScreenshot(std::string(keep) + "/" + file); };
        Step();
        engine->afterRender = nullptr;
        ++screens;
        static const std::regex kKeyLike("[A-Z][A-Z0-9]*(_[A-Z0-9]+)+");
        // In a language of another script a word of Latin letters only was never translated.
        static const std::regex kLatinWords("[A-Za-z][A-Za-z ]{2,}");
        const std::string language = GetParam().setting;
        const bool otherScript = language == "KOREAN" || language == "JAPAN" || language == "RUSSIA";
        for (const auto& fit : renderer->TextFits()) {
            // A label scaled down to a few pixels (a number popping in or out) is not read; the
            // smallest glyphs drawn then are larger than its box.
            if (float(fit.text->fontSize()) * fit.pixelsPerUnit < kReadablePixels) continue;
            const std::string plain = engine::StripRichText(fit.shown);
            std::ostringstream why;
            if (keys.count(plain) || std::regex_match(plain, kKeyLike)) why << "shows the key \"" << plain << "\"";
            else if (otherScript && !keyOfText.count(fit.shown) && !Untranslated(plain) &&
                     std::regex_match(plain, kLatinWords))
                why << "is not translated";
            else if (fit.width > fit.boxWidth + kSlack)
                why << fit.width << " wide in a box of " << fit.boxWidth;
            else if (fit.height > fit.boxHeight + kSlack)
                why << fit.height << " high (" << fit.lines << " lines) in a box of " << fit.boxHeight;
            else
                continue;
            offenders.push_back(screen + " / " + fit.path + " / " + language + " / " + KeyOf(fit) + ": " + why.str() +
                                " \"" + plain.substr(0, 60) + "\"");
        }
    }

    void Lobby() {
        OpenLobby();
        Wait(0.8f);
        auto* lobby = Scene().FindObjectOfType<LobbyController>();
        ASSERT_NE(lobby, nullptr);
        Check("lobby battle tab");
        auto* stages = Scene().FindObjectOfType<StageSelectController>(true);
        ASSERT_NE(stages, nullptr);
        stages->NextStage();
        Wait(0.3f);
        Check("lobby stage still to come");
        stages->PrevStage();
        stages->m_HeartPopupView->Show(true);
        Wait(0.5f);
        Check("lobby hearts popup");
        stages->m_HeartPopupView->Show(false);
        Wait(0.5f);

        auto* missions = Scene().FindObjectOfType<MissionButton>();
        ASSERT_NE(missions, nullptr);
        missions->ShowMissionView();
        Wait(0.5f);
        Check("lobby missions");
        auto* popup = dynamic_cast<MissionPopupView*>(missions->m_MissionPopupView.Get());
        ASSERT_NE(popup, nullptr);
        popup->ShowAchievement();
        Wait(0.2f);
        Check("lobby achievements");
        popup->Show(false);
        Wait(0.5f);

        for (const char* tab : {"SETTING", "CARD", "EQUIP"}) {
            lobby->ShowView(tab);
            Wait(0.3f);
            Check(std::string("lobby ") + engine::ToLowerAscii(tab) + " tab");
        }
        auto* equip = dynamic_cast<EquipPopupView*>(lobby->m_EquipPopupView.Get());
        ASSERT_NE(equip, nullptr);
        for (const char* kind : {"weapon", "warrior"}) {
            equip->ShowWithType(kind);
            Wait(0.5f);
            Check(std::string("lobby equipment popup ") + kind);
            equip->Close();
            Wait(0.5f);
        }

        lobby->ShowView("SHOP");
        Wait(0.3f);
        Check("lobby shop tab");
        auto* boxes = Scene().FindObjectOfType<Shop::ShopLootBoxController>(true);
        auto* result = Scene().FindObjectOfType<ShopLootBoxResultView>(true);
        ASSERT_TRUE(boxes && result);
        UserInfoDatabase& account = UserInfoDatabase::Instance();
        account.AddRuby(300 - account.GetRuby());
        ASSERT_TRUE(boxes->ConfirmGemOpen(Shop::BoxType::SILVER));
        Wait(4.3f);
        Check("lobby box single item");
        result->SkipShowingResults();
        Wait(1.f);
        Check("lobby box result");
        result->Close();
        Wait(0.6f);
    }

    void Battle() {
        SetInGameStageTest(1, 1, false);
        engine->Scenes().LoadScene("2.InGame");
        Wait(2.5f);
        ASSERT_EQ(engine->Scenes().ActiveSceneName(), "2.InGame");
        Check("battle start");
        auto* choice = Scene().FindObjectOfType<CardSelectionViewController>(true);
        ASSERT_NE(choice, nullptr);
        if (choice->IsShowing()) choice->HideAll();
        choice->Show();
        Wait(1.f);
        Check("battle card choice");
        choice->HideAll();
        Wait(0.5f);
        Check("battle in play");

        auto* game = Scene().FindObjectOfType<GameManager>(true);
        ASSERT_NE(game, nullptr);
        game->m_PauseView->Show(true);
        Wait(0.3f);
        Check("battle pause");
        game->m_PauseView->Show(false);
        Wait(0.3f);

        auto* level = Scene().FindObjectOfType<LevelUpView>(true);
        if (level) {
            level->ShowWithLevel(2, 1);
            Wait(3.5f);
            Check("battle level up");
            level->Close();
            Wait(0.5f);
        }

        // The stage hints of major stage 1, each in its box over the control it names.
        auto* hints = Scene().FindObjectOfType<TutorialOverlayView>(true);
        ASSERT_NE(hints, nullptr);
        for (const std::string& key : hints->m_TutorialKeys) {
            hints->ShowTutorial(key);
            Wait(0.2f);
            Check("battle hint " + key);
            hints->Reset();
        }
        // The tutorial stage's captions, in this scene's caption over the field.
        auto* caption = Scene().FindObjectOfType<TutorialText>(true);
        ASSERT_NE(caption, nullptr);
        const bool captionShown = caption->Owner().ActiveSelf();
        caption->Owner().SetActive(true);
        for (const char* key : {"TUTORIAL_STAGE_01", "TUTORIAL_STAGE_02", "TUTORIAL_STAGE_03", "TUTORIAL_STAGE_04",
                                "TUTORIAL_STAGE_05", "TUTORIAL_STAGE_06", "TUTORIAL_STAGE_07", "TUTORIAL_STAGE_08",
                                "TUTORIAL_STAGE_DODGE", "TUTORIAL_PRESS_DODGE"}) {
            caption->text(LocalizationManager::Instance().LocalizedText(key));
            Wait(0.1f);
            if (caption->Owner().ActiveInHierarchy()) Check(std::string("battle caption ") + key);
        }
        caption->text("");
        caption->Owner().SetActive(captionShown);

        auto* run = Scene().FindObjectOfType<ResultPopupView>(true);
        ASSERT_NE(run, nullptr);
        EventManager::Instance().Broadcast("PLAYER_DEAD");
        Wait(4.2f);
        Check("battle revive offer");
        run->ShowFail(false);
        Wait(3.f);
        Check("battle failure result");
        run->ShowComplete();
        Wait(3.f);
        Check("battle clear result");
    }

    engine::Graphics graphics;
    engine::CanvasRenderer* renderer = nullptr;
    std::map<std::string, bool> keys;
    std::map<std::string, std::string> keyOfText;
    std::vector<std::string> offenders;
    int screens = 0;
};

TEST_P(TextFitTest, EveryLobbyAndBattleTextFitsItsBox) {
    Forget();
    engine::Settings::SetString("LANGUAGE", GetParam().setting);
    engine::Settings::SetInt("CLEAR_TUTORIAL", 1);
    Lobby();
    Battle();
    EXPECT_GE(screens, 30);
    // A label asked for a key the table lacks stays empty (and so is never drawn): the log tells.
    for (const engine::LogLine& line : log->lines)
        if (line.level == engine::LogLevel::Error &&
            (line.text.find("문자열 값 없음") != std::string::npos || line.text.find("키 값이") != std::string::npos))
            offenders.push_back("missing text key / " + std::string(GetParam().setting) + ": " + line.text);
    std::string all;
    for (const std::string& o : offenders) all += "\n  " + o;
    EXPECT_TRUE(offenders.empty()) << offenders.size() << " texts do not fit:" << all;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest,
                         testing::Values(Language{"ENGLISH", "localization_en"}, Language{"KOREAN", "localization_kr"},
                                         Language{"JAPAN", "localization_jp"}, Language{"GERMANY", "localization_de"},
                                         Language{"FRANCE", "localization_fr"}, Language{"RUSSIA", "localization_ru"}),
                         [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.setting); });

}  // namespace
