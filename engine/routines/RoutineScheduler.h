#pragma once
#include <coroutine>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace engine {

class Component;

enum class RoutineWait : uint8_t { None, NextFrame, EndOfFrame, Seconds, Realtime, Until, While };

struct RoutineState {
    uint64_t id = 0;
    Ref<Component> owner;
    bool hasOwner = false;
    std::vector<std::coroutine_handle<>> stack;  // root first; the top one is resumed
    RoutineWait wait = RoutineWait::None;
    uint64_t resumeFrame = 0;  // earliest frame for frame-based waits
    double until = 0;          // game or unscaled time for timed waits
    std::function<bool()> predicate;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

// Runs every routine of the process in start order. Owned by the engine.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;

    // Frame step 4 (everything but end-of-frame waits) and step 8 (end-of-frame waits).
    void ResumeFrame();
    void ResumeEndOfFrame();

    size_t Count() const { return m_Routines.size(); }
    void Clear();

    static RoutineState* Current();

private:
    void Resume(RoutineState& state);
    bool Ready(RoutineState& state) const;
    void Destroy(RoutineState& state);
    void Compact();

    std::vector<std::unique_ptr<RoutineState>> m_Routines;
    uint64_t m_NextId = 1;
    int m_Depth = 0;
};

}  // namespace engine
