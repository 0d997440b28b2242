/*
 * Runs coroutines step by step for the frame loop. Start stores a RoutineState and runs the first
 * step at once; an awaited wait is recorded in that state, and ResumeFrame or ResumeEndOfFrame
 * resumes the routine once it is ready. Nested routines share one state, whose stack holds their
 * frames with the innermost on top. Finished states stay in m_Routines until Compact can erase
 * them, which the passes allow only while no step is executing.
 */
#include "engine/routines/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
// The routine whose step is executing on this thread; Resume saves and restores it around nested
// steps.
thread_local RoutineState* t_Current = nullptr;
}  // namespace

RoutineState* RoutineScheduler::Current() { return t_Current; }

// ---- promise ----

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    RoutineState* state = h.promise().state;
    // With a stack of [parent, child] the size is 2 and index 0 is resumed, so the parent goes on
    // within the same Resume call.
    if (state && state->stack.size() > 1) return state->stack[state->stack.size() - 2];
    // Only a root gets here. Its frame is still suspended; Resume destroys it once the no-op
    // handle gives control back.
    if (state) state->finished = true;
    return std::noop_coroutine();
}

// Because the exception stops here, a failing child still ends normally and its parent continues.
void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine failed: {0}", e.what());
    } catch (...) {
        Log::Error("Routine failed");
    }
}

static Routine::promise_type::WaitAwaiter SetWait(RoutineState* s, RoutineWait kind) {
    if (s) {
        s->wait = kind;
        // At frame 10 this gives 11, so a predicate is first tested on the next frame even if it
        // already holds.
        s->resumeFrame = Time::FrameCount() + 1;
    }
    return {s};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return SetWait(state, RoutineWait::NextFrame);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
    auto a = SetWait(state, RoutineWait::EndOfFrame);
    // Replaces the next-frame value, so that a wait begun before the end-of-frame pass is met by
    // that pass in the same frame.
    if (state) state->resumeFrame = Time::FrameCount();
    return a;
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
    auto a = SetWait(state, RoutineWait::Seconds);
    // At game time 12.0 a wait of 0.5 gives 12.5. Ready ignores resumeFrame for timed waits.
    if (state) state->until = Time::TimeAsDouble() + w.seconds;
    return a;
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitSecondsRealtime w) {
    auto a = SetWait(state, RoutineWait::Realtime);
    if (state) state->until = Time::UnscaledTimeAsDouble() + w.seconds;
    return a;
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    auto a = SetWait(state, RoutineWait::Until);
    if (state) state->predicate = std::move(w.predicate);
    return a;
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    auto a = SetWait(state, RoutineWait::While);
    if (state) state->predicate = std::move(w.predicate);
    return a;
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return {child.Release(), state};
}

std::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    child.promise().state = state;
    // The child must be on top before it runs, since its own waits and children go into the shared
    // state. Returning its handle starts it immediately.
    state->stack.push_back(child);
    state->wait = RoutineWait::None;
    return child;
}

void Routine::promise_type::ChildAwaiter::await_resume() noexcept {
    if (!child) return;
    // Popped before the frame is destroyed, or Destroy would later meet a dead handle.
    if (state && !state->stack.empty() && state->stack.back() == child) state->stack.pop_back();
    child.destroy();
    child = {};
}

// ---- scheduler ----

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = m_NextId++;
    state->owner = Ref<Component>(owner);
    // Tells a routine that never had an owner from one whose owner is gone; both read as null.
    state->hasOwner = owner != nullptr;
    handle.promise().state = state.get();
    state->stack.push_back(handle);
    // Refers to the heap object, so it stays valid when the first step starts more routines and
    // m_Routines grows.
    RoutineState& s = *state;
    m_Routines.push_back(std::move(state));
    RoutineHandle result{s.id};
    Resume(s);  // the first step runs inside the call that starts it
    return result;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& s : m_Routines)
        if (s->id == handle.id) return !s->finished && !s->stopped;
    return false;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& s : m_Routines) {
        if (s->id != handle.id) continue;
        s->stopped = true;
        // Only a suspended frame may be destroyed. A routine that stops itself is just flagged,
        // and Resume cleans up after the step.
        if (!s->running) Destroy(*s);
        return;
    }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& s : m_Routines) {
        if (!s->hasOwner || s->stopped) continue;
        Component* c = s->owner.Get();
        if (c == owner || c == nullptr) {
            s->stopped = true;
            if (!s->running) Destroy(*s);
        }
    }
}

void RoutineScheduler::Destroy(RoutineState& s) {
    // Top first: a child frame never outlives its parent's.
    while (!s.stack.empty()) {
        s.stack.back().destroy();
        s.stack.pop_back();
    }
    s.finished = true;
}

void RoutineScheduler::Resume(RoutineState& s) {
    if (s.finished || s.stopped || s.stack.empty()) return;
    RoutineState* prev = t_Current;
    t_Current = &s;
    s.running = true;
    s.wait = RoutineWait::None;
    // A routine that starts another raises this to 2; a pass run from inside a step therefore
    // erases nothing that outer loops still use.
    ++m_Depth;
    s.stack.back().resume();
    --m_Depth;
    s.running = false;
    t_Current = prev;
    if (s.finished || s.stopped) Destroy(s);
}

bool RoutineScheduler::Ready(RoutineState& s) const {
    if (s.finished || s.stopped || s.running) return false;
    if (s.hasOwner) {
        Component* c = s.owner.Get();
        if (!c) return false;
    }
    switch (s.wait) {
        case RoutineWait::None:
        case RoutineWait::EndOfFrame:
            return false;
        case RoutineWait::NextFrame:
            return Time::FrameCount() >= s.resumeFrame;
        case RoutineWait::Seconds:
            return Time::TimeAsDouble() >= s.until;
        case RoutineWait::Realtime:
            return Time::UnscaledTimeAsDouble() >= s.until;
        case RoutineWait::Until:
            // Without a predicate an Until wait never ends, whereas a While wait ends on the next
            // frame.
            return Time::FrameCount() >= s.resumeFrame && s.predicate && s.predicate();
        case RoutineWait::While:
            return Time::FrameCount() >= s.resumeFrame && !(s.predicate && s.predicate());
    }
    return false;
}

void RoutineScheduler::ResumeFrame() {
    // Routines started during this pass first run inside their Start call; they are not
    // resumed again in the same pass.
    size_t count = m_Routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *m_Routines[i];
        if (s.hasOwner && !s.owner && !s.finished) {
            s.stopped = true;
            Destroy(s);
            continue;
        }
        if (Ready(s)) Resume(s);
    }
    if (m_Depth == 0) Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    size_t count = m_Routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *m_Routines[i];
        if (s.finished || s.stopped || s.wait != RoutineWait::EndOfFrame) continue;
        if (s.hasOwner && !s.owner) {
            s.stopped = true;
            Destroy(s);
            continue;
        }
        // A routine that awaits EndOfFrame again here is already behind the index, so it waits for
        // the next pass.
        if (Time::FrameCount() >= s.resumeFrame) Resume(s);
    }
    if (m_Depth == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(m_Routines, [](const std::unique_ptr<RoutineState>& s) { return s->finished && !s->running; });
}

// A routine that calls this from its own step keeps its state and goes on.
void RoutineScheduler::Clear() {
    for (auto& s : m_Routines)
        if (!s->running) Destroy(*s);
    std::erase_if(m_Routines, [](const std::unique_ptr<RoutineState>& s) { return !s->running; });
}

}  // namespace engine
