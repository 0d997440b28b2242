#pragma once
// Our tween engine. A tween moves one property (float, vector or colour, through a getter and a
// setter) from the value it reads when it starts to an end value; a sequence lays tweens,
// pauses and callbacks out on a timeline. Everything runs in frame step 5 (TweenSystem), in
// creation order, by the frame's game time: the time scale 0 freezes them, deactivating an
// object does not. Several tweens may drive one property; the newest applies last in a frame.
//
//   Tween t = Tweens::To([this] { return m_Alpha; }, [this](float a) { m_Alpha = a; }, 1.f, 0.3f)
//                 .SetEase(Ease::OutCubic).SetTarget(this).OnComplete([this] { Done(); });
//   Sequence s = Tweens::NewSequence().AppendCallback(a).Append(t).AppendInterval(0.5f);
//
// A tween with a target is dropped, without any callback, once the target is destroyed (a
// sequence is dropped when it or any tween in it loses its target). `Tween` and `Sequence` are
// weak handles: they read as inactive once the tween completed or was killed.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <memory_resource>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,      // each loop starts over from the start value
    Yoyo,         // every second loop runs backwards
    Incremental,  // each loop continues from where the last one ended
};

namespace tween_detail {
struct Core;
class Manager;
}  // namespace tween_detail

class Tween {
public:
    Tween() = default;
    explicit Tween(uint64_t id) : m_Id(id) {}

    uint64_t Id() const { return m_Id; }
    // Exists, not killed and not completed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(Ease ease);
    // loops < 0: endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // The tween is dropped silently once `target` is destroyed; also the key of Tweens::Kill.
    Tween& SetTarget(const Object* target);
    // Runs in unscaled time (menus in a pause).
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // Start from `value`-relative: the end value becomes start + end.
    Tween& SetRelative(bool relative = true);
    // Right after each of the tween's own steps (also the last one).
    Tween& OnUpdate(std::function<void()> callback);
    // After the last step of the last loop. Not run when the tween is killed.
    Tween& OnComplete(std::function<void()> callback);
    // Once, on the first step, before the value is applied.
    Tween& OnStart(std::function<void()> callback);

    // Stops the tween where it is; without `complete` none of its callbacks run any more, with
    // it the tween jumps to its end and completes. Safe from inside its own callbacks.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    float Duration() const;  // one loop, without the delay
    float Elapsed() const;   // time run since the start, delay excluded
    int CompletedLoops() const;

    friend bool operator==(const Tween& a, const Tween& b) { return a.m_Id == b.m_Id; }

protected:
    tween_detail::Core* Core() const;
    uint64_t m_Id = 0;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(uint64_t id) : Tween(id) {}

    // A tween joins a sequence before the sequence's first step; afterwards it is refused.
    Sequence& Append(Tween tween);
    // At the same time as the last appended or inserted item.
    Sequence& Join(Tween tween);
    Sequence& Insert(float at, Tween tween);
    Sequence& Prepend(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);
    Sequence& PrependCallback(std::function<void()> callback);

    // The Tween setters, returning the sequence.
    Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetDelay(float s) { Tween::SetDelay(s); return *this; }
    Sequence& SetTarget(const Object* t) { Tween::SetTarget(t); return *this; }
    Sequence& SetIgnoreTimeScale(bool i = true) { Tween::SetIgnoreTimeScale(i); return *this; }
    Sequence& OnUpdate(std::function<void()> c) { Tween::OnUpdate(std::move(c)); return *this; }
    Sequence& OnComplete(std::function<void()> c) { Tween::OnComplete(std::move(c)); return *this; }
    Sequence& OnStart(std::function<void()> c) { Tween::OnStart(std::move(c)); return *this; }
};

namespace tween_detail {

// Where tweens, sequences and their bookkeeping live: freed room is kept and handed to the next
// tween, so a frame that starts and ends tweens (a health bar's every change) asks the heap for
// nothing. Main thread only, like the rest of the tween engine.
std::pmr::memory_resource* Memory();

// One tween or sequence. Internal; reached through the handles.
struct Core {
    virtual ~Core() = default;
    static void* operator new(std::size_t size) { return Memory()->allocate(size, alignof(std::max_align_t)); }
    static void operator delete(void* p, std::size_t size) { Memory()->deallocate(p, size, alignof(std::max_align_t)); }
    uint64_t id = 0;
    bool isSequence = false;
    double duration = 0;
    double delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool ignoreTimeScale = false;
    bool relative = false;
    bool hasTarget = false;
    Ref<Object> target;
    std::function<void()> onUpdate, onComplete, onStart;

