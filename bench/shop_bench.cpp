// The shop: a headless lobby frame with the shop tab open and 30 currency icons flying (goal
// 0.2 ms), and the draw of a gold box's ten items without the file write (goal 0.5 ms).
#include <benchmark/benchmark.h>

#include "bench/GameBench.h"
#include "engine/core/Engine.h"
#include "lobby/LobbyController.h"
#include "lobby/shop/ShopGoldController.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/UserInfoDatabase.h"

using namespace engine;

namespace {

// The lobby with its shop tab open.
void StartShop(bench_game::GameSession& game) {
    game.Start("1.Main", 2);
    Engine& engine = game.Engine();
    if (auto* lobby = engine.ActiveScene().FindObjectOfType<LobbyController>()) lobby->ShowView("SHOP");
    for (int i = 0; i < 5; ++i) engine.Step(1.f / 60.f);
}

void BM_ShopFrameWithFlyingIcons(benchmark::State& state) {
    bench_game::GameSession game("shop");
    StartShop(game);
    Engine& engine = game.Engine();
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
}
BENCHMARK(BM_ShopFrameWithFlyingIcons)->Unit(benchmark::kMicrosecond);

void BM_GoldBoxDrawOfTenItems(benchmark::State& state) {
    bench_game::GameSession game("shop");
    StartShop(game);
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
}
BENCHMARK(BM_GoldBoxDrawOfTenItems)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
