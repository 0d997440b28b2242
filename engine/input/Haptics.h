#pragma once
// Haptic feedback. Desktops have no vibration motor, so the default backend does nothing; every
// request is recorded either way, so tests (and a debug overlay) can see what the game asked for.
#include <vector>

namespace engine {

enum class HapticType { Light = 0, Medium = 1, Failure = 2 };

class IHapticsBackend {
public:
    virtual ~IHapticsBackend() = default;
    virtual void Play(HapticType type) = 0;
};

class Haptics {
public:
    static void Light() { Play(HapticType::Light); }
    static void Medium() { Play(HapticType::Medium); }
    static void Failure() { Play(HapticType::Failure); }
    static void Play(HapticType type);

    static const std::vector<HapticType>& Calls();
    static void ClearCalls();
    // None restores the no-op backend.
    static void SetBackend(IHapticsBackend* backend);
};

}  // namespace engine
