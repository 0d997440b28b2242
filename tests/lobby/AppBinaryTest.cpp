// The shipped binary itself: a headless run of 600 frames and an offscreen screenshot of the
// start-up screen, each in a data folder of its own, must end with status 0.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

// Runs the game with `args`; its exit status (-1 when it could not start or was killed).
int RunGame(const std::vector<std::string>& args) {
    std::vector<std::string> all = {STAGEWALKER_APP};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Near(const engine::Color& a, const engine::Color& b) {
    return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
}

// The binary under a sanitizer takes a few seconds for 600 frames.
TEST(AppBinaryTest, RunsHeadlessForSixHundredFramesAndEndsCleanly) {
    testing_support::TempDir dir;
    EXPECT_EQ(RunGame({"--headless", "--frames", "600", "--data-dir", dir.Path()}), 0);
    EXPECT_TRUE(engine::Files::Exists(dir.File("stagewalker.log")));
    EXPECT_TRUE(engine::Files::Exists(dir.File("Inventory.dat"))) << "the first start saves the account";
}

TEST(AppBinaryTest, TakesAScreenshotOfTheStartUpScreenOffscreen) {
    testing_support::TempDir dir;
    const std::string png = dir.File("splash.png");
    // Ten frames: a fresh start leaves the start-up screen for the battle within a second.
    ASSERT_EQ(RunGame({"--headless", "--frames", "10", "--screenshot", png, "--data-dir", dir.File("data")}), 0);
    auto shot = engine::Texture2D::LoadPNG(png);
    ASSERT_TRUE(shot);
    ASSERT_GT(shot->width(), 100);
    // The start-up screen: its dark blue background at the corners, its gold title in the
    // upper middle (the colours of assets/scenes/0.Splash.json; the loading view over it may
    // still be fading in, so the title counts as any warm, bright pixel).
    const engine::Color background = engine::Color::FromRGBA8(22, 30, 46);
    auto isGold = [](const engine::Color& c) { return c.r > 0.5f && c.r - c.b > 0.2f; };
    EXPECT_TRUE(Near(shot->GetPixel(2, 2), background));
    EXPECT_TRUE(Near(shot->GetPixel(shot->width() - 3, shot->height() - 3), background));
    int gold = 0;
    const int y0 = static_cast<int>(shot->height() * 0.55f), y1 = static_cast<int>(shot->height() * 0.69f);
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < shot->width(); ++x) gold += isGold(shot->GetPixel(x, y)) ? 1 : 0;
    EXPECT_GT(gold, 200) << "the title is drawn";
}

// A data folder under a plain file can be neither made nor written, also for root.
TEST(AppBinaryTest, AFolderThatCannotHoldTheSaveEndsTheStartWithStatus73) {
    testing_support::TempDir dir;
    ASSERT_TRUE(engine::Files::WriteAtomic(dir.File("plain"), std::string("not a folder")));
    EXPECT_EQ(RunGame({"--headless", "--frames", "5", "--data-dir", dir.File("plain") + "/data"}), 73);
}

TEST(AppBinaryTest, RefusesAnUnknownOption) { EXPECT_EQ(RunGame({"--no-such-option"}), 64); }

}  // namespace
