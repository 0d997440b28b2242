/*
 * Runs tweens and sequences: a manager owns the cores, steps them once per frame and removes the
 * finished or killed ones. The Tween and Sequence handles hold only an id and look the core up at
 * each call, so a handle to a removed tween simply does nothing. Time flows from AfterTick through
 * Update and Step to GoTo, which picks the loop and renders; a sequence then drives its nested
 * tweens through the same GoTo. Callbacks may create or kill tweens at any point, so `killed` is
 * checked again after them, and cores are destroyed only when no pass is running.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/HookFaults.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {
// A callback is game code: a fault in it is logged and the tween goes on.
void FireCallback(const std::function<void()>& callback, const char* what) {
    HookFaults::Run(nullptr, what, [&] { callback(); });
}
}  // namespace
namespace tween_detail {

// The pool takes no lock, so allocating from it and giving back to it must stay on one thread.
std::pmr::memory_resource* Memory() {
    // Never freed: tweens of engines that outlive static destruction may still give room back.
    static auto* pool = new std::pmr::unsynchronized_pool_resource();
    return pool;
}

namespace {
// Float frame times summed over many frames land a hair short of a duration.
constexpr double kEpsilon = 1e-6;

// Looks without creating: null means that no tween system exists, and callers treat that as having
// no tweens. EnsureManager is for calls that need one to be there.
Manager* CurrentManager() {
    TweenSystem* s = TweenSystem::Current();
    return s ? &s->Manager() : nullptr;
}
Manager& EnsureManager() {
    if (TweenSystem* s = TweenSystem::Current()) return s->Manager();
    return TweenSystem::Ensure(Engine::Get()).Manager();
}

struct EmptyCore final : Core {
    void Render(double, int, bool) override {}
};

}  // namespace

// A nested tween's length on its sequence's timeline (endless loops count once).
double TimelineLength(const Core& c) {
    // A negative full duration marks an endless tween. With delay 0.5 and duration 2, an endless
    // one takes 2.5 on the timeline.
    double full = c.FullDuration();
    return c.delay + (full < 0 ? c.duration : full);
}

// Turns elapsed time into a loop number and a time within that loop, renders, then fires the
// callbacks. With duration 2, time 5 is loop 2 at t = 1. The result is false once the tween has
// been killed.
bool Core::GoTo(double time) {
    int loop = 0;
    double t = 0;
    bool done = false;
    double full = FullDuration();
    // A zero length would divide by zero below, so such a tween finishes in one step, even with
    // endless loops.
    if (duration <= 0) {
        done = true;
        loop = loops > 0 ? loops - 1 : 0;
    } else if (full >= 0 && time >= full - kEpsilon) {
        // The end is rendered as the last loop at its full duration. Dividing would give the start
        // of a loop that does not exist.
        loop = loops - 1;
        t = duration;
        done = true;
    } else {
        loop = int(std::floor(time / duration));
        t = time - loop * duration;
        if (t < 0) t = 0;
    }
    // Odd loops run backwards: with duration 2, time 3 falls in loop 1, and time 5 in loop 2 runs
    // forwards again.
    bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
    if (isSequence) {
        // Finish the loops passed over, so their callbacks fire, then start the new one.
        auto* seq = static_cast<SequenceCore*>(this);
        // If one long frame jumps from loop 0 to loop 2, loops 0 and 1 are each rendered to their
        // end and all items reset, before loop 2 is rendered below.
        while (lastLoop < loop) {
            Render(duration, lastLoop, false);
            if (killed) return false;
            for (auto& it : seq->items) {
                it.fired = false;
                if (it.tween) it.tween->Rewind();
            }
            ++lastLoop;
        }
    }
    lastLoop = loop;
    if (duration <= 0)
        Render(duration, loop, backwards);
    else
        Render(t, loop, backwards);
    if (killed) return false;
    if (onUpdate) FireCallback(onUpdate, "tween OnUpdate");
    if (killed) return false;
    if (done) {
        // Set before the callback, so OnComplete already sees the tween as complete and a Kill
        // from inside it returns at once.
        completed = true;
        if (onComplete) FireCallback(onComplete, "tween OnComplete");
    }
    return !killed;
}

// One dead target anywhere in the tree stops the whole sequence. Killed nested tweens are left
// out, but finished ones still count.
bool SequenceCore::AllTargetsAlive() const {
    if (!TargetAlive()) return false;
    for (auto& it : items)
        if (it.tween && !it.tween->killed && !it.tween->AllTargetsAlive()) return false;
    return true;
}

// Runs after `started` is set, and AsSequence refuses a started sequence, so no item can be added
// once the list is sorted. The strict comparison keeps equal times in order.
void SequenceCore::Startup() {
    if (sorted) return;
    // By time, equal times in the order added. An insertion sort: the lists are short and
    // mostly in order already, and it needs no buffer.
    for (size_t i = 1; i < items.size(); ++i)
        for (size_t j = i; j > 0 && items[j].at < items[j - 1].at; --j) std::swap(items[j], items[j - 1]);
    sorted = true;
}

void SequenceCore::Rewind() {
    Core::Rewind();
    for (auto& it : items) {
        it.fired = false;
        if (it.tween) it.tween->Rewind();
    }
}

void SequenceCore::Render(double t, int, bool) {
    // Items in timeline order; a callback or tween whose time has come runs, each tween's own
    // callbacks right after its step. Anything may kill the sequence meanwhile.
    for (size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        if (!it.tween) {
            if (!it.fired && t >= it.at - kEpsilon) {
                // Marked before the call, so the callback runs once per pass; Rewind and the loop
                // change in GoTo arm it again.
                it.fired = true;
                if (it.callback) FireCallback(it.callback, "sequence callback");
                if (killed) return;
            }
            continue;
        }
        Core& c = *it.tween;
        if (c.killed || c.completed) continue;
        // Time on the nested tween's own clock: t = 3 with at = 1 and delay = 0.5 gives 1.5. It
        // may exceed the tween's length, as GoTo then stops it at its end.
        double local = t - it.at - c.delay;
        if (local < -kEpsilon) continue;
        if (local < 0) local = 0;
        if (!c.started) {
            c.started = true;
            if (c.onStart) FireCallback(c.onStart, "tween OnStart");
            if (killed) return;
            // If OnStart killed only this nested tween, the rest of the sequence still goes on.
            if (c.killed) continue;
            c.Startup();
        }
        c.elapsed = local;
        c.GoTo(local);
        if (killed) return;
    }
}

// ---------------------------------------------------------------- manager

Manager::~Manager() {
    m_Active.clear();
    m_ById.clear();
}

// The handle carries the id rather than the pointer. The raw pointer is taken before the move,
// because `core` is empty afterwards.
Tween Manager::Add(std::unique_ptr<Core> core) {
    core->id = s_NextId++;
    Core* raw = core.get();
    m_ById[raw->id] = raw;
    m_Active.push_back(std::move(core));
    CheckCapacity();
    return Tween(raw->id);
}

Core* Manager::Find(uint64_t id) const {
    auto it = m_ById.find(id);
    return it == m_ById.end() ? nullptr : it->second;
}

// Ownership moves to the sequence and leaves an empty slot in m_Active until the next Compact,
// which is why the loops over m_Active test for null. The id stays registered, so the tween's
// handle still finds it. The search runs backwards because new tweens are added at the end.
std::unique_ptr<Core> Manager::TakeForSequence(uint64_t id) {
    Core* c = Find(id);
    if (!c || c->nested || c->started || c->killed) return nullptr;
    for (size_t i = m_Active.size(); i-- > 0;)
        if (m_Active[i].get() == c) {
            std::unique_ptr<Core> out = std::move(m_Active[i]);
            out->nested = true;
            return out;
        }
    return nullptr;
}

// The target check comes before the delay and OnStart, so a tween whose target died while it
// waited never starts.
void Manager::Step(Core& c, double dt) {
    if (c.killed || c.completed || c.paused) return;
    if (!c.AllTargetsAlive()) {
        c.killed = true;  // its target is gone: no callback may reach it
        return;
    }
    if (c.delayElapsed < c.delay) {
        c.delayElapsed += dt;
        if (c.delayElapsed < c.delay - kEpsilon) return;
        // The part of the frame beyond the delay goes to the tween: delay 1, 0.9 waited and a
        // frame of 0.3 leave 0.2.
        dt = c.delayElapsed - c.delay;
        c.delayElapsed = c.delay;
    }
    if (!c.started) {
        c.started = true;
        if (c.onStart) FireCallback(c.onStart, "tween OnStart");
        if (c.killed) return;
        c.Startup();
    }
    c.elapsed += dt;
    c.GoTo(c.elapsed);
}

// m_Depth counts the passes in progress. While it is above zero, kills only mark cores, so indices
// and references held by outer loops stay valid.
void Manager::Update(float scaledDt, float unscaledDt) {
    ++m_Depth;
    // Tweens made during this pass (by callbacks) wait for the next frame.
    size_t count = m_Active.size();
    for (size_t i = 0; i < count; ++i) {
        Core* c = m_Active[i].get();
        if (!c) continue;
        float dt = c->ignoreTimeScale ? unscaledDt : scaledDt;
        if (dt <= 0) continue;  // frozen: time scale 0
        Step(*c, dt);
    }
    --m_Depth;
    if (m_Depth == 0) Compact();
}

// A sequence owns its nested cores, so their ids must leave the map too, or the map would keep
// pointers to destroyed cores.
void Manager::Forget(Core& c) {
    m_ById.erase(c.id);
    if (c.isSequence)
        for (auto& it : static_cast<SequenceCore&>(c).items)
            if (it.tween) Forget(*it.tween);
}

// Destroys cores and shifts the list, so it must run only at depth 0. Forget comes before the
// reset because it reads the core and its items.
void Manager::Compact() {
    for (auto& p : m_Active)
        if (p && (p->killed || p->completed)) {
            Forget(*p);
            p.reset();
        }
    std::erase_if(m_Active, [](const std::unique_ptr<Core>& p) { return !p; });
}

// With `complete`, the tween jumps to its end and fires its callbacks, skipping any delay left.
// Endless tweens, nested tweens and those with a dead target are just stopped. The core may be
// destroyed before this returns, so a caller outside a pass must not touch it afterwards.
void Manager::KillCore(Core& c, bool complete) {
    if (c.killed || c.completed) return;
    if (complete && !c.nested && c.FullDuration() >= 0 && c.AllTargetsAlive()) {
        // Raised so that a kill from one of these callbacks cannot destroy `c` while it is still
        // in use here.
        ++m_Depth;
        if (!c.started) {
            c.started = true;
            if (c.onStart) FireCallback(c.onStart, "tween OnStart");
            if (!c.killed) c.Startup();
        }
        if (!c.killed) c.GoTo(c.FullDuration());
        --m_Depth;
    }
    c.killed = true;
    if (m_Depth == 0) Compact();
}

// Only tweens in the manager's own list are compared by target; those nested in a sequence are not
// visited. A null target matches nothing.
int Manager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    ++m_Depth;
    size_t count = m_Active.size();
    for (size_t i = 0; i < count; ++i) {
        Core* c = m_Active[i].get();
        if (!c || c->killed || c->completed || !c->hasTarget || c->target.Get() != target) continue;
        KillCore(*c, complete);
        ++n;
    }
    if (--m_Depth == 0) Compact();
    return n;
}

void Manager::KillAll(bool complete) {
    ++m_Depth;
    // Tweens created by callbacks during the pass lie past this count and survive.
    size_t count = m_Active.size();
    for (size_t i = 0; i < count; ++i)
        if (Core* c = m_Active[i].get()) KillCore(*c, complete);
    if (--m_Depth == 0) Compact();
}

int Manager::ActiveCount() const {
    int n = 0;
    for (auto& p : m_Active)
        if (p && !p->killed && !p->completed) ++n;
    return n;
}

// Reserves room only; the lists still grow beyond it. The id map also holds nested tweens, which
// m_Active does not.
void Manager::SetCapacity(int tweens, int sequences) {
    tweenCapacity = std::max(tweens, 1);
    sequenceCapacity = std::max(sequences, 1);
    m_Active.reserve(size_t(tweenCapacity + sequenceCapacity));
    m_ById.reserve(size_t(tweenCapacity + sequenceCapacity) * 2);
}

void Manager::CheckCapacity() {
    int tweens = 0, sequences = 0;
    if (m_Active.size() <= size_t(tweenCapacity)) return;  // cheap common case
    for (auto& p : m_Active)
        if (p && !p->killed && !p->completed) (p->isSequence ? sequences : tweens)++;
    bool over = false;
    if (tweens > tweenCapacity) tweenCapacity = tweens, over = true;
    if (sequences > sequenceCapacity) sequenceCapacity = sequences, over = true;
    // The warning appears once per manager, while the capacities go on rising.
    if (over && !m_Warned) {
        m_Warned = true;
        Log::Warning("Tweens - more tweens than reserved; capacity raised to {0} tweens / {1} sequences",
                     tweenCapacity, sequenceCapacity);
    }
}

}  // namespace tween_detail

// ---------------------------------------------------------------- system

TweenSystem::TweenSystem() { s_Current = this; }
TweenSystem::~TweenSystem() {
    // A newer system may have taken over s_Current; destroying an older one must not disconnect
    // it.
    if (s_Current == this) s_Current = nullptr;
}

void TweenSystem::AfterTick() { m_Manager.Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

TweenSystem& TweenSystem::Ensure(Engine& engine) {
    return engine.EnsureSystem<TweenSystem>();
}

// ---------------------------------------------------------------- handles

using tween_detail::Core;

Core* Tween::Core() const {
    if (m_Id == 0) return nullptr;
    auto* m = tween_detail::CurrentManager();
    return m ? m->Find(m_Id) : nullptr;
}

bool Tween::IsActive() const {
    auto* c = Core();
    return c && !c->killed && !c->completed;
}
bool Tween::IsPlaying() const {
    auto* c = Core();
    return c && !c->killed && !c->completed && !c->paused;
}
// Once Compact has removed a finished tween, the handle no longer finds it and this returns false
// again.
bool Tween::IsComplete() const {
    auto* c = Core();
    return c && c->completed;
}
Tween& Tween::SetEase(Ease ease) {
    if (auto* c = Core()) c->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* c = Core()) {
        // Zero loops count as one; a negative number means endless.
        c->loops = loops == 0 ? 1 : loops;
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto* c = Core()) c->delay = seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    if (auto* c = Core()) {
        c->hasTarget = target != nullptr;
        c->target.Reset(const_cast<Object*>(target));
    }
    return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (auto* c = Core()) c->ignoreTimeScale = ignore;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (auto* c = Core()) c->relative = relative;
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* c = Core()) c->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* c = Core()) c->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnStart(std::function<void()> callback) {
    if (auto* c = Core()) c->onStart = std::move(callback);
    return *this;
}
void Tween::Kill(bool complete) {
    auto* c = Core();
    auto* m = tween_detail::CurrentManager();
    if (c && m) m->KillCore(*c, complete);
}
void Tween::Pause() {
    if (auto* c = Core()) c->paused = true;
}
void Tween::Play() {
    if (auto* c = Core()) c->paused = false;
}
float Tween::Duration() const {
    auto* c = Core();
    return c ? float(c->duration) : 0.f;
}
// Counts from the end of the delay and across all loops, while Duration is the length of one loop.
float Tween::Elapsed() const {
    auto* c = Core();
    return c ? float(c->elapsed) : 0.f;
}
int Tween::CompletedLoops() const {
    auto* c = Core();
    if (!c) return 0;
    if (c->completed) return c->loops;
    return c->duration > 0 ? int(c->elapsed / c->duration) : 0;
}

// ---------------------------------------------------------------- sequences

namespace {
// Returns null for a sequence that has started, so building calls made after that leave it
// unchanged.
tween_detail::SequenceCore* AsSequence(Core* c) {
    if (!c || !c->isSequence || c->started || c->killed) return nullptr;
    return static_cast<tween_detail::SequenceCore*>(c);
}
void AddItem(tween_detail::SequenceCore& s, double at, Tween tween) {
    auto* m = tween_detail::CurrentManager();
    if (!m) return;
    auto core = m->TakeForSequence(tween.Id());
    if (!core) {
        Log::Warning("Tweens - a tween that already started or sits in a sequence cannot join another");
        return;
    }
    // Measured before the core is moved into the item.
    double len = tween_detail::TimelineLength(*core);
    tween_detail::SequenceCore::Item item;
    item.at = at;
    item.tween = std::move(core);
    s.items.push_back(std::move(item));
    s.lastStart = at;
    // An item that fits inside does not change the length: with duration 3, one of length 1 at 1
    // leaves 3, while one of length 2 at 2.5 gives 4.5.
    s.duration = std::max(s.duration, at + len);
}
void Shift(tween_detail::SequenceCore& s, double by) {
    for (auto& it : s.items) it.at += by;
    s.duration += by;
    s.lastStart += by;
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
    if (auto* s = AsSequence(Core())) AddItem(*s, s->duration, tween);
    return *this;
}
// Starts together with the tween added last: after appending A (2 s) and B (1 s), a joined tween
// starts at 2. Intervals and callbacks added in between do not change that.
Sequence& Sequence::Join(Tween tween) {
    if (auto* s = AsSequence(Core())) AddItem(*s, s->lastStart, tween);
    return *this;
}
Sequence& Sequence::Insert(float at, Tween tween) {
    if (auto* s = AsSequence(Core())) AddItem(*s, at > 0 ? at : 0, tween);
    return *this;
}
Sequence& Sequence::Prepend(Tween tween) {
    auto* s = AsSequence(Core());
    auto* m = tween_detail::CurrentManager();
    if (!s || !m) return *this;
    tween_detail::Core* c = m->Find(tween.Id());
    if (!c) return *this;
    double len = tween_detail::TimelineLength(*c);
    // AddItem sets lastStart to 0, so the old value is kept and moved along with the rest. With
    // lastStart 2 and a prepended second, Join then starts at 3.
    double lastStart = s->lastStart;
    Shift(*s, len);
    AddItem(*s, 0, tween);
    s->lastStart = lastStart + len;
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = AsSequence(Core())) s->duration += seconds > 0 ? seconds : 0;
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = AsSequence(Core())) Shift(*s, seconds > 0 ? seconds : 0);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(Core() ? float(Core()->duration) : 0.f, std::move(callback));
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (auto* s = AsSequence(Core())) {
        tween_detail::SequenceCore::Item item;
        item.at = at > 0 ? at : 0;
        item.callback = std::move(callback);
        s->items.push_back(std::move(item));
        // A callback past the end extends the sequence; otherwise the sequence would finish before
        // reaching it.
        s->duration = std::max(s->duration, double(item.at > 0 ? at : 0));
    }
    return *this;
}
Sequence& Sequence::PrependCallback(std::function<void()> callback) {
    if (auto* s = AsSequence(Core())) {
        tween_detail::SequenceCore::Item item;
        item.at = 0;
        item.callback = std::move(callback);
        // Put at the front because the sort keeps equal times in list order, so it runs before
        // other items at 0. Unlike Prepend, it shifts nothing.
        s->items.insert(s->items.begin(), std::move(item));
    }
    return *this;
}

// ---------------------------------------------------------------- free functions

namespace Tweens {
namespace detail {
// Creates the tween system on first use, so tweens can be made without any setup.
Tween Register(std::unique_ptr<tween_detail::Core> core) { return tween_detail::EnsureManager().Add(std::move(core)); }
}  // namespace detail

Tween Delay(float duration) {
    auto core = std::make_unique<tween_detail::EmptyCore>();
    core->duration = duration > 0 ? duration : 0;
    return detail::Register(std::move(core));
}

Sequence NewSequence() {
    auto core = std::make_unique<tween_detail::SequenceCore>();
    // The flag is what allows the casts to SequenceCore elsewhere, so it must be set on this type
    // alone.
    core->isSequence = true;
    return Sequence(detail::Register(std::move(core)).Id());
}

int Kill(const Object* target, bool complete) {
    auto* m = tween_detail::CurrentManager();
    return m ? m->Kill(target, complete) : 0;
}
void KillAll(bool complete) {
    if (auto* m = tween_detail::CurrentManager()) m->KillAll(complete);
}
void SetCapacity(int tweens, int sequences) { tween_detail::EnsureManager().SetCapacity(tweens, sequences); }
int TweenCapacity() {
    auto* m = tween_detail::CurrentManager();
    return m ? m->tweenCapacity : 0;
}
int SequenceCapacity() {
    auto* m = tween_detail::CurrentManager();
    return m ? m->sequenceCapacity : 0;
}
int ActiveCount() {
    auto* m = tween_detail::CurrentManager();
    return m ? m->ActiveCount() : 0;
}
}  // namespace Tweens

}  // namespace engine
