#pragma once
// A sound as the game refers to it: a key ("coin_collect"), the WAV file it comes from and its
// length. Clips are plain data; each audio backend turns a clip into whatever it plays (the
// SDL2_mixer backend loads the file on first use, the null backend needs only the length).
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::string path, int sampleRate, int channels, int64_t frames);

    // The clip's key, also its file name without ".wav".
    const std::string& Name() const { return m_Name; }
    // Empty for a clip made in memory (tests).
    const std::string& Path() const { return m_Path; }
    // Seconds.
    float Length() const;
    int SampleRate() const { return m_SampleRate; }
    int Channels() const { return m_Channels; }
    int64_t Frames() const { return m_Frames; }

    // Reads the header of a PCM WAV file. None (and the reason in `error`) when the file is
    // missing or not a PCM WAV.
    static std::shared_ptr<const AudioClip> FromWavFile(const std::string& name, const std::string& path,
                                                        std::string& error);
    // Parses a PCM WAV header from bytes (the frames are counted from the data chunk's size).
    static std::shared_ptr<const AudioClip> FromWavBytes(const std::string& name, const std::string& path,
                                                         const std::vector<uint8_t>& bytes, std::string& error);
    // A silent clip of the given length that no file backs (tests and tools).
    static std::shared_ptr<const AudioClip> Silent(const std::string& name, float seconds);

private:
    std::string m_Name;
    std::string m_Path;
    int m_SampleRate;
    int m_Channels;
    int64_t m_Frames;
};

using ClipRef = std::shared_ptr<const AudioClip>;

// The game's sounds by key, from assets/sounds/<key>.wav, read once and shared.
class AudioClips {
public:
    // None (and a logged error, once per key) when the file is missing or unreadable.
    static ClipRef Get(const std::string& key);
    static bool Exists(const std::string& key);
    // Every key in assets/sounds, sorted.
    static std::vector<std::string> AllKeys();
    static void Clear();
};

}  // namespace engine
