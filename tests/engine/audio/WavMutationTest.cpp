// Damaged WAV files: refused with a reason, or read with a length that fits the bytes there.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Files.h"
#include "tests/support/Mutation.h"

using namespace engine;

TEST(WavMutationTest, MutatedClipsAreRefusedOrFitTheirBytes) {
    auto keys = AudioClips::AllKeys();
    ASSERT_FALSE(keys.empty());
    auto good = Files::ReadBytes(Assets::Path("sounds/" + keys.front() + ".wav"));
    ASSERT_TRUE(good);
    // Keep the rounds quick: the header and the first samples are what matter.
    good->resize(std::min<size_t>(good->size(), 256));
    RandomGenerator random(31);
    for (int round = 0; round < 500; ++round) {
        std::vector<uint8_t> bytes = testing_support::MutateBytes(*good, random);
        std::string error;
        auto clip = AudioClip::FromWavBytes("mutant", "", bytes, error);
        if (!clip) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_GT(clip->SampleRate(), 0);
        EXPECT_GT(clip->Channels(), 0);
        EXPECT_LE(clip->Frames(), static_cast<int64_t>(bytes.size()));
        EXPECT_GE(clip->Length(), 0.f);
    }
}
