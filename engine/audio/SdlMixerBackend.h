#pragma once
// Real playback through SDL2_mixer. Every voice is a mixer channel; the channels of one voice
// group carry that group's tag, so a group's volume and stop reach all its voices. Channels are
// added on demand (up to a cap); when none is left the group's oldest voice gives way.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public IAudioBackend {
public:
    // Opens the audio device (initializing SDL's audio subsystem). None, with the reason in
    // `error`, when there is no device.
    static std::unique_ptr<SdlMixerBackend> Open(std::string& error);
    ~SdlMixerBackend() override;

    const char* BackendName() const override { return "sdl2_mixer"; }
    bool Audible() const override { return true; }
    int CreateGroup() override;
    void ReleaseGroup(int group) override;
    void SetGroupVolume(int group, float volume) override;
    void PlayOneShot(int group, const AudioClip& clip, float volumeScale) override;
    void PlayMain(int group, const AudioClip& clip, bool loop) override;
    void StopMain(int group) override;
    bool MainPlaying(int group) const override;
    void StopAll(int group) override;
    int PlayingCount(int group) const override;

private:
    SdlMixerBackend() = default;
    struct Channel {
        int group = -1;
        float scale = 1;
        bool main = false;
    };
    struct Group {
        float volume = 1;
        int mainChannel = -1;
    };
    Mix_Chunk* Chunk(const AudioClip& clip);
    int FreeChannel(int group);
    int Start(int group, const AudioClip& clip, float scale, bool main, bool loop);
    void ApplyVolume(int channel);

    std::map<std::string, Mix_Chunk*> m_Chunks;  // by file path
    std::vector<Channel> m_Channels;
    std::map<int, Group> m_Groups;
    int m_NextGroup = 1;
};

}  // namespace engine
