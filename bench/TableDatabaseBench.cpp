// The save block of the table database: the default database, and one with 1,000 weapons.
#include <benchmark/benchmark.h>

#include "engine/db/TableDatabase.h"
#include "tables/AllTables.h"

namespace {
// Installs a freshly loaded default database as the shared instance, then adds weapon rows based
// on template row 0 with varied numbers. That row must exist when extraWeapons is above zero,
// since the added rows copy its stats. Callers fetch Instance() after this call because it
// replaces the instance.
void UseDefaultDatabase(int extraWeapons) {
    engine::TableDatabase::SetInstance(engine::TableDatabase::LoadAsset());
    E_WeaponTemplate* kind = E_WeaponTemplate::GetEntity(0);
    for (int i = 0; i < extraWeapons; ++i) {
        E_WeaponInventory* w = E_WeaponInventory::NewEntity();
        w->SetName(kind->f_name());
        w->f_template(kind);
        // Row i = 31, for example, gets level 2, exp 217, damage one above the template's,
        // uniqueness 3 and isNew false.
        w->f_level(1 + i % 30);
        w->f_exp(i * 7);
        w->f_damage(kind->f_damage() + i % 5);
        w->f_criticalProb(kind->f_criticalProb());
        w->f_criticalDamageRatio(kind->f_criticalDamageRatio());
        w->f_attackSpeed(kind->f_attackSpeed());
        w->f_attackRange(kind->f_attackRange());
        w->f_element(kind->f_element());
        w->f_special("D_0.05,AS_0.03,");
        w->f_uniqueness(i % 4);
        w->f_isNew(i % 2 == 0);
    }
}

void BM_SaveDefaultDatabase(benchmark::State& state) {
    UseDefaultDatabase(0);
    auto& db = engine::TableDatabase::Instance();
    size_t bytes = 0;
    for (auto _ : state) {
        auto block = db.Save();
        // Overwritten on each pass, so the counter reports the size of one block and not a running
        // total.
        bytes = block.size();
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    engine::TableDatabase::ResetInstance();
}
BENCHMARK(BM_SaveDefaultDatabase)->Unit(benchmark::kMicrosecond);

void BM_Save1000Items(benchmark::State& state) {
    UseDefaultDatabase(1000);
    auto& db = engine::TableDatabase::Instance();
    size_t bytes = 0;
    for (auto _ : state) {
        auto block = db.Save();
        bytes = block.size();
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    // Drops the 1,000 extra rows so they do not carry over to whatever uses the shared instance
    // next.
    engine::TableDatabase::ResetInstance();
}
BENCHMARK(BM_Save1000Items)->Unit(benchmark::kMicrosecond);

// A load over a database that already holds the same rows: every row object is kept.
void BM_Load1000Items(benchmark::State& state) {
    UseDefaultDatabase(1000);
    auto& db = engine::TableDatabase::Instance();
    // Saved once before the timed loop, so only Load is measured and each pass gets the same
    // bytes.
    std::vector<uint8_t> block = db.Save();
    for (auto _ : state) db.Load(block);
    engine::TableDatabase::ResetInstance();
}
BENCHMARK(BM_Load1000Items)->Unit(benchmark::kMicrosecond);

// Each pass loads the block it has just saved, so the time covers the round trip, including making
// and freeing the block.
void BM_SaveAndLoad1000Items(benchmark::State& state) {
    UseDefaultDatabase(1000);
    auto& db = engine::TableDatabase::Instance();
    for (auto _ : state) {
        auto block = db.Save();
        db.Load(block);
    }
    engine::TableDatabase::ResetInstance();
}
BENCHMARK(BM_SaveAndLoad1000Items)->Unit(benchmark::kMicrosecond);
}  // namespace
