// The shop: a headless lobby frame with the shop tab open and 30 currency icons flying (goal
// 0.2 ms), and the draw of a gold box's ten items without the file write (goal 0.5 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/StandardSystems.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/services/ServiceSystems.h"
#include "foundation/EventManager.h"
#include "lobby/GameScenes.h"
#include "lobby/LobbyController.h"
#include "lobby/shop/ShopGoldController.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/UserInfoDatabase.h"

using namespace engine;

namespace {

void UseShopDataDir() {
    static std::string dir = [] {
        std::string pattern = "/tmp/stagewalker-shop-bench-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = ::mkdtemp(buf.data());
        return std::string(made ? made : "/tmp");
    }();
    Files::OverrideDirs(dir, dir + "/config");
    Files::EnsureDir(Files::DataDir());
    Files::EnsureDir(Files::ConfigDir());
    Settings::Reload();
}

void StartShop(Engine& engine) {
    AddStandardSystems(engine);
    AddServiceSystems(engine);
    RegisterGameScenes(engine);
    engine.Scenes().LoadScene("1.Main");
    engine.Step(1.f / 60.f);
    engine.Step(1.f / 60.f);
    if (auto* lobby = engine.ActiveScene().FindObjectOfType<LobbyController>()) lobby->ShowView("SHOP");
    for (int i = 0; i < 5; ++i) engine.Step(1.f / 60.f);
}

void BM_ShopFrameWithFlyingIcons(benchmark::State& state) {
    Log::SetConsole(false);
    UseShopDataDir();
    EventManager::ResetForTests();
    {
        Engine engine;
        StartShop(engine);
        auto* gold = engine.ActiveScene().FindObjectOfType<ShopGoldController>(true);
        UserInfoDatabase& user = UserInfoDatabase::Instance();
        int frame = 0;
        for (auto _ : state) {
            // Thirty coins in the air all the time: a new offer every 60 frames (1 s of flight).
            if (frame++ % 60 == 0 && gold) {
                state.PauseTiming();
                user.AddRuby(4500 - user.GetRuby(), true);
                gold->ConfirmGold(3);
                state.ResumeTiming();
            }
            engine.Step(1.f / 60.f);
        }
        engine.Scenes().UnloadAll(engine);
    }
    EventManager::ResetForTests();
}
BENCHMARK(BM_ShopFrameWithFlyingIcons)->Unit(benchmark::kMicrosecond);

void BM_GoldBoxDrawOfTenItems(benchmark::State& state) {
    Log::SetConsole(false);
    UseShopDataDir();
    EventManager::ResetForTests();
    {
        Engine engine;
        StartShop(engine);
        InventoryDatabase& inventory = InventoryDatabase::Instance();
        for (auto _ : state) {
            // The gold box's draw as the opening screen makes it: ten items, the last of grade 1 or more.
            for (int i = 0; i < 10; ++i) {
                auto item = inventory.GotchaRandomEquip(i < 9 ? 0 : 1, false);
                if (item) {
                    item->Load();
                    item->UpdateImmediately();
                }
                benchmark::DoNotOptimize(item);
            }
            state.PauseTiming();
            // Keep the tables from growing without bound between rounds.
            inventory.CheckIntegrity();
            state.ResumeTiming();
        }
        engine.Scenes().UnloadAll(engine);
    }
    EventManager::ResetForTests();
}
BENCHMARK(BM_GoldBoxDrawOfTenItems)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