    bool nested = false;  // owned by a sequence
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;
    double elapsed = 0;  // since the end of the delay
    double delayElapsed = 0;
    int lastLoop = 0;

    bool TargetAlive() const { return !hasTarget || target.Get() != nullptr; }
    virtual bool AllTargetsAlive() const { return TargetAlive(); }
    double FullDuration() const { return loops < 0 ? -1 : duration * loops; }

    // Reads the start value (first step of each run).
    virtual void Startup() {}
    // Shows the state at `time` since the start (loops applied). Returns false when the tween
    // was killed meanwhile (by one of its callbacks).
    bool GoTo(double time);
    // Puts the tween back to before its first step (a restarting sequence loop).
    virtual void Rewind() {
        started = completed = false;
        elapsed = delayElapsed = 0;
        lastLoop = 0;
    }

protected:
    // One loop's state at loop-local time `t` of loop `loop`.
    virtual void Render(double t, int loop, bool backwards) = 0;
};

// Colours subtract channel by channel (the change of a colour tween).
inline Color operator-(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }

template <class T>
struct ValueCore final : Core {
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T start{}, end{}, change{};
    bool hasFrom = false;
    T from{};

    void Startup() override {
        start = hasFrom ? from : getter();
        change = relative ? end : end - start;
    }
    void Render(double t, int loop, bool backwards) override {
        float u = duration > 0 ? float(t / duration) : 1.f;
        if (backwards) u = 1 - u;
        float e = Evaluate(ease, u);
        if (loopType == LoopType::Incremental) e += float(loop);
        setter(Mix(start, change, e));
    }
    static T Mix(const T& s, const T& c, float e) {
        if constexpr (std::is_same_v<T, Color>)
            return Color{s.r + c.r * e, s.g + c.g * e, s.b + c.b * e, s.a + c.a * e};
        else
            return s + c * e;
    }
};

struct SequenceCore final : Core {
    struct Item {
        double at = 0;
        std::unique_ptr<Core> tween;     // or none for a callback
        std::function<void()> callback;
        bool fired = false;
    };
    std::pmr::vector<Item> items{Memory()};
    double lastStart = 0;  // start of the last appended/inserted item (for Join)
    bool sorted = false;

    bool AllTargetsAlive() const override;
    void Startup() override;
    void Rewind() override;

protected:
    void Render(double t, int loop, bool backwards) override;
};

}  // namespace tween_detail

class TweenSystem;

namespace Tweens {

// A tween of a property from its value at the start to `end` over `duration` seconds (game
// time). T is float, glm::vec2, glm::vec3, glm::vec4 or Color.
template <class T, class G, class S>
Tween To(G getter, S setter, T end, float duration);
// The same, starting from `from` instead of the getter's value.
template <class T, class G, class S>
Tween FromTo(G getter, S setter, T from, T end, float duration);
// A tween of nothing (a pure timer: use its callbacks).
Tween Delay(float duration);
Sequence NewSequence();

// Kills every top-level tween and sequence whose target is `target`. Returns how many.
int Kill(const Object* target, bool complete = false);
void KillAll(bool complete = false);
// Room reserved for running tweens and sequences; more grow it (with a warning once).
void SetCapacity(int tweens, int sequences);
int TweenCapacity();
int SequenceCapacity();
// Running top-level tweens and sequences.
int ActiveCount();

namespace detail {
Tween Register(std::unique_ptr<tween_detail::Core> core);
}

template <class T, class G, class S>
Tween To(G getter, S setter, T end, float duration) {
    auto core = std::make_unique<tween_detail::ValueCore<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->end = end;
    core->duration = duration > 0 ? duration : 0;
    return detail::Register(std::move(core));
}

template <class T, class G, class S>
Tween FromTo(G getter, S setter, T from, T end, float duration) {
    auto core = std::make_unique<tween_detail::ValueCore<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->hasFrom = true;
    core->from = from;
    core->end = end;
    core->duration = duration > 0 ? duration : 0;
    return detail::Register(std::move(core));
}

}  // namespace Tweens
}  // namespace engine
