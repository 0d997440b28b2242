// A play-through from the lobby into a run and back, ten times in one process: after the first
// (which fills the caches: pictures, text tables, templates), every later one must leave no
// more live objects, bus listeners, running tweens or cached pictures than the first did. A
// component, listener or tween that a scene forgets to let go of grows these by each run.
// Each play-through is a start on its own fresh data folder, as a new process would be: the
// save and the text table are read again (in one process the game loads them once).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Object.h"
#include "engine/db/TableDatabase.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tween.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "playerdata/Database.h"

namespace {

struct Alive {
    size_t objects = 0;    // scene objects, components, templates, rows
    size_t listeners = 0;  // event bus registrations
    int tweens = 0;        // running tweens and sequences
    size_t pictures = 0;   // cached textures

    static Alive Now() {
        return {engine::Object::LiveCount(), EventManager::Instance().ListenerCountOfAllKeys(), engine::Tweens::ActiveCount(),
                engine::Textures::CachedCount()};
    }
};

TEST(RepeatedRun, TenPlayThroughsLeaveNoMoreAlive) {
    constexpr int kRuns = 10;
    app::CommandLine options;
    options.seed = 7;
    std::vector<Alive> after;
    for (int run = 0; run < kRuns; ++run) {
        Database::ResetLoadStateForTests();
        engine::TableDatabase::ResetInstance();
        LocalizationManager::ResetForTests();
        ASSERT_EQ(app::PlayScenarioInThisProcess(options, "lobby_run_round_trip"), 0) << "play-through " << run + 1;
        after.push_back(Alive::Now());
        std::printf("after play-through %d: %zu objects, %zu listeners, %d tweens, %zu pictures\n", run + 1,
                    after.back().objects, after.back().listeners, after.back().tweens, after.back().pictures);
    }
    const Alive& first = after.front();
    EXPECT_GT(first.objects, 0u);  // the templates and the save's rows stay for the process
    for (int run = 1; run < kRuns; ++run) {
        EXPECT_LE(after[run].objects, first.objects) << "play-through " << run + 1;
        EXPECT_LE(after[run].listeners, first.listeners) << "play-through " << run + 1;
        EXPECT_LE(after[run].tweens, first.tweens) << "play-through " << run + 1;
        EXPECT_LE(after[run].pictures, first.pictures) << "play-through " << run + 1;
    }
}

}  // namespace
