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
    for (int round = 0; round < 200; ++round) {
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

// Pictures are written like every other file: whole or not at all.
TEST_F(PngMutationTest, AWrittenPictureReplacesTheOldOneWholeOrNotAtAll) {
    Texture2D tex(3, 2);
    tex.SetPixel(1, 1, Color::White());
    const std::string path = dir->File("shot.png");
    ASSERT_TRUE(tex.SavePNG(path));
    auto back = Texture2D::LoadPNG(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_TRUE(SameColor(back->GetPixel(1, 1), Color::White()));
    // A folder in the way is left alone and reported.
    std::filesystem::create_directories(dir->File("folder.png/inside"));
    EXPECT_FALSE(tex.SavePNG(dir->File("folder.png")));
    EXPECT_TRUE(std::filesystem::is_directory(dir->File("folder.png/inside")));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "could not be written"));
    for (auto& e : std::filesystem::directory_iterator(dir->Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}
