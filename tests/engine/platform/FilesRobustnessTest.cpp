// What the file layer and the settings do when the disk or the file is against them.
#include <cmath>
#include <filesystem>

#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Mutation.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {
class FilesRobustnessTest : public testing_support::EngineTest {
protected:
    std::vector<std::string> Names(const std::string& folder) const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};
using testing_support::FileSizeLimit;
}  // namespace

TEST_F(FilesRobustnessTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryBehind) {
    const std::string path = dir->File("save.bin");
    ASSERT_TRUE(Files::WriteAtomic(path, std::string("old contents")));
    {
        FileSizeLimit full(4096);
        EXPECT_FALSE(Files::WriteAtomic(path, std::string(64 * 1024, 'x')));
    }
    EXPECT_EQ(Files::ReadText(path), "old contents");
    EXPECT_EQ(Names(dir->Path()), (std::vector<std::string>{"save.bin"}));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "cannot write"));
}

TEST_F(FilesRobustnessTest, AFolderWhereTheFileShouldBeIsLeftAloneAndReported) {
    const std::string path = dir->File("save.bin");
    std::filesystem::create_directories(path + "/inside");
    EXPECT_FALSE(Files::WriteAtomic(path, std::string("data")));
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
    EXPECT_EQ(Names(dir->Path()), (std::vector<std::string>{"save.bin"}));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "cannot write"));
    EXPECT_EQ(Files::ReadBytes(path), std::nullopt);
}

TEST_F(FilesRobustnessTest, AFolderThatCannotBeWrittenIsReported) {
    // Tests run as root, for whom permission bits mean nothing: a folder under a plain file
    // can never be made, which is the same case for the game.
    ASSERT_TRUE(Files::WriteAtomic(dir->File("plain"), std::string("x")));
    EXPECT_FALSE(Files::WriteAtomic(dir->File("plain/data/save.bin"), std::string("data")));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "cannot write"));
    EXPECT_FALSE(Files::AppendLine(dir->File("plain/data/log.txt"), "line"));
}

// Damaged settings files never crash the game: a file that is not an object of entries is kept
// aside as settings.json.damaged-<seconds> and the defaults apply; entries of the wrong shape are skipped.
TEST_F(FilesRobustnessTest, MutatedSettingsFilesLoadWhatIsSoundAndKeepTheRest) {
    auto clock = std::make_shared<FakeClock>(1700000000);
    Clock::Set(clock);
    Settings::SetInt("BGM_ON", 1);
    Settings::SetFloat("VOLUME", 0.5f);
    Settings::SetString("LANGUAGE", "KOREAN");
    const std::string good = *Files::ReadText(Settings::FilePath());
    const nlohmann::json doc = nlohmann::json::parse(good);
    RandomGenerator random(7);
    for (int round = 0; round < 200; ++round) {
        std::string text = testing_support::MutateJsonText(doc, good, random);
        clock->Advance(1);
        const std::string keptAs = Settings::FilePath() + ".damaged-" + std::to_string(static_cast<int64_t>(clock->UtcNow()));
        ASSERT_TRUE(Files::WriteAtomic(Settings::FilePath(), text));
        log->Clear();
        Settings::Reload();
        // Reads of every kind answer, whatever the file held.
        (void)Settings::GetInt("BGM_ON", 3);
        (void)Settings::GetFloat("VOLUME", 3.f);
        (void)Settings::GetString("LANGUAGE", "x");
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            EXPECT_TRUE(log->Contains(LogLevel::Error, "is damaged")) << text;
            EXPECT_EQ(Files::ReadText(keptAs), text);
            EXPECT_FALSE(Settings::HasKey("BGM_ON"));
        }
        const float volume = Settings::GetFloat("VOLUME", 0.f);
        EXPECT_TRUE(std::isfinite(volume)) << text;
    }
    Clock::Set(nullptr);
}

// Each damaged settings file is kept: a later one, even in the same second, never replaces the
// copy of an earlier one.
TEST_F(FilesRobustnessTest, EveryDamagedSettingsFileIsKept) {
    Clock::Set(std::make_shared<FakeClock>(1700000000));
    const std::string path = Settings::FilePath();
    for (const char* text : {"{first", "[\"second\"]", "third"}) {
        ASSERT_TRUE(Files::WriteAtomic(path, std::string(text)));
        Settings::Reload();
    }
    Clock::Set(std::make_shared<FakeClock>(1700000060));
    ASSERT_TRUE(Files::WriteAtomic(path, std::string("4")));
    Settings::Reload();
    Clock::Set(nullptr);
    EXPECT_EQ(Files::ReadText(path + ".damaged-1700000000"), "{first");
    EXPECT_EQ(Files::ReadText(path + ".damaged-1700000000-2"), "[\"second\"]");
    EXPECT_EQ(Files::ReadText(path + ".damaged-1700000000-3"), "third");
    EXPECT_EQ(Files::ReadText(path + ".damaged-1700000060"), "4");
    EXPECT_FALSE(Files::Exists(path)) << "the defaults apply until the next save";
    EXPECT_TRUE(log->Contains(LogLevel::Error, "kept as " + path + ".damaged-1700000000-3"));
}
