// SDL's window events as the game reads them: the close button quits (pausing first, so the
// game saves), focus loss and minimize pause, focus and restore resume, a resize does neither.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/SdlPlatform.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Writes down each pause or resume in the order it arrives. The list belongs to the fixture and
// must be set before the first event, as the pointer is not checked.
class PauseProbe : public ComponentT<PauseProbe> {
public:
    std::vector<bool>* heard = nullptr;
    void OnAppPause(bool paused) override { heard->push_back(paused); }
};

class SdlPlatformTest : public testing_support::EngineTest {
protected:
    // Events left in SDL's queue are flushed so they cannot count as a test's own. The closing
    // Step runs a frame with the probe and platform in place before anything is pushed.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Scene().CreateObject("Probe").AddComponent<PauseProbe>()->heard = &heard;
        engine->SetPlatform(&platform);
        Step();
    }
    // The platform is detached before SDL shuts down, so no later frame polls a closed event
    // system.
    void TearDown() override {
        engine->SetPlatform(nullptr);
        EngineTest::TearDown();
        SDL_Quit();
    }
    // Only queues the event; the next Step delivers it.
    void Push(Uint8 windowEvent, int w = 0, int h = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        e.window.data1 = w;
        e.window.data2 = h;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    SdlPlatform platform{nullptr};
    std::vector<bool> heard;
};

TEST_F(SdlPlatformTest, WindowEventsPauseAndResumeOnce) {
    struct Case {
        Uint8 event;
        std::vector<bool> expected;  // what the frame's poll adds to `heard`
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, {true}},
        {SDL_WINDOWEVENT_MINIMIZED, {}},  // already paused
        {SDL_WINDOWEVENT_RESTORED, {false}},
        {SDL_WINDOWEVENT_FOCUS_GAINED, {}},  // already running
        {SDL_WINDOWEVENT_MINIMIZED, {true}},
        {SDL_WINDOWEVENT_FOCUS_GAINED, {false}},
        {SDL_WINDOWEVENT_SIZE_CHANGED, {}},
    };
    // The cases share one engine and their order matters: the first minimize is silent only
    // because the focus loss before it has already paused the game.
    for (const Case& c : cases) {
        heard.clear();
        Push(c.event, 800, 600);
        Step();
        EXPECT_EQ(heard, c.expected) << "window event " << int(c.event);
        EXPECT_FALSE(engine->QuitRequested());
    }
}

TEST_F(SdlPlatformTest, TheCloseButtonPausesThenQuits) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    Step();
    // One frame delivers both the pause and the quit request.
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_TRUE(engine->QuitRequested());
}

}  // namespace
