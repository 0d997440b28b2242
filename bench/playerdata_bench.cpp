// Stats of 1,000 equipment items: tables for the grade, the special-property parse and the
// level-scaled numbers, as an equipment list computes them when it is built. The save written
// whole to the disk, and a second of pickups that change the save in most frames.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/db/TableDatabase.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "playerdata/Database.h"
#include "playerdata/UserInfoDatabase.h"
#include "playerdata/equipment/EquipTileItemGear.h"

namespace {

void BM_StatsOf1000Items(benchmark::State& state) {
    engine::Log::SetConsole(false);
    std::vector<EquipTileItemWeapon> weapons(500);
    std::vector<EquipTileItemArmor> armours(500);
    for (int i = 0; i < 500; ++i) {
        auto& w = weapons[static_cast<size_t>(i)];
        w.Uniqueness = i % 4;
        w.m_Damage = 100 + i;
        w.m_AttackSpeed = 1.f;
        w.m_AttackRange = 2.f;
        w.m_CriticalDamage = 0.5f;
        w.Special = "D_0.07,AS_0.03,CP_0.06,";
        w.Exp = i * 37;
        auto& a = armours[static_cast<size_t>(i)];
        a.Uniqueness = i % 4;
        a.m_Health = 500.f + static_cast<float>(i);
        a.Special = "R_0.05,HM_0.07,";
        a.Exp = i * 41;
    }
    long sum = 0;
    for (auto _ : state) {
        for (auto& w : weapons) {
            w.InitLevelUpTotalExp(w.Uniqueness);
            w.UpdateLevel();
            w.ParseSpecialPropertyDescription();
            sum += w.CalcPropDamage() + static_cast<long>(w.CalcProbAttackSpeed() * 100.f) + w.GetUpgradePrice();
        }
        for (auto& a : armours) {
            a.InitLevelUpTotalExp(a.Uniqueness);
            a.UpdateLevel();
            a.ParseSpecialPropertyDescription();
            sum += static_cast<long>(a.CalcProbHealth());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StatsOf1000Items);

}  // namespace

namespace {
// A private data folder for the save benchmarks, so they write where no player's save is.
const std::string& BenchDataDir() {
    static std::string dir = [] {
        std::string pattern = "/tmp/stagewalker-save-bench-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = ::mkdtemp(buf.data());
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}
}  // namespace

// The real save path: encode the default database, write it to a temporary file, flush it to
// the disk and rename it over the save (beside BM_SaveDefaultDatabase, which only encodes).
void BM_SaveDefaultDatabaseToDisk(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Files::OverrideDirs(BenchDataDir(), BenchDataDir() + "/config");
    engine::TableDatabase::SetInstance(engine::TableDatabase::LoadAsset());
    Database::ResetLoadStateForTests();
    for (auto _ : state) benchmark::DoNotOptimize(Database::SaveWholeDatabase());
    engine::TableDatabase::ResetInstance();
}
BENCHMARK(BM_SaveDefaultDatabaseToDisk)->Unit(benchmark::kMicrosecond);

// A second of battle in which fifty coins are picked up (some frames several): every pickup
// changes the balance, the save is written at most once per frame.
void BM_FiftyPickupsInOneSecond(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Files::OverrideDirs(BenchDataDir(), BenchDataDir() + "/config");
    engine::TableDatabase::SetInstance(engine::TableDatabase::LoadAsset());
    Database::ResetLoadStateForTests();
    uint64_t writes = 0, mostInAFrame = 0, pickedUp = 0;
    for (auto _ : state) {
        engine::Engine engine;
        UserInfoDatabase& account = UserInfoDatabase::Instance();
        const uint64_t start = Database::WriteCount();
        for (int frame = 0; frame < 60; ++frame) {
            // 50 pickups in bursts: three, then two a twentieth of a second later, ten times.
            int pickups = frame % 6 == 0 ? 3 : (frame % 6 == 3 ? 2 : 0);
            for (int p = 0; p < pickups; ++p) account.AddGold(1);
            pickedUp += static_cast<uint64_t>(pickups);
            const uint64_t before = Database::WriteCount();
            engine.Step(1.f / 60.f);
            mostInAFrame = std::max(mostInAFrame, Database::WriteCount() - before);
        }
        writes = Database::WriteCount() - start;
        UserInfoDatabase::ResetForTests();
    }
    state.counters["pickups"] = static_cast<double>(pickedUp / state.iterations());
    state.counters["writesPerSecond"] = static_cast<double>(writes);
    state.counters["mostWritesInAFrame"] = static_cast<double>(mostInAFrame);
    engine::TableDatabase::ResetInstance();
    Database::ResetLoadStateForTests();
}
BENCHMARK(BM_FiftyPickupsInOneSecond)->Unit(benchmark::kMillisecond);
