// Localized labels and pictures fill themselves once at start; misses keep what the scene set.
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "foundation/LocalizedText.h"
#include "tests/foundation/LocalizationFixture.h"

namespace {

using engine::LogLevel;

class LocalizedComponentsTest : public localization_test::LocalizationManagerTest {
protected:
    // The base SetUp comes first because it writes the tables and resets the manager. The manager
    // is not used before the locale is set, so its first lookup picks English.
    void SetUp() override {
        LocalizationManagerTest::SetUp();
        env.Set("en_US.UTF-8");
    }
    // Puts a new component on an object of its own. Its start runs only with the next Step(),
    // which leaves the test time to set keys, sprites and texts.
    template <class T>
    T& Make(const char* name) {
        return *Scene().CreateObject(name).AddComponent<T>();
    }
};

TEST_F(LocalizedComponentsTest, TextShowsItsKeyAtStart) {
    auto& label = Make<LocalizedText>("Label");
    label.SetText("scene text");
    label.SetLocalizationKey("WHICH");
    EXPECT_EQ(label.text(), "scene text");  // nothing before start
    // Step runs the label's start, which looks up the key stored above; "en" is the "WHICH" text
    // of the English table.
    Step();
    EXPECT_EQ(label.text(), "en");
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(LocalizedComponentsTest, TextWithoutKeyKeepsSceneTextSilently) {
    auto& label = Make<LocalizedText>("Label");
    label.SetText("scene text");
    Step();
    EXPECT_EQ(label.text(), "scene text");
    // Counts lines of every level, so even a warning about the absent key would fail the test.
    EXPECT_EQ(log->lines.size(), 0u);
}

TEST_F(LocalizedComponentsTest, SetTextWithKeyRemembersKeyAndAMissChangesNothing) {
    auto& label = Make<LocalizedText>("Label");
    // Start passes here without a key, so the texts below come from SetTextWithKey alone, which
    // acts at once and needs no further Step.
    Step();
    label.SetTextWithKey("GREETING");
    EXPECT_EQ(label.text(), "{0} meets {1}");
    EXPECT_EQ(label.LocalizationKey(), "GREETING");

    label.SetTextWithKey("NOPE");
    EXPECT_EQ(label.text(), "{0} meets {1}");
    EXPECT_EQ(label.LocalizationKey(), "GREETING");
    // One miss gives two lines, the manager's and then the label's own, which differ in wording.
    // The key is replaced only after a successful lookup, so "GREETING" stays.
    EXPECT_EQ(log->Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "NOPE 에 해당하는 문자열 값 없음"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "NOPE에 해당하는 키 값이 LocalizationManager에 없음"));
}

TEST_F(LocalizedComponentsTest, RichTextFillsOnStartOrKeepsSceneText) {
    // Replaces the English table before Step triggers the first lookup; both labels read this one.
    WriteTable("localization_en", R"({"TITLE": "<color=#FF0000>Boss</color> ahead"})");
    auto& found = Make<LocalizedRichText>("Found");
    found.SetLocalizationKey("TITLE");
    auto& missing = Make<LocalizedRichText>("Missing");
    missing.SetText("kept");
    missing.SetLocalizationKey("ABSENT");
    Step();
    EXPECT_EQ(found.text(), "<color=#FF0000>Boss</color> ahead");
    // The label keeps the tags in its text; they go only when the text is stripped.
    EXPECT_EQ(engine::StripRichText(found.text()), "Boss ahead");
    EXPECT_EQ(missing.text(), "kept");
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);  // only the manager's line
    EXPECT_TRUE(log->Contains(LogLevel::Error, "ABSENT 에 해당하는 문자열 값 없음"));
}

// The picture follows the manager's Language(), not the table it loaded. The last row shows the
// difference: English texts, yet the Korean picture.
TEST_F(LocalizedComponentsTest, ImagePicksKoreanOrEnglishPicture) {
    struct Case {
        const char* locale;
        const char* stored;  // "LANGUAGE", or none
        const char* sprite;
    } cases[] = {
        {"en_US.UTF-8", "KOREAN", "kr_pic"},   // the stored choice wins over the device
        {"ko_KR.UTF-8", nullptr, "kr_pic"},
        {"ja_JP.UTF-8", nullptr, "en_pic"},    // every other language shows the English picture
        {"ru_RU.UTF-8", "RUSSIA", "en_pic"},
        {"ko_KR.UTF-8", "KLINGON", "kr_pic"},  // unknown name: English texts, device language kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        env.Set(c.locale);
        if (c.stored) engine::Settings::SetString("LANGUAGE", c.stored);
        else engine::Settings::DeleteKey("LANGUAGE");
        LocalizationManager::ResetForTests();
        // A label or picture fills itself only at start, so each row needs a new component after
        // the reset.
        auto& picture = Make<LocalizedImage>("Picture");
        picture.englishSprite = "en_pic";
        picture.koreanSprite = "kr_pic";
        Step();
        ASSERT_TRUE(picture.image);
        EXPECT_EQ(picture.image->sprite(), c.sprite);
    }
}

TEST_F(LocalizedComponentsTest, ImageUsesTheSetImageElseTheOwnOneElseAddsOne) {
    auto& other = Scene().CreateObject("Other");
    auto* otherImage = other.AddComponent<engine::Image>();
    auto& set = Make<LocalizedImage>("Set");
    set.image = otherImage;
    auto& ownObject = Scene().CreateObject("Own");
    auto* ownImage = ownObject.AddComponent<engine::Image>();
    auto& own = *ownObject.AddComponent<LocalizedImage>();
    auto& added = Make<LocalizedImage>("Added");
    // The English sprite is enough because SetUp chose an English locale.
    for (LocalizedImage* p : {&set, &own, &added}) p->englishSprite = "en_pic";
    Step();
    EXPECT_EQ(set.image.Get(), otherImage);
    // An image set from outside is used as it is, and no second one is added to the component's
    // own object.
    EXPECT_EQ(set.Owner().GetComponent<engine::Image>(), nullptr);
    EXPECT_EQ(own.image.Get(), ownImage);
    // Stops the test here if no image was added, since the checks below dereference it.
    ASSERT_TRUE(added.image);
    EXPECT_EQ(added.Owner().GetComponent<engine::Image>(), added.image.Get());
    EXPECT_EQ(otherImage->sprite(), "en_pic");
    EXPECT_EQ(ownImage->sprite(), "en_pic");
    EXPECT_EQ(added.image->sprite(), "en_pic");
}

}  // namespace
