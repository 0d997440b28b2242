#pragma once
// A throwaway assets folder with six small text tables (each naming its own language under
// "WHICH") and control of the locale variables, for tests of the localization service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Assets.h"
#include "engine/platform/Settings.h"
#include "foundation/LocalizationManager.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"

namespace localization_test {

// The locale variables unset while it lives; Set leaves only LANG.
class LocaleEnv {
public:
    LocaleEnv() { Clear(); }
    void Set(const char* lang) {
        Clear();
        m_Env.Set("LANG", lang);
    }

private:
    void Clear() {
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) m_Env.Set(var, nullptr);
    }
    testing_support::ScopedEnv m_Env;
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
