// Damaged pictures and maps: refused with a logged error, or read whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Files.h"
#include "engine/render/Texture2D.h"
#include "tests/support/Mutation.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {
const std::filesystem::path kData = std::filesystem::path(__FILE__).parent_path() / "data";
class PngMutationTest : public testing_support::EngineTest {};
}  // namespace

TEST_F(PngMutationTest, MutatedPicturesAreRefusedOrReadWhole) {
    auto good = Files::ReadBytes((kData / "map_sample.png").string());
    ASSERT_TRUE(good);
    const std::string path = dir->File("mutant.png");
    RandomGenerator random(41);
    for (int round = 0; round < 300; ++round) {
        ASSERT_TRUE(Files::WriteAtomic(path, testing_support::MutateBytes(*good, random)));
        log->Clear();
        auto tex = Texture2D::LoadPNG(path);
        if (!tex) {
            EXPECT_TRUE(log->Contains(LogLevel::Error, "mutant")) << round;
            continue;
        }
        EXPECT_GT(tex->width(), 0);
        EXPECT_GT(tex->height(), 0);
        (void)tex->GetPixel(tex->width() - 1, tex->height() - 1);
    }
    // A folder where the picture should be.
    std::filesystem::create_directories(dir->File("folder.png"));
    EXPECT_FALSE(Texture2D::LoadPNG(dir->File("folder.png")));
}
