#pragma once
// The engine's audio: owns the backend (SDL2_mixer in a window, the null backend for tests and
// headless runs) and steps it once a frame. Audio sources reach it through `Current()`; with no
// audio system in the engine they play nothing.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioSystem : public EngineSystem {
public:
    // No backend given: the null backend.
    explicit AudioSystem(std::unique_ptr<IAudioBackend> backend = nullptr);
    ~AudioSystem() override;

    int Order() const override { return SystemOrder::Audio; }
    const char* SystemName() const override { return "Audio"; }
    void AfterTick() override;

    IAudioBackend& Backend() { return *m_Backend; }
    // Closes the device before SDL shuts down; the game runs on silent.
    void Shutdown();
    // Each system gets its own serial, so a voice group made under one engine is never released
    // through another (tests make many engines in one process).
    uint64_t Serial() const { return m_Serial; }

    // The running engine's audio system, or none.
    static AudioSystem* Current();

    // The window's choice: SDL2_mixer when a device opens, else the null backend (logged).
    static std::unique_ptr<IAudioBackend> OpenDeviceOrNull();

private:
    std::unique_ptr<IAudioBackend> m_Backend;
    uint64_t m_Serial;
};

}  // namespace engine
