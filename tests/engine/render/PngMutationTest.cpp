// Damaged pictures and maps: refused with a logged error, or read whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/db/Crc32.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture2D.h"
#include "tests/support/Mutation.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {
const std::filesystem::path kData = std::filesystem::path(STAGEWALKER_TESTS_DIR) / "engine/render/data";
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

namespace {
void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
}  // namespace

// A header may claim any size; the decoder would allocate all of it before finding the data
// short. Such a picture is refused on its header, with the claimed size in the log.
TEST_F(PngMutationTest, APictureWhoseHeaderClaimsAHugeSizeIsRefusedBeforeDecoding) {
    Texture2D small(2, 2);
    const std::string goodPath = dir->File("small.png");
    ASSERT_TRUE(small.SavePNG(goodPath));
    const auto good = Files::ReadBytes(goodPath);
    ASSERT_TRUE(good);
    struct Case {
        uint32_t width, height;
    } cases[] = {{100000, 100000}, {8193, 1}, {1, 8193}, {0x7FFFFFFF, 0x7FFFFFFF}, {0, 2}};
    for (auto [w, h] : cases) {
        auto bytes = *good;
        PutBigEndian(bytes, 16, w);
        PutBigEndian(bytes, 20, h);
        PutBigEndian(bytes, 29, Crc32(bytes.data() + 12, 17));  // the IHDR chunk stays valid
        const std::string path = dir->File("huge.png");
        ASSERT_TRUE(Files::WriteAtomic(path, bytes));
        log->Clear();
        EXPECT_FALSE(Texture2D::LoadPNG(path)) << w << " x " << h;
        EXPECT_TRUE(log->Contains(LogLevel::Error, "claims " + std::to_string(w) + " x " + std::to_string(h))) << w;
    }
    // The largest picture allowed still reads.
    const int kMaxPictureSide = 8192;
    Texture2D wide(kMaxPictureSide, 1);
    wide.SetPixel(kMaxPictureSide - 1, 0, Color::White());
    ASSERT_TRUE(wide.SavePNG(dir->File("wide.png")));
    auto back = Texture2D::LoadPNG(dir->File("wide.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), kMaxPictureSide);
    EXPECT_TRUE(SameColor(back->GetPixel(kMaxPictureSide - 1, 0), Color::White()));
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
