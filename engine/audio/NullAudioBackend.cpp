/*
 * Simulates playback with the unscaled clock alone: a voice is a start time and a length, and
 * whether it sounds is worked out when asked. Each play also goes into a bounded record with the
 * volume it started at. Group ids count up and are not reused, so calls with a released id find
 * nothing and have no effect.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

int NullAudioBackend::CreateGroup() {
    int id = m_NextGroup++;
    m_Groups[id].oneShots.reserve(kGroupVoiceRoom);
    return id;
}

void NullAudioBackend::ReleaseGroup(int group) { m_Groups.erase(group); }

void NullAudioBackend::Record(PlayRecord record) {
    // A headless session plays for hours: the older half goes once the record is full.
    if (m_Plays.size() >= kMaxPlays)
        m_Plays.erase(m_Plays.begin(), m_Plays.begin() + static_cast<std::ptrdiff_t>(kMaxPlays / 2));
    m_Plays.push_back(std::move(record));
}

void NullAudioBackend::SetGroupVolume(int group, float volume) {
    auto it = m_Groups.find(group);
    if (it != m_Groups.end()) it->second.volume = volume;
}

float NullAudioBackend::GroupVolume(int group) const {
    auto it = m_Groups.find(group);
    return it != m_Groups.end() ? it->second.volume : 0.f;
}

void NullAudioBackend::PlayOneShot(int group, const AudioClip& clip, float volumeScale) {
    auto it = m_Groups.find(group);
    if (it == m_Groups.end()) return;
    double now = Time::UnscaledTimeAsDouble();
    it->second.oneShots.push_back({clip.Name(), now, clip.Length(), false});
    // The volume is a snapshot: a group at 0.5 with scale 0.5 records 0.25, and later volume
    // changes leave it alone.
    Record({group, clip.Name(), true, false, it->second.volume * volumeScale, now});
}

void NullAudioBackend::PlayMain(int group, const AudioClip& clip, bool loop) {
    auto it = m_Groups.find(group);
    if (it == m_Groups.end()) return;
    double now = Time::UnscaledTimeAsDouble();
    it->second.hasMain = true;
    // Overwrites the previous main voice, while the one-shots of the group go on.
    it->second.main = {clip.Name(), now, clip.Length(), loop};
    Record({group, clip.Name(), false, loop, it->second.volume, now});
}

void NullAudioBackend::StopMain(int group) {
    auto it = m_Groups.find(group);
    if (it != m_Groups.end()) it->second.hasMain = false;
}

// The end is exclusive: a voice of 0.5 s started at 10.0 no longer sounds at 10.5. A looping one
// sounds until it is stopped or replaced.
bool NullAudioBackend::Sounding(const Voice& v, double now) { return v.loop || now < v.start + v.length; }

bool NullAudioBackend::MainPlaying(int group) const {
    auto it = m_Groups.find(group);
    return it != m_Groups.end() && it->second.hasMain && Sounding(it->second.main, Time::UnscaledTimeAsDouble());
}

void NullAudioBackend::StopAll(int group) {
    auto it = m_Groups.find(group);
    if (it == m_Groups.end()) return;
    it->second.hasMain = false;
    it->second.oneShots.clear();
}

int NullAudioBackend::PlayingCount(int group) const {
    auto it = m_Groups.find(group);
    if (it == m_Groups.end()) return 0;
    double now = Time::UnscaledTimeAsDouble();
    int n = MainPlaying(group) ? 1 : 0;
    // Ended one-shots may still be listed until the next Update, so each is tested instead of
    // taking the list's size.
    for (auto& v : it->second.oneShots) n += Sounding(v, now) ? 1 : 0;
    return n;
}

// Only frees room; the queries test the time themselves and do not depend on it. An ended main
// voice stays stored and simply counts as silent.
void NullAudioBackend::Update() {
    double now = Time::UnscaledTimeAsDouble();
    for (auto& [id, g] : m_Groups) {
        std::erase_if(g.oneShots, [now](const Voice& v) { return !Sounding(v, now); });
    }
}

// Counts what the record still holds, so plays dropped by trimming or ClearPlays are not included.
int NullAudioBackend::PlayCount(const std::string& clip) const {
    return static_cast<int>(std::count_if(m_Plays.begin(), m_Plays.end(), [&](const PlayRecord& r) { return r.clip == clip; }));
}

}  // namespace engine
