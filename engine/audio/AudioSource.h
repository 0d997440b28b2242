#pragma once
// A component that plays clips: one-shots that overlap each other, and one clip of its own
// (`Play`, optionally looping, as the music channel uses it). Its volume scales everything it
// plays, also what is already playing. Deactivating or removing it stops its sounds.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class IAudioBackend;

class AudioSource : public ComponentT<AudioSource> {
public:
    AudioSource() = default;
    // A copy has its own voices (none playing).
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    template <class V>
    void Fields(V& v) {
        v("m_Volume", m_Volume);        // [0, 1]
        v("m_Loop", m_Loop);            // the own clip restarts when it ends
        v("m_PlayOnAwake", m_PlayOnAwake);
        v("m_ClipKey", m_ClipKey);      // the own clip, a key of assets/sounds (may be empty)
    }

    float Volume() const { return m_Volume; }
    void SetVolume(float volume);
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    bool PlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }

    // The own clip (none until set, or until `m_ClipKey` names one).
    ClipRef Clip() const;
    void SetClip(ClipRef clip);

    // Starts the own clip from the beginning (replacing itself if it plays).
    void Play();
    void Stop();
    bool IsPlaying() const;
    // An overlapping play of `clip` at `volumeScale` times the source's volume.
    void PlayOneShot(const ClipRef& clip, float volumeScale = 1.f);
    // Stops the own clip and every one-shot.
    void StopAllSounds();
    // One-shots and own clip still sounding.
    int PlayingCount() const;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnRemoved() override;

private:
    // The backend and this source's group in it, made on first use; none without audio.
    IAudioBackend* Backend(bool create);
    void ReleaseGroup();

    float m_Volume = 1;
    bool m_Loop = false;
    bool m_PlayOnAwake = false;
    std::string m_ClipKey;
    mutable ClipRef m_Clip;
    int m_Group = -1;
    uint64_t m_GroupSerial = 0;
};

}  // namespace engine
