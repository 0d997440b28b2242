#pragma once
// A throwaway assets folder with six small text tables (each naming its own language under
// "WHICH") and control of the locale variables, for tests of the localization service.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Assets.h"
#include "engine/platform/Settings.h"
#include "foundation/LocalizationManager.h"
#include "tests/support/TestSupport.h"

namespace localization_test {

class LocaleEnv {
public:
    LocaleEnv() {
        for (const char* var : kVars) {
            const char* v = std::getenv(var);
            m_Saved.emplace_back(var, v ? std::optional<std::string>(v) : std::nullopt);
            ::unsetenv(var);
        }
    }
    ~LocaleEnv() {
        for (auto& [var, value] : m_Saved) {
            if (value) ::setenv(var, value->c_str(), 1);
            else ::unsetenv(var);
        }
    }
    void Set(const char* lang) {
        for (const char* var : kVars) ::unsetenv(var);
        ::setenv("LANG", lang, 1);
    }

private:
    static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<const char*, std::optional<std::string>>> m_Saved;
};

class LocalizationManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_OldRoot = engine::Assets::Root();
        m_Root = dir->File("assets");
        std::filesystem::create_directories(m_Root + "/Localization");
        engine::Assets::SetRoot(m_Root);
        // Each table names its own language, so a test sees which one was loaded.
        for (const char* t : {"kr", "en", "jp", "de", "fr", "ru"})
            WriteTable(std::string("localization_") + t,
                       std::string(R"({"WHICH": ")") + t +
                           R"(", "GREETING": "{0} meets {1}", "COUNT": 7, "FLAG": true})");
        LocalizationManager::ResetForTests();
    }
    void TearDown() override {
        LocalizationManager::ResetForTests();
        engine::Assets::SetRoot(m_OldRoot);
        EngineTest::TearDown();
    }
    void WriteTable(const std::string& name, const std::string& json) {
        std::ofstream(m_Root + "/Localization/" + name + ".json") << json;
    }
    std::string Loaded() { return LocalizationManager::Instance().LocalizedText("WHICH"); }

    LocaleEnv env;
    std::string m_OldRoot, m_Root;
};

}  // namespace localization_test
