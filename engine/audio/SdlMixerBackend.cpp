/*
 * Plays clips through SDL2_mixer by mapping voice groups onto its numbered channels. A play loads
 * or reuses the file's chunk, picks a channel, notes the owner and scale in a table indexed by
 * channel number, then sets the volume and starts. A group also remembers the channel of its main
 * voice. Channels are reused after a voice ends, so that number is checked against the table
 * before it is trusted.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/platform/Log.h"

namespace engine {

namespace {
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 128;
}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        // Undoes the subsystem start above, since no backend object exists yet whose destructor
        // could do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    // The table takes the count the mixer returns, so every index into it is also a mixer channel.
    int n = Mix_AllocateChannels(kInitialChannels);
    backend->m_Channels.resize(static_cast<size_t>(n));
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    // Order matters: voices stop before the chunks they read are freed, and the chunks go before
    // the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : m_Chunks) Mix_FreeChunk(chunk);
    m_Chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::Chunk(const AudioClip& clip) {
    // A clip without a file, such as a silent one, makes no sound here and is not logged as an
    // error.
    if (clip.Path().empty()) return nullptr;
    auto it = m_Chunks.find(clip.Path());
    if (it != m_Chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.Path().c_str());
    if (!chunk) Log::Error("Audio - cannot load {0}: {1}", clip.Path(), Mix_GetError());
    m_Chunks.emplace(clip.Path(), chunk);  // a failure is remembered, not retried every play
    return chunk;
}

int SdlMixerBackend::CreateGroup() {
    int id = m_NextGroup++;
    m_Groups[id];
    return id;
}

void SdlMixerBackend::ReleaseGroup(int group) {
    // Halting comes first because it finds the channels by the group tag that the loop then
    // removes.
    StopAll(group);
    for (size_t ch = 0; ch < m_Channels.size(); ++ch) {
        if (m_Channels[ch].group == group) {
            m_Channels[ch] = Channel{};
            Mix_GroupChannel(static_cast<int>(ch), -1);
        }
    }
    m_Groups.erase(group);
}

void SdlMixerBackend::ApplyVolume(int channel) {
    const Channel& c = m_Channels[static_cast<size_t>(channel)];
    auto it = m_Groups.find(c.group);
    float v = (it != m_Groups.end() ? it->second.volume : 0.f) * c.scale;
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlMixerBackend::SetGroupVolume(int group, float volume) {
    auto it = m_Groups.find(group);
    if (it == m_Groups.end()) return;
    it->second.volume = volume;
    // A voice's scale stays in the table, so a new group volume can be applied to it while it
    // plays.
    for (size_t ch = 0; ch < m_Channels.size(); ++ch)
        if (m_Channels[ch].group == group) ApplyVolume(static_cast<int>(ch));
}

// Tries an idle channel, then a larger pool, then a voice of the same group. Other groups' voices
// are never cut. It returns -1 when nothing can be had, and the new sound is dropped.
int SdlMixerBackend::FreeChannel(int group) {
    for (size_t ch = 0; ch < m_Channels.size(); ++ch)
        if (!Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
    if (static_cast<int>(m_Channels.size()) < kMaxChannels) {
        int before = static_cast<int>(m_Channels.size());
        // Grows by 16 at a time, from 32 to 48 and so on up to 128. The first added channel has
        // the old count as its index, so that is the one returned.
        int now = Mix_AllocateChannels(std::min(kMaxChannels, before + 16));
        m_Channels.resize(static_cast<size_t>(now));
        if (now > before) return before;
    }
    // Every channel is busy: the group's own oldest one-shot gives way.
    int oldest = Mix_GroupOldest(group);
    // A main voice, such as music, is not sacrificed for a new sound.
    if (oldest >= 0 && !m_Channels[static_cast<size_t>(oldest)].main) {
        Mix_HaltChannel(oldest);
        return oldest;
    }
    return -1;
}

// Shared path for both kinds of voice; returns the channel used, or -1 if nothing was started. The
// chunk is fetched before a channel is chosen, so a clip that fails to load cuts off no other
// voice.
int SdlMixerBackend::Start(int group, const AudioClip& clip, float scale, bool main, bool loop) {
    auto git = m_Groups.find(group);
    if (git == m_Groups.end()) return -1;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return -1;
    int ch = FreeChannel(group);
    if (ch < 0) return -1;
    // The channel may have been another group's main voice that ended; that group lets go of it.
    Channel& prev = m_Channels[static_cast<size_t>(ch)];
    if (prev.main) {
        auto pit = m_Groups.find(prev.group);
        if (pit != m_Groups.end() && pit->second.mainChannel == ch) pit->second.mainChannel = -1;
    }
    m_Channels[static_cast<size_t>(ch)] = Channel{group, scale, main};
    // The tag is what lets the mixer halt a whole group or find its oldest voice.
    Mix_GroupChannel(ch, group);
    // Needs the table entry written above, and comes before the start so the voice does not begin
    // at the channel's previous volume.
    ApplyVolume(ch);
    // For the mixer, -1 repeats without end and 0 plays once.
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("Audio - cannot play {0}: {1}", clip.Name(), Mix_GetError());
        return -1;
    }
    return ch;
}

void SdlMixerBackend::PlayOneShot(int group, const AudioClip& clip, float volumeScale) {
    Start(group, clip, volumeScale, false, false);
}

void SdlMixerBackend::PlayMain(int group, const AudioClip& clip, bool loop) {
    // The old main voice ends even if the new clip then fails to start; the group is left with no
    // main channel in that case.
    StopMain(group);
    int ch = Start(group, clip, 1.f, true, loop);
    auto it = m_Groups.find(group);
    if (it != m_Groups.end()) it->second.mainChannel = ch;
}

void SdlMixerBackend::StopMain(int group) {
    auto it = m_Groups.find(group);
    if (it == m_Groups.end() || it->second.mainChannel < 0) return;
    int ch = it->second.mainChannel;
    // Halts only if the channel still carries this group's main voice; otherwise it would cut a
    // sound that took the channel over.
    if (m_Channels[static_cast<size_t>(ch)].group == group && m_Channels[static_cast<size_t>(ch)].main) {
        Mix_HaltChannel(ch);
        // Clearing the flag lets the channel be reused as an ordinary ended voice.
        m_Channels[static_cast<size_t>(ch)].main = false;
    }
    it->second.mainChannel = -1;
}

bool SdlMixerBackend::MainPlaying(int group) const {
    auto it = m_Groups.find(group);
    if (it == m_Groups.end() || it->second.mainChannel < 0) return false;
    int ch = it->second.mainChannel;
    const Channel& c = m_Channels[static_cast<size_t>(ch)];
    return c.group == group && c.main && Mix_Playing(ch);
}

void SdlMixerBackend::StopAll(int group) {
    if (m_Groups.count(group)) Mix_HaltGroup(group);
    auto it = m_Groups.find(group);
    // The main voice was halted with the rest, so its channel number is dropped.
    if (it != m_Groups.end()) it->second.mainChannel = -1;
}

int SdlMixerBackend::PlayingCount(int group) const {
    int n = 0;
    // Table entries outlive their voices, so the mixer is asked which channels are really playing.
    for (size_t ch = 0; ch < m_Channels.size(); ++ch)
        if (m_Channels[ch].group == group && Mix_Playing(static_cast<int>(ch))) ++n;
    return n;
}

}  // namespace engine
