/*
 * Owns the one backend that audio sources play through and gives each system a distinct serial.
 * The backend pointer is kept non-null from construction through shutdown, so callers use it
 * without a check.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Starts at 1 because a source's serial begins at 0, which must match no system.
uint64_t g_NextSerial = 1;
}

AudioSystem::AudioSystem(std::unique_ptr<IAudioBackend> backend)
    : m_Backend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()), m_Serial(g_NextSerial++) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::AfterTick() { m_Backend->Update(); }

// The null backend is made first; the assignment then destroys the old backend, whose destructor
// does the closing.
void AudioSystem::Shutdown() { m_Backend = std::make_unique<NullAudioBackend>(); }

AudioSystem* AudioSystem::Current() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

std::unique_ptr<IAudioBackend> AudioSystem::OpenDeviceOrNull() {
    std::string error;
    if (auto sdl = SdlMixerBackend::Open(error)) {
        Log::Info("Audio - {0} device open", sdl->BackendName());
        return sdl;
    }
    Log::Warning("Audio - no sound device ({0}); the game runs silent", error);
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
