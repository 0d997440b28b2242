/*
 * Checks pictures as pixel grids whose row 0 is the bottom one: loading, saving, single and bulk
 * access, colour comparison and the shared picture cache. Most tests work on a texture in memory
 * or on a file in the test's own folder. The cache test also points the global asset root at that
 * folder, so the fixture empties the cache and puts the root back afterwards.
 */
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Assets.h"
#include "tests/support/TestSupport.h"

using engine::Color;
using engine::SameColor;
using engine::Texture2D;
using engine::Textures;

namespace {

const std::filesystem::path kData = std::filesystem::path(STAGEWALKER_TESTS_DIR) / "engine/render/data";

class Texture2DTest : public testing_support::EngineTest {
protected:
    // The cache outlives a single test, and one test writes into a shared picture, so it is
    // emptied here. An empty m_OldRoot means UseAssetRoot was not called and the root needs no
    // restoring.
    void TearDown() override {
        Textures::Clear();
        if (!m_OldRoot.empty()) engine::Assets::SetRoot(m_OldRoot);
        EngineTest::TearDown();
    }
    // Call it at most once per test: a second call would save the temporary root as the old one.
    void UseAssetRoot(const std::string& root) {
        m_OldRoot = engine::Assets::Root();
        engine::Assets::SetRoot(root);
    }
    std::string m_OldRoot;
};

}  // namespace

// The sample was drawn as text and written by tools/make_maps.py; its last text line is row 0.
TEST_F(Texture2DTest, MapPictureReadsWithTheBottomRowAsRowZero) {
    auto tex = Texture2D::LoadPNG((kData / "map_sample.png").string());
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 5);
    EXPECT_EQ(tex->height(), 4);
    // PNG stores its top row first, so the loader has to flip the rows. Without the flip (0, 0)
    // would read the red of (0, 3) instead of yellow.
    struct Case {
        int x, y;
        Color expected;
    } cases[] = {
        {0, 0, {1, 1, 0, 1}},  // yellow, bottom-left
        {4, 0, {0, 1, 1, 1}},  // cyan, bottom-right
        {0, 1, {0, 1, 1, 1}}, {1, 1, {1, 0, 1, 1}}, {2, 1, {1, 1, 0, 1}},
        {3, 1, {0, 0, 0, 0}},  // '.' is transparent
        {0, 3, {1, 0, 0, 1}}, {1, 3, {0, 1, 0, 1}}, {2, 3, {0, 0, 1, 1}},
        {4, 3, {0, 0, 0, 1}},  // black is opaque, unlike the empty cells
    };
    for (const auto& c : cases) {
        Color got = tex->GetPixel(c.x, c.y);
        EXPECT_TRUE(SameColor(got, c.expected))
            << "(" << c.x << ", " << c.y << "): " << got.r << " " << got.g << " " << got.b << " " << got.a;
    }
}

TEST_F(Texture2DTest, WrittenPixelsRoundTripThroughAPngFile) {
    Texture2D tex(3, 2);
    EXPECT_TRUE(SameColor(tex.GetPixel(1, 1), Color::Clear()));
    tex.SetPixel(0, 0, {1, 0, 0, 1});
    tex.SetPixel(2, 1, {0, 0, 1, 1});
    // 0.5 x 255 = 127.5 is stored as 128, where cutting off the fraction would give 127. The half
    // alpha also shows that colours are not multiplied by it on the way through the file.
    tex.SetPixel(1, 0, {0.5f, 0.25f, 1.f, 0.5f});
    tex.SetPixel(7, 7, {1, 1, 1, 1});  // outside: ignored
    std::string file = dir->File("round.png");
    ASSERT_TRUE(tex.SavePNG(file));
    auto back = Texture2D::LoadPNG(file);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Bytes(), tex.Bytes()) << "row order and channels survive the file";
    // Had the write to (7, 7) been moved to the nearest edge, as reads are, this corner would be
    // white.
    EXPECT_TRUE(SameColor(back->GetPixel(2, 1), {0, 0, 1, 1}));
    // Half-way values are stored to the nearest byte.
    EXPECT_NEAR(back->GetPixel(1, 0).r, 128 / 255.f, 1e-6f);
}

