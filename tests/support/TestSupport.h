#pragma once
// A headless engine with a throwaway data folder, in-memory settings and a log capture.
// Tests step it frame by frame; nothing sleeps and nothing reads the wall clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace testing_support {

// Makes a fresh folder under the system temp folder and removes it again.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return m_Path; }
    std::string File(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

// Makes a fresh table database of the game's schema, holding these row files (in the rows'
// asset format), the current one; a schema that cannot be read fails the test.
void LoadGameDatabase(const std::vector<std::string>& rowFiles);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of 1/60 s (or `dt`).
    void Step(float dt = 1.f / 60.f) { engine->Step(dt); }
    void StepFrames(int n, float dt = 1.f / 60.f) { engine->StepFrames(n, dt); }
    // Frames of `dt` until `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = 1.f / 60.f);
    engine::Scene& Scene() { return engine->ActiveScene(); }

    std::unique_ptr<TempDir> dir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::LogCapture> log;
};

}  // namespace testing_support
