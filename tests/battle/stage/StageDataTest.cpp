// The shipped stage data: the tuning of both modes, the map pictures and the major-stage
// records keep the limits the stage flow relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

#include "battle/map/MapCellFactory.h"
#include "battle/map/StageMap.h"
#include "battle/stage/AllStageEnemyData.h"
#include "battle/stage/BossLoader.h"
#include "battle/stage/StageTemplates.h"
#include "battle/stage/StageTuning.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/render/Texture2D.h"
#include "playerdata/MajorStageInfo.h"
#include "tests/support/TestSupport.h"

namespace {

using Kelvane::MapCellFactory;

// The template registry is a singleton and outlives a test, so it is emptied after the base
// teardown; otherwise templates registered by one test would still resolve in the next.
class StageDataTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        engine::TemplateRegistry::Instance().Clear();
    }
};

// Compared as a whole set with the kinds found in each mode, so a kind added to the tuning fails
// until it is listed here, and a kind listed here fails until some major stage uses it.
const std::set<std::string> kOrdinary = {"EnemyArcher", "EnemyBat", "EnemyClub", "EnemyDagger", "EnemyDNCatapult",
                                          "EnemyDNCrossbow", "EnemyDNKnight", "EnemyDNSorcerer", "EnemyEvilMushroom",
                                          "EnemyGhost", "EnemyGoblin", "EnemyGuard", "EnemyNymph", "EnemyShade",
                                          "EnemyTarget", "EnemyWolf"};
// Names without the major-stage suffix, which the tuning test strips before it looks them up here.
const std::set<std::string> kBosses = {"BossGolem1", "BossGolem2", "BossGolem3", "BossBandit2",
                                        "BossDN3",    "BossOrge3",  "BossPhantom2", "BossShadow3"};

// EnemySlot gives a negative value for a pixel that marks no enemy, so each comparison adds 1 for
// a marker and 0 for other pixels.
int Markers(const engine::Texture2D& t) {
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) n += MapCellFactory::EnemySlot(t.GetPixel(x, y)) >= 0;
    return n;
}

