/*
 * Turns a sound key into a shared clip description by reading only the header facts of a WAV file:
 * rate, channels and frame count. A lookup goes through a process-wide cache first, then builds
 * the path, reads the bytes and walks their chunks. Failures are cached beside the clips, so a bad
 * key costs one file read and one log line until the cache is cleared.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "engine/platform/Assets.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::string path, int sampleRate, int channels, int64_t frames)
    : m_Name(std::move(name)), m_Path(std::move(path)), m_SampleRate(sampleRate), m_Channels(channels), m_Frames(frames) {}

// Divides as double, because a float holds whole frame counts exactly only up to 2^24, about six
// minutes at 44100 Hz. A rate of zero or less gives 0 instead of a division by zero.
float AudioClip::Length() const {
    return m_SampleRate > 0 ? static_cast<float>(static_cast<double>(m_Frames) / m_SampleRate) : 0.f;
}

namespace {
// WAV numbers are little-endian, so the bytes 10 27 00 00 (hex) read as 10000. The top byte is
// widened to unsigned first, since shifting a value of 128 or more by 24 would not fit a signed
// int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

// Walks the chunks from byte 12, skipping unknown ones, and returns at the first data chunk. The
// format chunk must come before it, because the frame size depends on it. `error` is written only
// on failure.
std::shared_ptr<const AudioClip> AudioClip::FromWavBytes(const std::string& name, const std::string& path,
                                                         const std::vector<uint8_t>& bytes, std::string& error) {
    const size_t n = bytes.size();
    const uint8_t* b = bytes.data();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= n) {
        uint32_t size = U32(b + pos + 4);
        const uint8_t* body = b + pos + 8;
        // The loop condition guarantees the eight header bytes, so this cannot wrap below zero.
        // The size in the header may claim more than is left.
        size_t available = n - (pos + 8);
        if (std::memcmp(b + pos, "fmt ", 4) == 0) {
            // A format chunk too short for the fields read below ends the walk, and the caller
            // gets the "no data chunk" error.
            if (size < 16 || available < 16) break;
            uint16_t format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
            // 1 = PCM; 0xFFFE = extensible, which our tool never writes but other editors do.
            if (format != 1 && format != 0xFFFE) {
                error = "not PCM";
                return nullptr;
            }
            haveFormat = true;
        } else if (std::memcmp(b + pos, "data", 4) == 0) {
            // With bits a positive multiple of 8, the frame size below is at least one byte, so
            // the division cannot be by zero.
            if (!haveFormat || channels <= 0 || rate <= 0 || bits <= 0 || bits % 8 != 0) {
                error = "data before a usable format chunk";
                return nullptr;
            }
            // A truncated file counts only the bytes that are there.
            size_t dataBytes = std::min<size_t>(size, available);
            // Whole frames only: 16-bit stereo takes 4 bytes a frame, so 44102 data bytes give
            // 11025 frames and the last 2 bytes are dropped.
            int64_t frames = static_cast<int64_t>(dataBytes / (static_cast<size_t>(channels) * (bits / 8)));
            return std::make_shared<AudioClip>(name, path, rate, channels, frames);
        }
        pos += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    error = "no data chunk";
    return nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::FromWavFile(const std::string& name, const std::string& path,
                                                        std::string& error) {
    auto bytes = Files::ReadBytes(path);
    if (!bytes) {
        error = "cannot read " + path;
        return nullptr;
    }
    return FromWavBytes(name, path, *bytes, error);
}

// At 1000 frames a second one frame is a millisecond, and the added half rounds to the nearest:
// 0.25 s gives 250 frames. The empty path marks it as having no file.
std::shared_ptr<const AudioClip> AudioClip::Silent(const std::string& name, float seconds) {
    const int rate = 1000;
    return std::make_shared<AudioClip>(name, std::string(), rate, 1, static_cast<int64_t>(seconds * rate + 0.5f));
}

namespace {
struct ClipCache {
    std::map<std::string, ClipRef> clips;
    std::set<std::string> failed;
};
ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}
std::string ClipPath(const std::string& key) { return Assets::Path("sounds/" + key + ".wav"); }
}  // namespace

// Looks in the clips, then in the failures, and only then at the disk. A file added after a failed
// lookup is therefore not noticed until Clear.
ClipRef AudioClips::Get(const std::string& key) {
    auto& cache = Cache();
    auto it = cache.clips.find(key);
    if (it != cache.clips.end()) return it->second;
    if (cache.failed.count(key)) return nullptr;
    std::string error;
    ClipRef clip = key.empty() ? nullptr : AudioClip::FromWavFile(key, ClipPath(key), error);
    if (!clip) {
        cache.failed.insert(key);
        Log::Error("AudioClips - no sound \"{0}\": {1}", key, error.empty() ? "empty key" : error);
        return nullptr;
    }
    cache.clips.emplace(key, clip);
    return clip;
}

bool AudioClips::Exists(const std::string& key) { return !key.empty() && Files::Exists(ClipPath(key)); }

std::vector<std::string> AudioClips::AllKeys() {
    std::vector<std::string> keys;
    // With the error code passed in, a missing folder yields an empty list instead of an
    // exception.
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(Assets::Path("sounds"), ec)) {
        if (entry.path().extension() == ".wav") keys.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified, so sorting keeps the result the same from run to run.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Clips still held elsewhere live on through their shared pointers; a later Get reads the file
// anew and makes a separate clip.
void AudioClips::Clear() {
    Cache().clips.clear();
    Cache().failed.clear();
}

}  // namespace engine
