/*
 * Sets up and clears away what a headless engine test runs in. SetUp makes the folder first, then
 * points the file directories at it, reloads settings, and starts the log capture before the
 * engine. TearDown destroys the engine while the capture and folder still exist, then resets the
 * process-wide clock, random source and time.
 */
#include "tests/support/TestSupport.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/db/TableDatabase.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"

namespace testing_support {

TempDir::TempDir() {
    std::string base = std::filesystem::temp_directory_path().string() + "/stagewalker-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable,
    // zero-terminated copy.
    std::vector<char> buf(base.begin(), base.end());
    buf.push_back('\0');
    char* made = ::mkdtemp(buf.data());
    m_Path = made ? made : base;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
}

void LoadGameDatabase(const std::vector<std::string>& rowFiles) {
    auto schema = engine::Assets::LoadText("data/schema.json");
    ASSERT_TRUE(schema) << "the game's table schema";
    engine::TableDatabase::SetInstance(engine::TableDatabase::FromJson(*schema, rowFiles));
}

void EngineTest::SetUp() {
    dir = std::make_unique<TempDir>();
    engine::Files::OverrideDirs(dir->Path(), dir->File("config"));
    engine::Settings::Reload();
    engine::Log::SetConsoleMinimum(engine::LogLevel::Warning);
    engine::Random::InitState(12345);
    engine::Input::Reset();
    log = std::make_unique<engine::LogCapture>();
    engine = std::make_unique<engine::Engine>();
}

void EngineTest::TearDown() {
    engine.reset();
    log.reset();
    dir.reset();
    // A test that scripted the clock, the random source or the time scale leaves none of it
    // to the next one.
    engine::Clock::Set(nullptr);
    engine::Random::SetSource(nullptr);
    engine::Time::Reset();
}

void EngineTest::StepSeconds(float seconds, float dt) {
    // The slack keeps float error from adding a frame: a quotient of 60.00001 less 0.0001 rounds
    // up to 60, not 61.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    StepFrames(frames, dt);
}

}  // namespace testing_support
