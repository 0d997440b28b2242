#pragma once
// The text check shared by the tests that draw the game's screens in each of the six
// languages: every drawn label's laid-out size is held against its rectangle, a label showing a
// text key instead of its text counts too, and so does a word left in English in a language of
// another script. Each offender is named as screen / object / language / key, so a long German
// or Russian line can be found in its table at once.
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
#include "battle/hud/LevelUpStatView.h"
#include "engine/platform/Assets.h"
#include "engine/render/CanvasRenderer.h"
#include "foundation/LocalizedText.h"
#include "tests/lobby/LobbyFixture.h"
#include "tests/support/OffscreenCanvas.h"

namespace text_fit {

struct Language {
    const char* setting;  // as stored under "LANGUAGE"
    const char* table;    // assets/Localization/<table>.json
};
inline void PrintTo(const Language& l, std::ostream* os) { *os << l.setting; }

inline auto AllLanguages() {
    return testing::Values(Language{"ENGLISH", "localization_en"}, Language{"KOREAN", "localization_kr"},
                           Language{"JAPAN", "localization_jp"}, Language{"GERMANY", "localization_de"},
                           Language{"FRANCE", "localization_fr"}, Language{"RUSSIA", "localization_ru"});
}
inline std::string LanguageName(const testing::TestParamInfo<Language>& info) { return info.param.setting; }

// Room a label may take past its box before it reads as spilling out: glyphs sit inside their
// line's height, so a hair over is invisible.
constexpr float kSlack = 2.f;  // canvas units
constexpr float kReadablePixels = 8.f;

class TextFitFixture : public lobby_testing::LobbyTest, public testing::WithParamInterface<Language> {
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
            engine->afterRender = nullptr;
            engine->SetGraphics(nullptr);
        }
        ClearInGameStageTest();
        LobbyTest::TearDown();
    }

    // A fresh player who has seen the tutorial stage, in the tested language.
    void StartInLanguage() {
        Forget();
        engine::Settings::SetString("LANGUAGE", GetParam().setting);
        engine::Settings::SetInt("CLEAR_TUTORIAL", 1);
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
        for (char& c : file) c = c == ' ' || c == '/' ? '_' : c;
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

    // At the end of a test: at least `atLeast` screens drawn, no key missing from the table and
    // no offender.
    void ExpectAllFit(int atLeast) {
        EXPECT_GE(screens, atLeast);
        // A label asked for a key the table lacks stays empty (and so is never drawn): the log tells.
        for (const engine::LogLine& line : log->lines)
            if (line.level == engine::LogLevel::Error &&
                (line.text.find("문자열 값 없음") != std::string::npos || line.text.find("키 값이") != std::string::npos))
                offenders.push_back("missing text key / " + std::string(GetParam().setting) + ": " + line.text);
        std::string all;
        for (const std::string& o : offenders) all += "\n  " + o;
        EXPECT_TRUE(offenders.empty()) << offenders.size() << " texts do not fit:" << all;
    }

    engine::Graphics graphics;
    engine::CanvasRenderer* renderer = nullptr;
    std::map<std::string, bool> keys;
    std::map<std::string, std::string> keyOfText;
    std::vector<std::string> offenders;
    int screens = 0;
};

}  // namespace text_fit
