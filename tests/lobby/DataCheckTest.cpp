// The data check over the shipped scene and template values: every file is a JSON object in
// the tree format, every scene file names a scene the game registers, and every value in it
// finds its object and field once that scene is built.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "battle/RowTemplates.h"
#include "engine/StandardSystems.h"
#include "engine/assets/SceneValues.h"
#include "engine/assets/TemplateReferences.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/db/Column.h"
#include "engine/db/Table.h"
#include "engine/db/TableDatabase.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Settings.h"
#include "foundation/LocalizationManager.h"
#include "foundation/StaticParams.h"
#include "lobby/GameScenes.h"
#include "playerdata/Database.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<std::filesystem::path> JsonFiles(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(engine::Assets::Path(folder), ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A FieldJson tree: object path -> component type -> field -> value.
std::string TreeFault(const nlohmann::json& tree) {
    if (!tree.is_object()) return "not a JSON object";
    for (auto& [path, components] : tree.items()) {
        if (!components.is_object()) return "'" + path + "' does not hold components";
        for (auto& [type, fields] : components.items())
            if (!fields.is_object()) return "'" + path + "' " + type + " does not hold fields";
    }
    return {};
}

class DataCheckTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StaticParams::ClearForTests();
        Database::ResetLoadStateForTests();
        engine::Settings::SetString("LANGUAGE", "English");
        LocalizationManager::ResetForTests();
        engine::AddStandardSystems(*engine);
        RegisterGameScenes(*engine);
    }
    void TearDown() override {
        EngineTest::TearDown();
        StaticParams::ClearForTests();
    }
};

TEST_F(DataCheckTest, EverySceneFileIsWellFormedAndEveryValueFindsItsField) {
    auto files = JsonFiles("scenes");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::string scene = file.stem().string();
        SCOPED_TRACE(scene);
        auto text = engine::Assets::LoadText("scenes/" + file.filename().string());
        ASSERT_TRUE(text);
        auto values = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_FALSE(values.is_discarded()) << "not JSON";
        EXPECT_EQ(TreeFault(values), "");
        ASSERT_TRUE(engine->Scenes().Has(scene)) << "no scene of that name";
        log->Clear();
        engine->Scenes().LoadScene(scene);
        Step();
        ASSERT_EQ(engine->Scenes().ActiveSceneName(), scene);
        EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "FieldJson")) << "a value found no field";
        EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "SceneValues")) << "a path found no object";
        // Every value was written: applying the file again writes as many fields as it holds.
        size_t fields = 0;
        for (auto& [path, components] : values.items())
            for (auto& [type, f] : components.items()) fields += f.size();
        EXPECT_EQ(engine::ApplySceneValues(*engine->Scenes().ActiveScene(), values), static_cast<int>(fields));
    }
}

TEST_F(DataCheckTest, EveryTemplateFileIsWellFormed) {
    for (const auto& file : JsonFiles("templates")) {
        SCOPED_TRACE(file.filename().string());
        auto text = engine::Assets::LoadText("templates/" + file.filename().string());
        ASSERT_TRUE(text);
        auto values = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_FALSE(values.is_discarded()) << "not JSON";
        EXPECT_EQ(TreeFault(values), "");
    }
}

// Every template a row of the shipped database names is one the game registers.
TEST_F(DataCheckTest, EveryTemplateARowNamesIsRegistered) {
    engine::TableDatabase::SetInstance(engine::TableDatabase::LoadAsset());
    RegisterRowTemplates();
    size_t checked = 0;
    auto missing = engine::UnresolvedTemplateReferences(engine::TableDatabase::Instance(),
                                                        engine::TemplateRegistry::Instance(), &checked);
    EXPECT_GT(checked, 50u);
    EXPECT_TRUE(missing.empty()) << missing.size() << " unresolved, the first: " << missing.front();
    engine::TableDatabase::ResetInstance();
}

// A row naming a template nobody registers is reported with its table, column and row; a row
// naming none passes.
TEST_F(DataCheckTest, ABrokenTemplateReferenceIsReported) {
    engine::TableDatabase::SetInstance(engine::TableDatabase::LoadAsset());
    RegisterRowTemplates();
    auto& db = engine::TableDatabase::Instance();
    engine::DbTable* weapons = db.TableByName("WeaponTemplate");
    ASSERT_NE(weapons, nullptr);
    engine::TemplateColumn* prefab = nullptr;
    for (size_t c = 0; c < weapons->ColumnCount(); ++c)
        if (weapons->ColumnAt(c).Name() == "prefab") prefab = static_cast<engine::TemplateColumn*>(&weapons->ColumnAt(c));
    ASSERT_NE(prefab, nullptr);
    ASSERT_GE(weapons->Count(), 2);
    prefab->Set(0, engine::TemplateRef{"NoSuchModel"});
    prefab->Set(1, engine::TemplateRef{});
    auto missing = engine::UnresolvedTemplateReferences(db, engine::TemplateRegistry::Instance());
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0], "WeaponTemplate.prefab of " + weapons->RowAt(0)->Name() + ": NoSuchModel");
    engine::TableDatabase::ResetInstance();
}

}  // namespace
