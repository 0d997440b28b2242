#pragma once
// What plays sounds. Each audio source owns one voice group: any number of overlapping one-shot
// voices and at most one "main" voice (its own clip, possibly looping, as music uses it). A
// group's volume scales every voice in it, also the ones already playing.
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual const char* BackendName() const = 0;
    // False for the null backend: nothing is heard.
    virtual bool Audible() const = 0;

    virtual int CreateGroup() = 0;
    // Stops everything in the group and forgets it.
    virtual void ReleaseGroup(int group) = 0;
    virtual void SetGroupVolume(int group, float volume) = 0;

    // An overlapping voice at `volumeScale` times the group's volume.
    virtual void PlayOneShot(int group, const AudioClip& clip, float volumeScale) = 0;
    // Replaces the group's main voice and starts it from the beginning.
    virtual void PlayMain(int group, const AudioClip& clip, bool loop) = 0;
    virtual void StopMain(int group) = 0;
    virtual bool MainPlaying(int group) const = 0;
    // Stops the main voice and every one-shot of the group.
    virtual void StopAll(int group) = 0;
    // Voices of the group still sounding (main included).
    virtual int PlayingCount(int group) const = 0;

    // Once per frame (after tweens and animation).
    virtual void Update() {}
};

}  // namespace engine
