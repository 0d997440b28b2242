#pragma once
// The step kinds of a scripted play-through and what they share while one process plays: the
// scripted finger, the events heard, the clock the scenario moves.
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/core/Engine.h"


namespace engine {
class Button;
}

namespace app {

// The scripted finger: input a step queued is applied right after the frame's input reset, so
// the game reads it in that very frame as it would read a real press.
class ScriptedPlatform : public engine::PlatformEvents {
public:
    void Poll(engine::Engine&) override;
    void Queue(std::function<void()> apply) { m_Queued.push_back(std::move(apply)); }

private:
    std::vector<std::function<void()>> m_Queued;
};

// What lives as long as one process of the play-through.
struct ScenarioSession {
    ScriptedPlatform platform;
    std::string dataDir;
    // The scenario's clock: it starts where the scenario says and runs on with the frames; the
    // "move_clock" step jumps it.
    std::shared_ptr<engine::FakeClock> clock;
    // Every key broadcast to all listeners: how often, and the number of the last broadcast.
    std::map<std::string, int64_t, std::less<>> eventCounts;
    std::map<std::string, int64_t, std::less<>> eventLast;
    int64_t eventNumber = 0;
    // The event numbers when the running step and the one before it began: "wait_event" wants
    // one newer than the earlier, so the event of the action just before it counts.
    int64_t stepBegan = 0;
    int64_t previousStepBegan = 0;
    // The screen's texts "keep_texts" kept, by name; they go on to the next process of a restart.
    std::map<std::string, nlohmann::json, std::less<>> keptTexts;
    // The numbers "keep_number" kept, by name (an account value, a number read off the screen);
    // a comparison's "$name" reads them. They go on to the next process of a restart too.
    std::map<std::string, double, std::less<>> keptNumbers;
    // Set by "restart": this process ends after the step, the next one goes on on the same folder.
    bool restart = false;
    bool killed = false;  // the restart is a kill: no orderly quit, nothing saved on the way out
    // A screenshot to write after this frame is drawn (the offscreen surface is open when the
    // scenario takes any), and whether the last one was written.
    std::string pendingShot;
    bool shotFailed = false;
};

// A finger's tap on one button, kept from frame to frame while it goes on: aimed at a point
// that reaches the button until the button stands still there, then down, then up.
struct ButtonTap {
    bool down = false;
    glm::vec2 point{0.f};
    int64_t aimed = 0;   // frames spent aiming
    int64_t waited = 0;  // frames waited for the button to come within reach
};

enum class StepState {
    Running,  // call again next frame
    Done,     // finished; the frame runs before the next step
    Passed,   // a condition already held: the next step starts in this same frame
};

struct StepContext {
    engine::Engine& engine;
    ScenarioSession& session;
    const nlohmann::json& step;
    int64_t frame = 0;  // frames this step has run, 0 on its first call
    std::string failure;
    // Scratch kept from one call of a step to the next.
    int phase = 0;
    glm::vec2 point{0.f};
    int64_t mark = 0;
    int attempt = 0;
    ButtonTap tap;
    // A condition a long step waits for (steer's "until") counts only events of that step.
    bool ownEventsOnly = false;

    StepState Fail(std::string why) {
        failure = std::move(why);
        return StepState::Running;
    }
};

using StepHandler = std::function<StepState(StepContext&)>;

// Every step kind, by its "do" name. A new kind is one entry here.
const std::map<std::string, StepHandler>& StepKinds();
// One frame of answering the card choice on the screen: the candidate of `slot` pressed once the
// buttons are up, then "keep", "use" (now) or "close". Done once the answer is pressed; uses
// the context's phase from `firstPhase` on.
StepState ChooseCard(StepContext& c, int slot, const std::string& answer, int firstPhase);
// One frame of a player's tap on `button` (`name` for a failure) through the canvas's pointer
// path: the finger waits while the button still moves (a popup growing in), comes down on a
// point that reaches it and lifts on the next frame; Done once lifted. A missing, grey or covered
// button fails the step, as it would stop a player. Uses the context's `tap`.
StepState TapOn(StepContext& c, engine::Button* button, const std::string& name);
// TapOn for a button the game has just put up (a popup growing from nothing, answers fading
// in): while no tap would reach it yet, the finger waits up to `grace` frames, then the tap
// fails naming what covers it.
StepState TapOnceReachable(StepContext& c, engine::Button* button, const std::string& name, int64_t grace = 60);
// Whether the button takes room on the canvas: one on a panel scaled to nothing (an offer put
// away) is not shown, though it is active.
bool ButtonShown(engine::Button& button);
// The active button of that name in the scene, or none.
engine::Button* FindActiveButton(engine::Engine& engine, const std::string& name);
// Whether the card choice's buttons are up (pressable once a candidate is picked).
bool CardChoiceWaiting(engine::Engine& engine);

// False with the fault in `error` for a step no kind takes.
bool CheckStep(const nlohmann::json& step, std::string& error);

}  // namespace app