TEST_F(StageDataTest, TheTuningOfBothModesKeepsItsLimits) {
    engine::SceneObject root("Tuning");
    // Both modes are built under one root and stay there, since the comparison after the loop
    // finds them again by their child names "N" and "L".
    for (bool legend : {false, true}) {
        SCOPED_TRACE(legend ? "legend" : "normal");
        AllStageEnemyData* all = StageTuning::Build(root.CreateChild(legend ? "L" : "N"), legend);
        ASSERT_NE(all, nullptr);
        ASSERT_EQ(all->stageEnemyData.size(), 10u);
        std::set<std::string> kinds, bosses;
        for (size_t k = 0; k < all->stageEnemyData.size(); ++k) {
            StageEnemyData& d = *all->stageEnemyData[k].Get();
            SCOPED_TRACE(k + 1);
            // The lists below are read after Initialize, so the checks see the data as it stands
            // once initialised.
            d.Initialize();
            EXPECT_LE(d.m_TotalStage, 50);
            ASSERT_FALSE(d.m_BossStage.empty());
            // Together with the sort check this also bounds the boss stages: with 15 minor stages
            // and bosses at 5, 10 and 15, none can lie beyond the end.
            EXPECT_EQ(d.m_BossStage.back(), d.m_TotalStage) << "the last boss stage ends the major stage";
            EXPECT_TRUE(std::is_sorted(d.m_BossStage.begin(), d.m_BossStage.end()));
            // A minor stage has one type, so a rest stage must not also be a boss stage, and it
            // has to lie within the major stage.
            for (int rest : d.m_GiveUpStage) {
                EXPECT_EQ(std::count(d.m_BossStage.begin(), d.m_BossStage.end(), rest), 0) << rest;
                EXPECT_LE(rest, d.m_TotalStage);
            }
            // Loaders and boss stages are parallel lists, one loader per boss stage; a missing
            // entry would leave a boss stage without its picture.
            ASSERT_EQ(d.m_BossLoader.size(), d.m_BossStage.size());
            // Minor stages count from 1 here; the opening stage 0 is not asked for enemies. Rest
            // and boss stages are skipped because the normal enemy list has to cover just the
            // fights between them.
            for (int s = 1; s <= d.m_TotalStage; ++s)
                if (d.GetStageType(s) == StageEnemyData::Type::NORMAL) {
                    EXPECT_FALSE(d.GetEnemiesAtStage(s).empty()) << s;
                }
            for (const StageEnemy& e : d.m_NormalEnemy) {
                EXPECT_TRUE(kOrdinary.count(e.m_Prefab.name)) << e.m_Prefab.name;
                kinds.insert(e.m_Prefab.name);
            }
            for (size_t i = 0; i < d.m_BossLoader.size(); ++i) {
                BossLoader* loader = d.m_BossLoader[i].Get();
                ASSERT_NE(loader, nullptr);
                ASSERT_NE(loader->GetEnemyInfo(), nullptr) << "boss picture " << i;
                int markers = Markers(*loader->GetEnemyInfo());
                EXPECT_GE(markers, 1);
                // k counts from 0, so the tighter limit of 5 markers belongs to major stage 1 and
                // the limit of 10 to the other nine.
                EXPECT_LE(markers, k == 0 ? 5 : 10);
                std::vector<StageEnemy*> enemies = loader->GetStageEnemies();
                ASSERT_FALSE(enemies.empty());
                // Boss stages are not rescaled: each names its major stage's own copy of the kind.
                const std::string name = enemies[0]->m_Prefab.name;
                // For k = 0 the suffix is "_Major1", 7 characters, so "BossGolem1_Major1" with 17
                // characters leaves the first 10, "BossGolem1". For k = 9 the suffix grows to 8
                // characters, which is why its length is measured and not fixed.
                const std::string suffix = "_Major" + std::to_string(k + 1);
                // This has to stop the test when it fails: the subtraction below is unsigned and
                // would wrap for a name shorter than the suffix. Strictly greater also keeps the
                // boss name from being empty.
                ASSERT_GT(name.size(), suffix.size()) << name;
                EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix) << name;
                const std::string boss = name.substr(0, name.size() - suffix.size());
                EXPECT_TRUE(kBosses.count(boss)) << name;
                bosses.insert(boss);
            }
            ASSERT_EQ(d.m_StageMaterials.size(), 1u);
            // The textures are counted against the boss stages, so adding a boss stage to the
            // tuning needs another coloured texture as well.
            EXPECT_EQ(d.m_StageMaterials[0].coloredTexture.size(), d.m_BossStage.size()) << "a tier per boss stage";
            for (auto& tex : d.m_StageMaterials[0].coloredTexture) EXPECT_NE(tex, nullptr);
        }
        // The sets are collected over all ten major stages of one mode, so a kind may be absent
        // from a single major stage but not from the mode.
        EXPECT_EQ(kinds, kOrdinary) << "every ordinary kind fights somewhere";
        EXPECT_EQ(bosses, kBosses) << "every boss fights in each mode";
    }
    // Legend is the same road, tougher.
    AllStageEnemyData* normal = root.Find("N")->GetComponent<AllStageEnemyData>();
    // The size assertion in the loop ends the test on failure, so both lists have ten entries here
    // and equal indices mean the same major stage.
    AllStageEnemyData* legend = root.Find("L")->GetComponent<AllStageEnemyData>();
    for (size_t k = 0; k < 10; ++k) {
        // Strictly greater: a legend value merely copied from the normal mode fails.
        EXPECT_GT(legend->stageEnemyData[k]->m_DefaultDPS, normal->stageEnemyData[k]->m_DefaultDPS);
        EXPECT_GT(legend->stageEnemyData[k]->m_DefaultTotalHealth, normal->stageEnemyData[k]->m_DefaultTotalHealth);
    }
}

