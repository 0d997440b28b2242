/*
 * Checks sound from the WAV header up to the mixer. Clip tests build WAV bytes in memory and also
 * measure the shipped sounds. Source tests run an AudioSystem whose backend records plays and
 * group volumes without a device, and advance time by stepping frames, so a sound ends when enough
 * game time has passed. The last test makes the same kind of calls on the SDL mixer with its dummy
 * driver.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Scene.h"
#include "engine/platform/Assets.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Builds a PCM file of silence whose data chunk is as long as it claims. The RIFF size is left at
// 0, so the clip reader must not depend on it.
std::vector<uint8_t> Wav(int rate, int channels, int bits, uint32_t dataBytes, bool extraChunk = false) {
    std::vector<uint8_t> out;
    // WAV numbers are little-endian, so the lowest byte goes first.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { out.push_back(v & 0xff); out.push_back(v >> 8); };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF"); put32(0); tag("WAVE");
    tag("fmt "); put32(16); put16(1); put16(static_cast<uint16_t>(channels)); put32(static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
    put32(static_cast<uint32_t>(rate * channels * bits / 8)); put16(static_cast<uint16_t>(channels * bits / 8));
    put16(static_cast<uint16_t>(bits));
    // The chunk claims 3 bytes but takes up 4. A reader that skips only 3 would look for the data
    // tag one byte too early.
    if (extraChunk) { tag("LIST"); put32(3); out.insert(out.end(), {1, 2, 3, 0}); }  // odd size, padded
    tag("data"); put32(dataBytes);
    out.resize(out.size() + dataBytes, 0);
    return out;
}

TEST(AudioClipTest, LengthFromTheWavHeader) {
    struct Case { int rate, channels, bits; uint32_t bytes; bool extra; float seconds; };
    // Length is data bytes over bytes per second: 44100 / 44100 = 1 s, 88200 / 176400 = 0.5 s and
    // 2000 / 8000 = 0.25 s.
    const Case cases[] = {
        {22050, 1, 16, 22050 * 2, false, 1.0f},
        {44100, 2, 16, 44100 * 4 / 2, true, 0.5f},
        {8000, 1, 8, 2000, false, 0.25f},
    };
    for (auto& c : cases) {
        std::string error;
        auto clip = AudioClip::FromWavBytes("k", "", Wav(c.rate, c.channels, c.bits, c.bytes, c.extra), error);
        ASSERT_TRUE(clip) << error;
        EXPECT_NEAR(clip->Length(), c.seconds, 1e-5f);
    }
    std::string error;
    std::vector<uint8_t> junk = {'R', 'I', 'F', 'F', 0, 0};
    EXPECT_FALSE(AudioClip::FromWavBytes("k", "", junk, error));
    EXPECT_FALSE(error.empty());
}

TEST(AudioClipTest, EverySoundAssetIsAReadableShortClip) {
    auto keys = AudioClips::AllKeys();
    ASSERT_GE(keys.size(), 40u);
    for (auto& key : keys) {
        ClipRef clip = AudioClips::Get(key);
        ASSERT_TRUE(clip) << key;
        EXPECT_GT(clip->Length(), 0.01f) << key;
        // Music may last up to 30 s and other sounds up to 2 s. rfind with position 0 is a prefix
        // test; last_boss is listed by name because it lacks the prefix.
        EXPECT_LT(clip->Length(), key.rfind("bgm_", 0) == 0 || key == "last_boss" ? 30.f : 2.f) << key;
    }
}

class AudioSourceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        audio = &engine->AddSystem<AudioSystem>();
        // The cast is unchecked, so it relies on a newly added AudioSystem using the null backend.
        backend = static_cast<NullAudioBackend*>(&audio->Backend());
        Scene();
    }
    AudioSystem* audio = nullptr;
    NullAudioBackend* backend = nullptr;
};

TEST_F(AudioSourceTest, OneShotsOverlapAndEndAfterTheirLength) {
    auto* source = Scene().CreateObject("Sfx").AddComponent<AudioSource>();
    auto clip = AudioClip::Silent("beep", 0.5f);
    source->PlayOneShot(clip);
    source->PlayOneShot(clip, 0.5f);
    EXPECT_EQ(source->PlayingCount(), 2);
    EXPECT_FALSE(source->IsPlaying()) << "one-shots are not the source's own clip";
    StepSeconds(0.6f);
    EXPECT_EQ(source->PlayingCount(), 0);
    // The list of plays is a history: both entries remain after the sounds have ended.
    ASSERT_EQ(backend->Plays().size(), 2u);
    EXPECT_FLOAT_EQ(backend->Plays()[1].volume, 0.5f);
}

TEST_F(AudioSourceTest, OwnClipLoopsUntilStoppedAndVolumeReachesTheGroup) {
    auto* source = Scene().CreateObject("Music").AddComponent<AudioSource>();
    source->SetLoop(true);
    source->SetClip(AudioClip::Silent("song", 1.f));
    source->Play();
    StepSeconds(3.f);
    EXPECT_TRUE(source->IsPlaying());
    source->SetVolume(0.25f);
    // The source's volume is set on its group, so it reaches a sound that is already playing.
    EXPECT_FLOAT_EQ(backend->GroupVolume(backend->Plays().back().group), 0.25f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingStopsItsSoundsAndFreesItsGroup) {
    auto& obj = Scene().CreateObject("Sfx");
    auto* source = obj.AddComponent<AudioSource>();
    source->PlayOneShot(AudioClip::Silent("long", 10.f));
    EXPECT_EQ(source->PlayingCount(), 1);
    obj.SetActive(false);
    EXPECT_EQ(source->PlayingCount(), 0);
    obj.SetActive(true);
    source->PlayOneShot(AudioClip::Silent("long", 10.f));
    // Still one group after going inactive and back, so a source does not gather a new one each
    // time.
    EXPECT_EQ(backend->GroupCount(), 1u);
    engine::Destroy(&obj);
    Step();
    EXPECT_EQ(backend->GroupCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipNamedByKey) {
    auto& obj = Scene().CreateObject("Music");
    // Kept inactive while it is set up, so that the clip, loop and play-on-awake settings are in
    // place when activation starts the sound.
    obj.SetActive(false);
    auto* source = obj.AddComponent<AudioSource>();
    source->SetLoop(true);
    source->SetPlayOnAwake(true);
    source->SetClip(AudioClips::Get("bgm_main"));
    obj.SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(backend->Plays().back().clip, "bgm_main");
}

TEST(AudioSourceNoSystemTest, WithoutAnAudioSystemNothingPlaysAndNothingBreaks) {
    testing_support::TempDir dir;
    // No AudioSystem is added to this engine, so the source has no backend to play on.
    Engine e;
    auto* source = e.Scenes().CreateEmptyScene("s").CreateObject("a").AddComponent<AudioSource>();
    source->PlayOneShot(AudioClip::Silent("x", 1));
    source->Play();
    EXPECT_EQ(source->PlayingCount(), 0);
}

}  // namespace

namespace {

// The real mixer on SDL's dummy audio driver (the test run sets SDL_AUDIODRIVER=dummy): the same
// calls the window makes, minus the speaker.
TEST(SdlMixerBackendTest, PlaysStopsAndReleasesOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real sound card in tests
    std::string error;
    auto backend = SdlMixerBackend::Open(error);
    // A machine without a usable driver skips the test instead of failing it.
    if (!backend) GTEST_SKIP() << "no audio driver: " << error;
    ClipRef music = AudioClips::Get("bgm_main");
    ClipRef click = AudioClips::Get("ui_click");
    ASSERT_TRUE(music && click);
    int bgm = backend->CreateGroup();
    int sfx = backend->CreateGroup();
    backend->SetGroupVolume(bgm, 0.25f);
    backend->PlayMain(bgm, *music, true);
    for (int i = 0; i < 40; ++i) backend->PlayOneShot(sfx, *click, 1.f);  // more voices than channels at start
    EXPECT_TRUE(backend->MainPlaying(bgm));
    // Asks for at least one voice, not 40, since how many play at once depends on the mixer's
    // channels.
    EXPECT_GE(backend->PlayingCount(sfx), 1);
    backend->StopAll(sfx);
    EXPECT_EQ(backend->PlayingCount(sfx), 0);
    EXPECT_TRUE(backend->MainPlaying(bgm)) << "another group's voices are untouched";
    // Releasing a group also silences its looping main clip, with no separate stop call.
    backend->ReleaseGroup(bgm);
    EXPECT_FALSE(backend->MainPlaying(bgm));
    backend->ReleaseGroup(sfx);
}

}  // namespace
