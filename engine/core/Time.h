#pragma once
// The engine's clock for one frame. Game time, frame dt and fixed dt are scaled by the time
// scale; unscaled time runs on in a pause. Written only by the engine's frame loop.
#include <cstdint>

namespace engine {

class Time {
public:
    static float time() { return static_cast<float>(s_Time); }
    static float deltaTime() { return s_DeltaTime; }
    static float unscaledTime() { return static_cast<float>(s_UnscaledTime); }
    static float unscaledDeltaTime() { return s_UnscaledDeltaTime; }
    static float fixedDeltaTime() { return s_FixedDeltaTime; }
    static float fixedTime() { return static_cast<float>(s_FixedTime); }
    static float timeScale() { return s_TimeScale; }
    static void SetTimeScale(float scale) { s_TimeScale = scale < 0 ? 0 : scale; }
    static uint64_t FrameCount() { return s_FrameCount; }
    static int TargetFrameRate() { return s_TargetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_TargetFrameRate = fps; }
    static bool InFixedStep() { return s_InFixedStep; }

    // Double-precision clocks, so long sessions and timed waits do not drift.
    static double TimeAsDouble() { return s_Time; }
    static double UnscaledTimeAsDouble() { return s_UnscaledTime; }

    static void Reset();

private:
    friend class Engine;
    static inline double s_Time = 0;
    static inline double s_UnscaledTime = 0;
    static inline double s_FixedTime = 0;
    static inline float s_DeltaTime = 0;
    static inline float s_UnscaledDeltaTime = 0;
    static inline float s_FixedDeltaTime = 0.02f;
    static inline float s_TimeScale = 1;
    static inline uint64_t s_FrameCount = 0;
    static inline int s_TargetFrameRate = 60;
    static inline bool s_InFixedStep = false;
};

inline void Time::Reset() {
    s_Time = s_UnscaledTime = s_FixedTime = 0;
    s_DeltaTime = s_UnscaledDeltaTime = 0;
    s_FixedDeltaTime = 0.02f;
    s_TimeScale = 1;
    s_FrameCount = 0;
    s_TargetFrameRate = 60;
    s_InFixedStep = false;
}

}  // namespace engine
