// Stats of 1,000 equipment items: tables for the grade, the special-property parse and the
// level-scaled numbers, as an equipment list computes them when it is built.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/platform/Log.h"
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
