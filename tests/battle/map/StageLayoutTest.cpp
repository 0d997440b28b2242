/*
 * A stage layout is written from scene objects to JSON and read back into a scene. StageGenerator
 * gathers tagged props, bounds, the start and the enemy markers into one file in the data folder.
 * StageLoader reads layouts from the Stage folder of the assets, clears the layout that stands in
 * the scene, builds the new one and asks an actor generator for enemies by name. Since the two
 * folders differ, the tests carry the text across through an assets overlay. Bad file names and
 * ill-made layouts are covered on both sides.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "battle/map/StageGenerator.h"
#include "battle/map/StageLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectQueries.h"
#include "engine/platform/Files.h"
#include "playerdata/StageUnitDatabase.h"
#include "tests/support/AssetsOverlay.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::SceneObject;
using nlohmann::json;

// Records what the layout reader asks the enemy creator for.
class RecordingGenerator : public Kelvane::IActorGenerator {
public:
    std::vector<std::pair<std::string, glm::vec3>> named;
    // Must be set before a load, because InstantiateNamed creates its objects in this scene.
    engine::Scene* scene = nullptr;
    // The layout reader asks for enemies by name, so this form has nothing to make or record.
    SceneObject* Instantiate(Kelvane::MapCell::EType, const glm::vec3&, const glm::quat&) override { return nullptr; }
    // Unlike a bare recorder this returns a real object, made outside the enemy root. The
    // round-trip test later finds it among the root's children, so placing it there is the
    // loader's part.
    SceneObject* InstantiateNamed(const std::string& key, const glm::vec3& position) override {
        named.emplace_back(key, position);
        SceneObject& made = scene->CreateObject("enemy " + key);
        made.GetTransform().SetPosition(position);
        return &made;
    }
};

class StageLayoutTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The database is a singleton, so a preparation left over from an earlier test would make
        // the later IsPrepared check pass without the loader's work.
        StageUnitDatabase::Instance().ForgetPreparationForTests();
    }
    // A stage info with its bounds, start and marker root (holding an "Enemies" child).
    Kelvane::StageInfo& MakeStageInfo() {
        SceneObject& root = Scene().CreateObject("StageInfo");
        auto* info = root.AddComponent<Kelvane::StageInfo>();
        // Each reference is paired with the name of the child it will point to, so the six objects
        // are made and linked in one loop.
        for (auto [name, ref] : {std::pair{"Top", &info->Top}, std::pair{"Bottom", &info->Bottom},
                                 std::pair{"Left", &info->Left}, std::pair{"Right", &info->Right},
                                 std::pair{"Start", &info->StartPosition}, std::pair{"Markers", &info->EnemyPositionRoot}})
            ref->Reset(&root.CreateChild(name));
        // This child shares the marker root with the real markers. The writer has to skip it, and
        // the reader has to leave it in place when it clears old markers.
        info->EnemyPositionRoot->CreateChild("Enemies");
        return *info;
    }
    // Scale defaults to one and not to an empty vector, which would shrink the prop to nothing.
    SceneObject& Tagged(const char* tag, glm::vec3 at, glm::vec3 euler = {}, glm::vec3 scale = glm::vec3(1)) {
        SceneObject& o = Scene().CreateObject(std::string(tag) + " prop");
        o.SetTag(tag);
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetEulerAngles(euler);
        o.GetTransform().SetLocalScale(scale);
        return o;
    }
    // The scene as a hand-made layout: two rocks, a wall, a gate, bounds, start and two markers.
    Kelvane::StageGenerator& MakeLayout() {
        // The turned rock comes first, and the tests expect it at index 0 of the file and again in
        // the rebuilt scene. The positions, angle and scale differ from the defaults, so a value
        // that was lost on the way shows up.
        Tagged("Rock", {1, 0, 2}, {0, 45, 0});
        Tagged("Rock", {-3, 0, 5});
        Tagged("Wall", {0, 0, 9}, {}, {4, 1, 1});
        Tagged("Gate", {0, 0, 14});
        Kelvane::StageInfo& info = MakeStageInfo();
        info.Top->GetTransform().SetPosition({0, 0, 15});
        info.Left->GetTransform().SetPosition({-5.5f, 0, 7});
        info.StartPosition->GetTransform().SetPosition({0, 0, 1});
        info.EnemyPositionRoot->CreateChild("Warrior").GetTransform().SetPosition({2, 0, 8});
        info.EnemyPositionRoot->CreateChild("Archer").GetTransform().SetPosition({-2, 0, 11});
        auto* generator = Scene().CreateObject("StageGenerator").AddComponent<Kelvane::StageGenerator>();
        generator->m_StageInfo.Reset(&info);
        return *generator;
    }
    int CountTagged(const char* tag) { return static_cast<int>(engine::FindObjectsWithTag(Scene(), tag).size()); }
};

// Each section of the file is spot-checked with a value that MakeLayout set, such as the second
// marker's z of 11 or the wall's x scale of 4.
TEST_F(StageLayoutTest, TheWriterSavesTheTaggedPropsBoundsStartAndMarkers) {
    Kelvane::StageGenerator& generator = MakeLayout();
    generator.m_Filename = "1-3";
    ASSERT_TRUE(generator.SaveEnvData());
    const std::string path = engine::Files::DataPath("1-3.json");
    EXPECT_TRUE(log->Contains("Save success! path : " + path));
    auto text = engine::Files::ReadText(path);
    ASSERT_TRUE(text);
    json layout = json::parse(*text);
    EXPECT_EQ(layout["Terrain"].size(), 0u);
    EXPECT_EQ(layout["Tree"].size(), 0u);
    ASSERT_EQ(layout["Rock"].size(), 2u);
    EXPECT_EQ(layout["Wall"].size(), 1u);
    EXPECT_EQ(layout["Gate"].size(), 1u);
    EXPECT_FLOAT_EQ(layout["Rock"][0]["Position"]["z"].get<float>(), 2.f);
    EXPECT_NEAR(layout["Rock"][0]["Rotation"]["y"].get<float>(), 45.f, 1e-3);
    EXPECT_FLOAT_EQ(layout["Wall"][0]["Scale"]["x"].get<float>(), 4.f);
    EXPECT_FLOAT_EQ(layout["Bounds"]["Top"]["Position"]["z"].get<float>(), 15.f);
    EXPECT_FLOAT_EQ(layout["Bounds"]["Left"]["Position"]["x"].get<float>(), -5.5f);
    EXPECT_FLOAT_EQ(layout["UnitPosition"]["StartPosition"]["z"].get<float>(), 1.f);
    const json& enemies = layout["UnitPosition"]["EnemyPositions"];
    // The marker root has three children here, but the file must list the two named Warrior and
    // Archer.
    ASSERT_EQ(enemies.size(), 2u) << "the enemies' own child is no marker";
    EXPECT_EQ(enemies[0]["Name"], "Warrior");
    EXPECT_FLOAT_EQ(enemies[1]["Position"]["z"].get<float>(), 11.f);
}

TEST_F(StageLayoutTest, ANameThatIsNoPlainFileNameWritesNothing) {
    Kelvane::StageGenerator& generator = MakeLayout();
    // The refused names are an empty one, paths that leave or enter a folder, a space, a dot, a
    // tilde and bytes outside ASCII. The accepted ones further down use letters, digits, hyphens
    // and underscores.
    for (const char* name : {"", "../1-3", "maps/1-3", "1 3", "1-3.json", "~", "\xed\x95\x9c"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so an error logged for the previous one cannot satisfy the check.
        log->Clear();
        generator.m_Filename = name;
        EXPECT_FALSE(generator.SaveEnvData());
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "StageGenerator"));
        EXPECT_FALSE(log->Contains("Save success!"));
    }
    // These are the files a careless writer could have left, including a doubled extension and the
    // bare ".json" of an empty name. The check has to come before the accepted names are saved,
    // because "1-3" really does create 1-3.json.
    for (const char* path : {"1-3.json", "1-3.json.json", "../1-3.json", "maps/1-3.json", "1 3.json", ".json"})
        EXPECT_FALSE(std::filesystem::exists(engine::Files::DataPath(path))) << path;
    for (const char* name : {"1-3", "Stage_02-b", "A9"}) {
        generator.m_Filename = name;
        EXPECT_TRUE(generator.SaveEnvData()) << name;
    }
}

TEST_F(StageLayoutTest, TheReaderRebuildsWhatTheWriterSaved) {
    Kelvane::StageGenerator& generator = MakeLayout();
    generator.m_Filename = "2-4";
    ASSERT_TRUE(generator.SaveEnvData());
    testing_support::AssetsOverlay assets(dir->File("overlay"));
    // The writer's output is placed where the reader looks, under the same stage name.
    assets.Write("Stage/2-4.json", generator.EnvDataText());

    // Another layout stands in the scene; the read replaces it.
    Tagged("Tree", {7, 0, 7});
    // A second stage info with unset bounds receives the load, so the values checked on it must
    // have come from the file and not from MakeLayout.
    Kelvane::StageInfo& info = MakeStageInfo();
    // The old marker and the old enemy below stand for what a previous load left, and both have to
    // be gone at the end.
    info.EnemyPositionRoot->CreateChild("Old marker");
    SceneObject& enemies = Scene().CreateObject("EnemyRoot");
    enemies.CreateChild("old enemy");
    auto* loader = Scene().CreateObject("StageLoader").AddComponent<Kelvane::StageLoader>();
    loader->m_StageInfo.Reset(&info);
    loader->m_EnemyRoot.Reset(&enemies);
    RecordingGenerator creator;
    creator.scene = &Scene();
    loader->enemyActorGenerator = &creator;
    // A template for rocks; the other tags get labelled boxes.
    SceneObject& rockTemplate = Scene().CreateObject("RockTemplate");
    rockTemplate.CreateChild("Model");
    // The list is read by position: the third entry serves the Rock tag, and the empty references
    // before it make the loader fall back to boxes.
    loader->m_Templates = {engine::Ref<SceneObject>(), engine::Ref<SceneObject>(), engine::Ref<SceneObject>(&rockTemplate)};
    Step();
    const int rocksBefore = CountTagged("Rock");  // the writer's own two

    ASSERT_TRUE(loader->Load("2-4"));
    EXPECT_TRUE(log->Contains("Load success! path : Stage/2-4"));
    EXPECT_TRUE(StageUnitDatabase::Instance().IsPrepared()) << "the major stage's enemies were prepared";
    // Tags are counted right after the load, without a step in between, so the old props must stop
    // being found at once and not at the end of the frame.
    EXPECT_EQ(CountTagged("Tree"), 0) << "the old layout is gone at once";
    EXPECT_EQ(CountTagged("Rock"), 2) << "the old rocks went, two new ones came (" << rocksBefore << " before)";
    EXPECT_EQ(CountTagged("Wall"), 1);
    EXPECT_EQ(CountTagged("Gate"), 1);
    std::vector<SceneObject*> rocks = engine::FindObjectsWithTag(Scene(), "Rock");
    ASSERT_EQ(rocks.size(), 2u);
    // The Model child exists on the template alone, so finding it proves that the rock was copied
    // from there and is not a box.
    EXPECT_NE(rocks[0]->Find("Model"), nullptr) << "made from the tag's template";
    EXPECT_NEAR(rocks[0]->GetTransform().Position().z, 2.f, 1e-5);
    EXPECT_NEAR(rocks[0]->GetTransform().EulerAngles().y, 45.f, 1e-3);
    EXPECT_NEAR(engine::FindObjectsWithTag(Scene(), "Wall")[0]->GetTransform().LocalScale().x, 4.f, 1e-5);
    EXPECT_NEAR(info.Top->GetTransform().Position().z, 15.f, 1e-5);
    EXPECT_NEAR(info.Left->GetTransform().Position().x, -5.5f, 1e-5);
    EXPECT_NEAR(info.StartPosition->GetTransform().Position().z, 1.f, 1e-5);
    ASSERT_EQ(info.EnemyPosition.size(), 2u);
    EXPECT_EQ(info.EnemyPosition[0].first, "Warrior");
    ASSERT_EQ(creator.named.size(), 2u);
    EXPECT_EQ(creator.named[1].first, "Archer");
    EXPECT_NEAR(creator.named[1].second.z, 11.f, 1e-5);
    // The child lists are compared after a frame, when the removed marker and enemy have left
    // their parents. The new entries follow in file order, and the kept "Enemies" child stays
    // first.
    Step();
    std::vector<std::string> markers, made;
    for (const auto& c : info.EnemyPositionRoot->Children()) markers.push_back(c->Name());
    for (const auto& c : enemies.Children()) made.push_back(c->Name());
    EXPECT_EQ(markers, (std::vector<std::string>{"Enemies", "Warrior", "Archer"}));
    EXPECT_EQ(made, (std::vector<std::string>{"enemy Warrior", "enemy Archer"}));

    // A second read replaces the first instead of adding to it.
    ASSERT_TRUE(loader->Load("2-4"));
    Step();
    EXPECT_EQ(CountTagged("Rock"), 2);
    EXPECT_EQ(enemies.Children().size(), 2u);
    // Three children are the kept "Enemies" child and the two markers. A reader that added to the
    // old layout would leave five.
    EXPECT_EQ(info.EnemyPositionRoot->Children().size(), 3u);
}

TEST_F(StageLayoutTest, TheReaderFindsTheSpareFileAndRefusesWhatItCannotRead) {
    testing_support::AssetsOverlay assets(dir->File("overlay"));
    // A single rock with just a position: a layout may lack rotation, scale, bounds and unit
    // positions and still load.
    const std::string layout = R"({"Rock": [{"Position": {"x": 1, "y": 0, "z": 1}}]})";
    // The plain 2-1 file is not written, so loading "2-1" has to fall back to the name with "-b".
    assets.Write("Stage/2-1-b.json", layout);
    // This file and the next one exist and are well formed, so their refusal can come from the
    // shape of the name alone.
    assets.Write("Stage/abc.json", layout);
    assets.Write("Stage/1-2-3-4.json", layout);
    assets.Write("Stage/3-1.json", R"({"Rock": [)");
    // Valid JSON with wrong types inside: a text for a position, a number in place of a prop, a
    // huge coordinate, an object and a number where sections belong, and an enemy whose name is a
    // number.
    assets.Write("Stage/3-2.json", R"({"Rock": [{"Position": "here"}, 7, {"Position": {"x": 1e30, "y": 0, "z": 0}}],
                                       "Gate": {"not": "a list"}, "Bounds": 3, "UnitPosition": {"EnemyPositions": [{"Name": 5}]}})");
    Tagged("Tree", {7, 0, 7});
    auto* loader = Scene().CreateObject("StageLoader").AddComponent<Kelvane::StageLoader>();
    loader->m_StageInfo.Reset(&MakeStageInfo());
    struct Case {
        const char* name;
        bool loads;
        const char* logged;
    } cases[] = {
        {"9-9", false, "9-9 이름에 해당하는 스테이지 파일이 없음"},
        {"abc", false, "name이 x-x 형식이 아님 : abc"},
        {"1-2-3-4", false, "name이 x-x 형식이 아님 : 1-2-3-4"},
        {"3-1", false, "StageLoader - Stage/3-1 is not a layout"},
        {"../scenes/2", false, "StageLoader - a layout name"},
        {"2-1", true, "Load success! path : Stage/2-1-b"},
        {"3-2", true, "Load success! path : Stage/3-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        EXPECT_EQ(loader->Load(c.name), c.loads);
        EXPECT_TRUE(log->Contains(c.logged));
        // A refused read leaves the scene as it was.
        EXPECT_EQ(CountTagged("Tree"), c.loads ? 0 : 1);
        Step();
    }
    // "3-2": the ill-made entries that are objects are made but stay where they were made.
    std::vector<SceneObject*> rocks = engine::FindObjectsWithTag(Scene(), "Rock");
    // Of the three Rock entries in 3-2, the bare 7 is skipped. The other two become rocks at the
    // origin, since neither a text nor a coordinate of 1e30 is taken as a position. The rock
    // loaded earlier from 2-1-b has been replaced.
    ASSERT_EQ(rocks.size(), 2u);
    for (SceneObject* rock : rocks) EXPECT_EQ(rock->GetTransform().Position(), glm::vec3(0));
    // The marker with a numeric name is dropped and does not fail the load.
    EXPECT_TRUE(loader->m_StageInfo->EnemyPosition.empty());
}

TEST_F(StageLayoutTest, TheLastMinorStageOfAMajorStage) {
    auto* loader = Scene().CreateObject("StageLoader").AddComponent<Kelvane::StageLoader>();
    // Stages are looked up by number and not by place in the list: 4 is the third entry and gives
    // 50. The gap at 3 gives 0 and a log line, so a caller has to treat 0 as unknown.
    loader->m_MinorStageInfo = {{1, 20}, {2, 30}, {4, 50}};
    struct Case {
        int major, max;
    } cases[] = {{1, 20}, {2, 30}, {4, 50}, {3, 0}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(loader->GetMaxMinorStage(c.major), c.max) << c.major;
    EXPECT_TRUE(log->Contains("StageLoader$GetMaxMinorStage - 3에 해당하는 majorStage가 없음"));
}

}  // namespace