TEST_F(Texture2DTest, ReadsOutsideThePictureTakeTheNearestEdge) {
    Texture2D tex(2, 2);
    tex.SetPixel(1, 1, {0, 1, 0, 1});
    // Each coordinate is clamped on its own: (5, 9) reads (1, 1), and (-3, -1) reads (0, 0), which
    // was never written.
    EXPECT_TRUE(SameColor(tex.GetPixel(5, 9), {0, 1, 0, 1}));
    EXPECT_TRUE(SameColor(tex.GetPixel(-3, -1), Color::Clear()));
    // A negative size counts as 0. With no edge to fall back on, a read gives the clear colour.
    Texture2D empty(0, -4);
    EXPECT_EQ(empty.height(), 0);
    EXPECT_TRUE(SameColor(empty.GetPixel(0, 0), Color::Clear()));
}

TEST_F(Texture2DTest, PixelsInBulkAreRowZeroFirst) {
    Texture2D tex(2, 2);
    // The index is y x width + x, so entry 1 is (1, 0) and entry 2 is (0, 1).
    std::vector<Color> px = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 0}};
    ASSERT_TRUE(tex.SetPixels(px));
    EXPECT_TRUE(SameColor(tex.GetPixel(1, 0), {0, 1, 0, 1}));
    EXPECT_TRUE(SameColor(tex.GetPixel(0, 1), {0, 0, 1, 1}));
    EXPECT_FALSE(tex.SetPixels({{1, 1, 1, 1}})) << "a wrong count writes nothing";
    EXPECT_EQ(tex.GetPixels().size(), 4u);
}

TEST_F(Texture2DTest, ColourEqualityAllowsOnlyRoundingNoise) {
    EXPECT_TRUE(SameColor({1, 1, 0, 1}, {1, 1, 1e-6f, 1}));
    // The tolerance must stay below one byte step, 1 / 255 or about 0.004, or neighbouring stored
    // colours would compare equal.
    EXPECT_FALSE(SameColor({1, 1, 0, 1}, {1, 1, 1 / 255.f, 1})) << "a yellow one step off is another colour";
    EXPECT_FALSE(SameColor({0, 0, 0, 1}, {0, 0, 0, 0}));
}

TEST_F(Texture2DTest, MissingOrDamagedFilesAreLoggedErrorsAndGiveNone) {
    EXPECT_FALSE(Texture2D::LoadPNG(dir->File("nothing.png")));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "not found"));
    std::string bad = dir->File("bad.png");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(bad) << "this is not a picture";
    log->Clear();
    EXPECT_FALSE(Texture2D::LoadPNG(bad));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "could not be read"));
}

TEST_F(Texture2DTest, AssetPicturesAreSharedAndStayInsideTheAssetsFolder) {
    std::filesystem::create_directories(dir->File("assets/maps"));
    std::filesystem::copy_file(kData / "map_sample.png", dir->File("assets/maps/sample.png"));
    UseAssetRoot(dir->File("assets"));
    auto a = Textures::Get("maps/sample");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Name(), "maps/sample");
    // A change written into the shared picture shows to the next holder.
    a->SetPixel(0, 0, {0, 0, 1, 1});
    auto b = Textures::Get("maps/sample");
    // Compares the pointers: both holders have the same picture, not equal copies.
    EXPECT_EQ(a, b);
    EXPECT_TRUE(SameColor(b->GetPixel(0, 0), {0, 0, 1, 1}));

    // Cleared so that the count below covers just the two failed requests; the miss is remembered
    // after the first.
    log->Clear();
    EXPECT_FALSE(Textures::Get("maps/none"));
    EXPECT_FALSE(Textures::Get("maps/none"));
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 1u) << "a missing picture is reported once";
    // From the root this path leads back to the existing sample, yet a name that climbs out of the
    // folder is refused, as is an absolute one.
    EXPECT_FALSE(Textures::Get("../assets/maps/sample.png"));
    EXPECT_FALSE(Textures::Get("/etc/passwd"));
}
