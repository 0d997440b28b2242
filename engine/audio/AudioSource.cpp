/*
 * Connects a component to its voice group in the current audio backend. Plays create the group on
 * demand, while stops, queries and volume changes use only a group that already exists. The group
 * id counts only together with the serial of the audio system that made it, so an id left from an
 * earlier system is treated as no group.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace engine {

// The group fields are left at their defaults, so the copy makes its own group on its first play
// and cannot stop the original's voices.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentT<AudioSource>(other),
      m_Volume(other.m_Volume),
      m_Loop(other.m_Loop),
      m_PlayOnAwake(other.m_PlayOnAwake),
      m_ClipKey(other.m_ClipKey),
      m_Clip(other.m_Clip) {}

AudioSource::~AudioSource() { ReleaseGroup(); }

IAudioBackend* AudioSource::Backend(bool create) {
    AudioSystem* system = AudioSystem::Current();
    if (!system) return nullptr;
    if (m_Group >= 0 && m_GroupSerial == system->Serial()) return &system->Backend();
    if (!create) return nullptr;
    m_Group = system->Backend().CreateGroup();
    m_GroupSerial = system->Serial();
    // The volume may have been set while no group existed, so a new group has to be given it here.
    system->Backend().SetGroupVolume(m_Group, m_Volume);
    return &system->Backend();
}

void AudioSource::ReleaseGroup() {
    if (m_Group < 0) return;
    AudioSystem* system = AudioSystem::Current();
    // Ids from different backends can be equal, so without the serial test this could release
    // another source's group.
    if (system && system->Serial() == m_GroupSerial) system->Backend().ReleaseGroup(m_Group);
    m_Group = -1;
}

void AudioSource::SetVolume(float volume) {
    m_Volume = std::clamp(volume, 0.f, 1.f);
    if (IAudioBackend* b = Backend(false)) b->SetGroupVolume(m_Group, m_Volume);
}

ClipRef AudioSource::Clip() const {
    // Resolved on first need and then kept. A key that fails leaves the clip empty, and later
    // calls are answered by the failure cache.
    if (!m_Clip && !m_ClipKey.empty()) m_Clip = AudioClips::Get(m_ClipKey);
    return m_Clip;
}

void AudioSource::SetClip(ClipRef clip) {
    m_Clip = std::move(clip);
    m_ClipKey = m_Clip ? m_Clip->Name() : std::string();
}

void AudioSource::Play() {
    ClipRef clip = Clip();
    if (!clip) return;
    // The loop flag is handed over at the start of a play, so changing it later affects the next
    // Play, not the current voice.
    if (IAudioBackend* b = Backend(true)) b->PlayMain(m_Group, *clip, m_Loop);
}

void AudioSource::Stop() {
    if (IAudioBackend* b = Backend(false)) b->StopMain(m_Group);
}

bool AudioSource::IsPlaying() const {
    // Backend(false) changes no member, so casting away const here has no visible effect.
    auto* self = const_cast<AudioSource*>(this);
    IAudioBackend* b = self->Backend(false);
    return b && b->MainPlaying(m_Group);
}

void AudioSource::PlayOneShot(const ClipRef& clip, float volumeScale) {
    if (!clip) return;
    if (IAudioBackend* b = Backend(true)) b->PlayOneShot(m_Group, *clip, volumeScale);
}

void AudioSource::StopAllSounds() {
    if (IAudioBackend* b = Backend(false)) b->StopAll(m_Group);
}

int AudioSource::PlayingCount() const {
    auto* self = const_cast<AudioSource*>(this);
    IAudioBackend* b = self->Backend(false);
    return b ? b->PlayingCount(m_Group) : 0;
}

void AudioSource::OnActivated() {
    if (m_PlayOnAwake) Play();
}

void AudioSource::OnDeactivated() { StopAllSounds(); }

// Leaves the group id at -1, so the destructor's own release then does nothing.
void AudioSource::OnRemoved() { ReleaseGroup(); }

}  // namespace engine
