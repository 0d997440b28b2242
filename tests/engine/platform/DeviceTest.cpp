/*
 * Checks that the static Screen, SystemInfo and QualitySettings calls give the values the game
 * relies on, and that DesktopDevice finds its own values on a real machine. Some tests install a
 * FakeDevice through Device::Set and read it back through the static calls, while others build a
 * DesktopDevice directly and question it. The installed device, the chosen resolution, the quality
 * level and the environment variables are shared by the whole process, so the fixture clears them
 * around each test.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/render/Graphics.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class DeviceTest : public testing_support::EngineTest {
protected:
    // The resets come before the test body so that defaults, such as the resolution following the
    // screen, are seen unspoilt by earlier tests.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::Reset();
        QualitySettings::Reset();
    }
    // The fake device is dropped first and the base class torn down last, the reverse of the
    // set-up order.
    void TearDown() override {
        Device::Set(nullptr);
        Screen::Reset();
        QualitySettings::Reset();
        m_Env.Restore();
        EngineTest::TearDown();
    }
    void SetEnv(const std::string& name, const char* value) { m_Env.Set(name, value); }
    testing_support::ScopedEnv m_Env;
};

}  // namespace

// The lobby's automatic quality choice and its resolution rule read these through the device.
TEST_F(DeviceTest, QueriesGoThroughTheInstalledDevice) {
    auto fake = std::make_shared<FakeDevice>();
    fake->shaderLevel = 35, fake->videoMemory = 2048, fake->processors = 8;
    fake->screen = {1440, 2560};
    fake->locale = "ko_KR.UTF-8";
    Device::Set(fake);
    EXPECT_EQ(SystemInfo::graphicsShaderLevel(), 35);
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 2048);
    EXPECT_EQ(SystemInfo::processorCount(), 8);
    EXPECT_EQ(SystemInfo::systemLocale(), "ko_KR.UTF-8");
    EXPECT_EQ(Screen::width(), 1440);
    EXPECT_EQ(Screen::height(), 2560);
    // height = screen height / screen width x target width, truncated
    int target = 800;
    // 2560 / 1440 x 800 is 1422.2, cut to 1422. Without the float cast the integer division would
    // give 1 and the height would come out as 800.
    int h = static_cast<int>(static_cast<float>(Screen::height()) / Screen::width() * target);
    Screen::SetResolution(target, h, true);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{800, 1422}));
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::width(), 1440) << "the screen itself keeps its size";
}

TEST_F(DeviceTest, ResolutionDefaultsToTheScreenAndRefusesEmptySizes) {
    auto fake = std::make_shared<FakeDevice>();
    fake->screen = {720, 1280};
    Device::Set(fake);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{720, 1280}));
    // Only this call is accepted. The two refused ones pass true for full screen, so the check
    // below also shows that a bad size changes neither the resolution nor the mode, and each of
    // them logs one error.
    Screen::SetResolution(520, 924, false);
    Screen::SetResolution(0, 924, true);
    Screen::SetResolution(520, -1, true);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{520, 924}));
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(log->Count(LogLevel::Error), 2u);
}

TEST_F(DeviceTest, QualityLevelIsStoredAndClamped) {
    EXPECT_EQ(QualitySettings::names().size(), 3u);
    // With three names the valid levels are 0 to 2, so 5 is stored as 2 and -1 as 0.
    for (auto [asked, stored] : {std::pair{0, 0}, {1, 1}, {2, 2}, {5, 2}, {-1, 0}}) {
        QualitySettings::SetQualityLevel(asked);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), stored) << asked;
    }
}

TEST_F(DeviceTest, NeverSleepKeepsTheDisplayAwakeUntilGivenBack) {
    // The test keeps its own pointer to the fake so that it can see what the device was told, not
    // just what Screen remembers.
    auto fake = std::make_shared<FakeDevice>();
    Device::Set(fake);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kSystemSetting);
    Screen::SetSleepTimeout(Screen::kNeverSleep);
    EXPECT_TRUE(fake->keptAwake);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
    Screen::SetSleepTimeout(Screen::kSystemSetting);
    EXPECT_FALSE(fake->keptAwake);
}

TEST_F(DeviceTest, DesktopAnswersWithoutAWindow) {
    DesktopDevice d;
    // The standard lets hardware_concurrency return 0 when the count is unknown, hence the floor
    // of 1.
    EXPECT_EQ(d.ProcessorCount(), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    EXPECT_EQ(d.GraphicsShaderLevel(), 20) << "no accelerated renderer";
    EXPECT_GT(d.GraphicsMemorySize(), 0);
    EXPECT_EQ(d.ScreenSize(), (Resolution{1080, 1920}));
    d.SetKeepAwake(true);  // no window: nothing to hold off, and no failure
}

TEST_F(DeviceTest, DesktopScreenIsTheEngineSurface) {
    Graphics g;
    GraphicsOptions o;
    o.offscreen = true, o.windowWidth = 270, o.windowHeight = 480;
    std::string error;
    ASSERT_TRUE(g.Open(o, error)) << error;
    // Once a surface is attached to the engine, its 270 x 480 replaces the 1080 x 1920 answered
    // without a window.
    engine->SetGraphics(&g);
    DesktopDevice d;
    EXPECT_EQ(d.ScreenSize(), (Resolution{270, 480}));
    EXPECT_EQ(d.GraphicsShaderLevel(), 20) << "a software renderer";
    // The engine holds a plain pointer to the local g, so it is detached before g is destroyed.
    engine->SetGraphics(nullptr);
}

TEST_F(DeviceTest, VideoMemoryComesFromTheDrmReport) {
    namespace fs = std::filesystem;
    std::string root = dir->File("drm");
    EXPECT_EQ(DesktopDevice::ReadDrmVideoMemory(root), 0) << "no folder";
    fs::create_directories(root + "/card0/device");
    fs::create_directories(root + "/card0-HDMI-A-1/device");
    fs::create_directories(root + "/card1/device");
    EXPECT_EQ(DesktopDevice::ReadDrmVideoMemory(root), 0) << "no driver report";
    // 4294967296 bytes are 4096 MiB, the expected answer. The larger number under the connector
    // folder must not win, and the unreadable one must not spoil the result. Each stream is a
    // temporary that closes at the end of its statement, so the files are complete before they are
    // read.
    std::ofstream(root + "/card0/device/mem_info_vram_total") << "4294967296\n";
    std::ofstream(root + "/card0-HDMI-A-1/device/mem_info_vram_total") << "99999999999999\n";
    std::ofstream(root + "/card1/device/mem_info_vram_total") << "garbage";
    EXPECT_EQ(DesktopDevice::ReadDrmVideoMemory(root), 4096);
}

// LC_ALL beats LC_MESSAGES, which beats LANG. A POSIX value in LC_ALL still ends the search, so
// the fr_FR in LANG is not used.
TEST_F(DeviceTest, LocaleIsTheFirstSetOfTheLocaleVariables) {
    struct Case {
        const char *all, *messages, *lang, *expected;
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de_DE.UTF-8"},
        {nullptr, "ja_JP.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8"},
        {"ko_KR.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8", "ko_KR.UTF-8"},
        {"", nullptr, "fr_FR", "fr_FR"},
        {nullptr, nullptr, "C", ""},
        {"POSIX", nullptr, "fr_FR", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        SetEnv("LC_ALL", c.all);
        SetEnv("LC_MESSAGES", c.messages);
        SetEnv("LANG", c.lang);
        EXPECT_EQ(DesktopDevice::LocaleFromEnvironment(), c.expected) << (c.lang ? c.lang : "-");
    }
}
