#pragma once
// Silent audio for tests and headless runs. It keeps every voice for the clip's length (in
// unscaled time, as real playback would), so "is it still playing" answers as a speaker would,
// and it records each play for tests to read.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public IAudioBackend {
public:
    struct PlayRecord {
        int group;
        std::string clip;
        bool oneShot;
        bool loop;
        float volume;  // group volume x scale when it started
        double time;   // unscaled seconds
    };

    // The play record is given its full room at once: a busy fight records plays every frame.
    NullAudioBackend() { m_Plays.reserve(kMaxPlays); }
    const char* BackendName() const override { return "null"; }
    bool Audible() const override { return false; }
    int CreateGroup() override;
    void ReleaseGroup(int group) override;
    void SetGroupVolume(int group, float volume) override;
    void PlayOneShot(int group, const AudioClip& clip, float volumeScale) override;
    void PlayMain(int group, const AudioClip& clip, bool loop) override;
    void StopMain(int group) override;
    bool MainPlaying(int group) const override;
    void StopAll(int group) override;
    int PlayingCount(int group) const override;
    void Update() override;

    // The latest plays (up to kMaxPlays), oldest first.
    static constexpr size_t kMaxPlays = 8192;
    // Voices a group keeps room for (the sound manager lets a few dozen sound at once).
    static constexpr size_t kGroupVoiceRoom = 64;
    const std::vector<PlayRecord>& Plays() const { return m_Plays; }
    // Plays of one clip key (all groups).
    int PlayCount(const std::string& clip) const;
    void ClearPlays() { m_Plays.clear(); }
    float GroupVolume(int group) const;
    size_t GroupCount() const { return m_Groups.size(); }

private:
    struct Voice {
        std::string clip;
        double start;
        double length;
        bool loop;
    };
    struct Group {
        float volume = 1;
        std::vector<Voice> oneShots;
        bool hasMain = false;
        Voice main;
    };
    static bool Sounding(const Voice& v, double now);
    void Record(PlayRecord record);
    std::map<int, Group> m_Groups;
    std::vector<PlayRecord> m_Plays;
    int m_NextGroup = 1;
};

}  // namespace engine
