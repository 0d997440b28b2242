// The equipment screens on a weapon inventory of 500 items: opening the popup (the list read
// from the table, sorted and bound), the data work of a level-up finish that consumes 50
// materials (rows deleted, the item written back, the list read again; the file write is left
// out), and a headless lobby frame with the popup open.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "foundation/CoroutineWorker.h"
#include "foundation/views/UiBuild.h"
#include "lobby/equipment/EquipScreenBuilder.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/UserInfoDatabase.h"

namespace {
using namespace engine;

class BenchMinion : public ComponentT<BenchMinion>, public IMinionInfo {
public:
    ActorInfo m_Info;
    ActorInfo& MinionInfo() override { return m_Info; }
};

struct EquipBench {
    Engine engine;
    EquipScreens screens;

    EquipBench() {
        Log::SetConsoleMinimum(LogLevel::Error);
        std::string pattern = "/tmp/stagewalker-equip-bench-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = ::mkdtemp(buf.data());
        std::string dir = made ? made : "/tmp";
        Files::OverrideDirs(dir, dir + "/config");
        auto& registry = TemplateRegistry::Instance();
        auto add = [&](std::initializer_list<const char*> names, auto tag) {
            using C = typename decltype(tag)::type;
            for (const char* name : names)
                if (!registry.Has(name))
                    registry.Register(name, [](SceneObject& o) {
                        o.AddComponent<C>();
                        if constexpr (std::is_base_of_v<EquipMinion, C>) o.AddComponent<BenchMinion>();
                    });
        };
        add({"Bow", "Crossbow", "Staff"}, std::type_identity<Weapon>{});
        add({"HeavyArmor", "LightArmor", "MediumArmor"}, std::type_identity<Armor>{});
        add({"Hat", "HeavyHelmet", "Hood", "LightHelmet"}, std::type_identity<Helmet>{});
        add({"Orb", "FireOrb", "StormOrb", "IceOrb", "LifeOrb", "PoisonOrb", "PlainOrb"}, std::type_identity<Orb>{});
        add({"Warrior"}, std::type_identity<EquipWarrior>{});
        add({"Archer"}, std::type_identity<EquipArcher>{});
        // The templates go before the object table at exit (statics die in reverse order).
        static const bool clearAtExit = [] { return std::atexit([] { TemplateRegistry::Instance().Clear(); }) == 0; }();
        (void)clearAtExit;
        for (const char* cast : {"Arrow0", "Arrow1", "Arrow2", "Arrow3", "Bolt0", "Bolt1", "Bolt2", "Bolt3", "MagicBolt0",
                                 "MagicBolt1", "MagicBolt2", "MagicBolt3"})
            if (!registry.Has(cast)) registry.Register(cast, [](SceneObject&) {});
        TweenSystem::Ensure(engine);
        UiSystem::Ensure(engine);
        Scene& scene = engine.ActiveScene();
        scene.CreateObject("Worker").AddComponent<CoroutineWorker>();
        UserInfoDatabase::Instance().SetGold(100000000, true);
        for (int i = 0; i < 499; ++i) InventoryDatabase::Instance().GotchaRandomWeapon(0, false);
        SceneObject& canvas = UiBuild::Canvas(scene, "Canvas");
        SceneObject& tab = UiBuild::Fill(canvas, "EquipView");
        screens = EquipScreenBuilder::Build(tab, UiBuild::Fill(canvas, "Overlay"));
        engine.StepFrames(2, 1.f / 60.f);
    }
};

// Made once and never destroyed: the engine must not outlive the registries at exit.
// Made by the first of this file's benchmarks and taken down after the last: its engine and
// its popup of 500 items must not stay alive beside the engines of later benchmarks (their
// frames would walk this one's interface too).
std::unique_ptr<EquipBench> g_Bench;

EquipBench& Bench() {
    if (!g_Bench) g_Bench = std::make_unique<EquipBench>();
    return *g_Bench;
}

void BM_OpenPopupWith500Items(benchmark::State& state) {
    EquipBench& b = Bench();
    for (auto _ : state) {
        b.screens.popup->InitWithType("weapon");
        b.screens.popup->Show(true);
        benchmark::DoNotOptimize(b.screens.popup->SelectedItem());
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_OpenPopupWith500Items)->Unit(benchmark::kMillisecond);

void BM_LevelUpFinishConsuming50(benchmark::State& state) {
    EquipBench& b = Bench();
    b.screens.popup->InitWithType("weapon");
    b.screens.popup->Show(true);
    IDataSource* source = b.screens.popup->DataSource();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::shared_ptr<EquipTileItem>> materials;
        for (int i = 0; i < 50; ++i) materials.push_back(InventoryDatabase::Instance().GotchaRandomWeapon(0, true));
        source->Initialize();
        auto item = b.screens.popup->SelectedItem();
        state.ResumeTiming();
        for (const auto& m : materials) source->Remove(*m);
        item->Exp += 80 * 50;
        item->Level = item->LevelFromExp(item->Exp);
        source->UpdateEntity(*item);
        b.screens.popup->ShowIdle();
    }
}
BENCHMARK(BM_LevelUpFinishConsuming50)->Unit(benchmark::kMillisecond);

void BM_LobbyFrameWithPopupOpen(benchmark::State& state) {
    EquipBench& b = Bench();
    b.screens.popup->InitWithType("weapon");
    b.screens.popup->Show(true);
    b.engine.StepFrames(30, 1.f / 60.f);
    for (auto _ : state) b.engine.Step(1.f / 60.f);
    g_Bench.reset();  // the last of this file's benchmarks
}
BENCHMARK(BM_LobbyFrameWithPopupOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