// Every obstacle colour blocks: the door's columns of the top row still reach row 0.
bool PathToTheDoor(const engine::Texture2D& map) {
    const int cols = map.width(), rows = map.height();
    // A negative obstacle slot means the cell can be walked on.
    auto free = [&](int c, int r) { return MapCellFactory::ObstacleSlot(map.GetPixel(c, r)) < 0; };
    // Cells are stored row by row as column + row * cols, so in row 0 the index is the column
    // itself, as the seeding loop below uses it.
    std::vector<char> seen(static_cast<size_t>(cols * rows), 0);
    std::deque<std::pair<int, int>> open;
    for (int c = 0; c < cols; ++c)
        if (free(c, 0)) open.push_back({c, 0}), seen[static_cast<size_t>(c)] = 1;
    // Breadth-first search from all free cells of row 0 at once, in four directions, so two
    // obstacles touching at a corner cannot be passed diagonally.
    while (!open.empty()) {
        auto [c, r] = open.front();
        open.pop_front();
        // The door spans columns 4 to 6, the middle three of an 11-column map, in the last row:
        // row 14 of a 15-row map or row 18 of a 19-row map.
        if (r == rows - 1 && c >= 4 && c <= 6) return true;
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& s : d) {
            int nc = c + s[0], nr = r + s[1];
            // The range check must come first, because both the index and the pixel read below
            // need a cell inside the map.
            if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) continue;
            size_t i = static_cast<size_t>(nc + nr * cols);
            if (seen[i] || !free(nc, nr)) continue;
            // Marked when queued and not when taken out, so a cell enters the queue at most once
            // and the search ends.
            seen[i] = 1;
            open.push_back({nc, nr});
        }
    }
    // Also the result when row 0 has no free cell, since the queue then starts empty.
    return false;
}

TEST_F(StageDataTest, TheMapsOfBothSizesAreWhatTheBuilderReads) {
    Kelvane::StageMapData maps;
    ASSERT_TRUE(maps.LoadIndex("maps/maps.json"));
    struct Case {
        Kelvane::MapGrid::SizeType size;
        int rows;
    } cases[] = {{Kelvane::MapGrid::SizeType::_11x15, 15}, {Kelvane::MapGrid::SizeType::_11x19, 19}};
    for (const Case& c : cases) {
        std::vector<Kelvane::StageMap>& list = *maps.StageMaps(c.size);
        EXPECT_GE(list.size(), 8u);
        for (Kelvane::StageMap& m : list) {
            SCOPED_TRACE(m.mapInfo->Name());
            EXPECT_EQ(m.mapInfo->width(), 11);
            EXPECT_EQ(m.mapInfo->height(), c.rows);
            // A map carries one to three enemy layers, each the size of the map itself so that a
            // marker's pixel names the same cell in both.
            EXPECT_GE(m.enemyInfos.size(), 1u);
            EXPECT_LE(m.enemyInfos.size(), 3u);
            for (auto& layer : m.enemyInfos) {
                EXPECT_EQ(layer->width(), 11);
                EXPECT_EQ(layer->height(), c.rows);
            }
            EXPECT_TRUE(PathToTheDoor(*m.mapInfo));
            // Ground is transparent; the only opaque pixels are the obstacle colours.
            for (int y = 0; y < c.rows; ++y)
                for (int x = 0; x < 11; ++x) {
                    // Alpha decides for ground: a fully transparent pixel passes whatever its
                    // colour, while a half-transparent one must match an obstacle colour.
                    engine::Color p = m.mapInfo->GetPixel(x, y);
                    EXPECT_TRUE(p.a == 0 || MapCellFactory::ObstacleSlot(p) >= 0) << x << "," << y;
                }
        }
    }
}

TEST_F(StageDataTest, TheMajorStageRecordsNameRegisteredTemplatesAndTheTuningsCounts) {
    // Registration comes first because the records hold template references that are resolved by
    // name below.
    StageTemplates::RegisterAll();
    std::vector<MajorStageInfo> records = MajorStageInfo::LoadAll();
    ASSERT_EQ(records.size(), 10u);
    for (size_t k = 0; k < records.size(); ++k) {
        const MajorStageInfo& r = records[k];
        SCOPED_TRACE(k + 1);
        // The records must be in order, with the record at index k describing major stage k + 1.
        EXPECT_EQ(r.majorStage, static_cast<int>(k) + 1);
        // The counts are held both in the records and in the tuning, so changing the length of a
        // major stage means changing both, for each mode.
        EXPECT_EQ(r.minorStageCount, StageTuning::TotalStage(r.majorStage, false));
        EXPECT_EQ(r.legendMinorStageCount, StageTuning::TotalStage(r.majorStage, true));
        EXPECT_EQ(r.nameLocalizationKey, "STAGE_NAME_" + std::to_string(k + 1));
        for (const engine::TemplateRef* t : {&r.m_UpPrefab, &r.m_DownPrefab, &r.m_LeftPrefab, &r.m_RightPrefab, &r.m_GroundPrefab,
                                             &r.m_PropWall1, &r.m_PropWall2, &r.m_PropObstacle1, &r.m_PropOnstacle2, &r.m_PropTrap1})
            EXPECT_NE(t->Resolve(), nullptr) << t->name;
    }
}

}  // namespace
