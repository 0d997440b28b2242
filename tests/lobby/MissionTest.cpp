/*
 * Checks, in a running lobby, how missions are sorted, worded, pictured and paid out. Each test
 * but the one on reward parsing starts with Open, which finds the popup and the button that the
 * other helpers and tests use. Some tests feed hand-made records to the list and look at the
 * resulting rows; others pay rewards directly or by pressing a row's receive button. Results are
 * read from the player's data, the log and the recorded events, so Record has to be called before
 * the payment it is meant to see.
 */
#include <filesystem>

#include "engine/platform/Assets.h"
#include "lobby/missions/MissionPopupView.h"
#include "playerdata/MissionDatabase.h"
#include "tables/E_ArcherInventory.h"
#include "tables/E_Mission.h"
#include "tables/E_MissionDaily.h"
#include "tables/E_WarriorInventory.h"
#include "tables/E_WeaponInventory.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

using lobby_testing::LobbyTest;

// Holds the popup and its lobby button for one test. Both pointers are null until Open has run,
// and List and Row go through the popup, so neither may be used before it.
class MissionTest : public LobbyTest {
protected:
    // Returns void because the fatal gtest assertions inside it need that.
    void Open() {
        OpenLobby();
        StepFrames(2);
        // The argument true lets the search find the popup while it is inactive; tests that need
        // it on screen call Show(true) afterwards or press the button.
        popup = Scene().FindObjectOfType<MissionPopupView>(true);
        ASSERT_NE(popup, nullptr);
        button = popup->m_MissionButton.Get();
        ASSERT_NE(button, nullptr);
    }
    ListViewMission* List() { return popup->m_ListViewMission.Get(); }
    // The shown row of the mission named `name`, or null.
    ListViewMissionItemComponent* Row(const std::string& name) {
        // Looks through the visible tiles, not the data source, so a mission that is in the list
        // but has no tile on show also gives null.
        for (engine::ListViewTile* t : List()->VisibleTiles())
            if (auto* row = dynamic_cast<ListViewMissionItemComponent*>(t); row && row->m_Data.name == name) return row;
        return nullptr;
    }
    // Type, title and reward are the same in each record, so tests that compare rows differ just
    // in name, progress and flags. The complete flag is taken as given, not worked out from value
    // and max: a caller passing 10 of 10 must also pass true.
    static MissionRecord Mission(const std::string& name, int value, int max, bool complete, bool received) {
        MissionRecord r;
        r.name = name;
        r.type = "START_BATTLE";
        r.titleKey = "MISSION_START_BATTLE";
        r.value = value;
        r.max = max;
        r.isComplete = complete;
        r.isReceived = received;
        r.reward = {"gold_100"};
        return r;
    }

    MissionPopupView* popup = nullptr;
    MissionButton* button = nullptr;
};

// The tab on show reads as the chosen one: brighter than the tab to press.
TEST_F(MissionTest, TheTabOnShowIsTheBrightOne) {
    Open();
    // Sums the colour channels and weights them by opacity, so a faded tab counts as darker:
    // opaque white gives 3, the same white at half alpha 1.5.
    auto brightness = [](engine::Button* b) {
        const engine::Color c = b->image()->stateTint();
        return (c.r + c.g + c.b) * c.a;
    };
    // The third pass goes back to daily, so the switch is checked in both directions and not just
    // from the state the first call leaves.
    for (bool daily : {true, false, true}) {
        if (daily) popup->ShowDailyMission();
        else popup->ShowAchievement();
        StepFrames(2);
        engine::Button* shown = daily ? popup->m_DailiyMissionButton.Get() : popup->m_AchievementButton.Get();
        engine::Button* other = daily ? popup->m_AchievementButton.Get() : popup->m_DailiyMissionButton.Get();
        ASSERT_TRUE(shown && other);
        // The shown tab is the one that cannot be pressed, so a tint that dims disabled buttons
        // would make it the darker of the two. The margin of 0.3 below keeps two nearly equal
        // tints from passing.
        EXPECT_FALSE(shown->interactable());
        EXPECT_TRUE(other->interactable());
        EXPECT_GT(brightness(shown), brightness(other) + 0.3f) << (daily ? "daily" : "achievements");
    }
}

TEST_F(MissionTest, EveryKindOfMissionShownHasAPictureOfItsOwn) {
    Open();
    std::vector<std::string> kinds;
    // A mission without a type adds an empty string, so it is checked like the others instead of
    // being skipped.
    for (E_Mission* m : MissionDatabase::Instance().AllAchievementList()) kinds.push_back(m->f_type().value_or(""));
    for (const MissionRecord& r : MissionDatabase::Instance().DailyMissionParsedList()) kinds.push_back(r.type);
    ASSERT_FALSE(kinds.empty());
    for (const std::string& kind : kinds) {
        const std::string picture = ListViewMissionItemComponent::GetIconContentFromType(kind);
        EXPECT_NE(picture, "mission_default") << kind << " shows the plain stand-in";
        // A kind can be mapped to a name whose picture was not delivered, so the file is looked
        // for as well.
        EXPECT_TRUE(std::filesystem::is_regular_file(engine::Assets::Path("pictures/" + picture + ".png"))) << picture;
    }
}

// A title counts its goal in words that agree with it: one realm, three realms.
TEST_F(MissionTest, TitlesReadRightForOneAndForMore) {
    Open();
    popup->Show(true);
    Step();
    struct Case {
        const char* key;
        int count;
        const char* title;
    } cases[] = {
        {"MISSION_CLEAR_A_STAGE", 1, "Conquer 1 realm"},   {"MISSION_CLEAR_A_STAGE", 3, "Conquer 3 realms"},
        {"MISSION_CLEAR_A_STAGE", 11, "Conquer 11 realms"}, {"MISSION_EQUIP_FUSE", 1, "Fuse equipment once"},
        {"MISSION_EQUIP_FUSE", 5, "Fuse equipment 5 times"}, {"MISSION_OPEN_BOX", 1, "Open 1 equipment box"},
        {"MISSION_OPEN_BOX", 20, "Open 20 equipment boxes"}, {"MISSION_KILL_ENEMY_COUNT", 1, "Defeat 1 enemy"},
        {"MISSION_CLEAR_ALL_DAILY_MISSION", 1, "Finish all daily missions once"},
        {"MISSION_REACH_LEVEL", 1, "Reach level 1"},  // no count of things: one wording serves
    };
    for (const Case& c : cases) {
        // The case's count goes in as the goal, with progress 0, so the number and the wording in
        // the title have to come from the goal.
        MissionRecord r = Mission("row", 0, c.count, false, false);
        r.titleKey = c.key;
        std::vector<MissionRecord> list = {r};
        // Each case replaces the whole list with one record, which is why the row is looked up
        // again after the step and not kept from the case before.
        List()->InitWithDatabase(list, MissionData::Type::DAILY);
        Step();
        ListViewMissionItemComponent* row = Row("row");
        ASSERT_TRUE(row && row->m_Title.Get()) << c.key;
        EXPECT_EQ(row->m_Title->text(), c.title) << c.key << " for " << c.count;
    }
    // Every mission of the game that counts things has its wording for one (a level is no count).
    std::vector<std::string> keys;
    for (E_Mission* m : MissionDatabase::Instance().AllAchievementList()) keys.push_back(m->f_titleKey().value_or(""));
    for (const MissionRecord& r : MissionDatabase::Instance().DailyMissionParsedList()) keys.push_back(r.titleKey);
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) {
        if (key == "MISSION_REACH_LEVEL") continue;
        // The wording for one lives under the title key plus a suffix: MISSION_OPEN_BOX needs
        // MISSION_OPEN_BOX_ONE. A new counting mission without that text fails here.
        EXPECT_TRUE(LocalizationManager::Instance().HasText(key + "_ONE")) << key;
    }
}

TEST_F(MissionTest, RowsWaitingForTheirRewardComeFirstAndReceivedOnesLast) {
    Open();
    popup->Show(true);
    Step();
    // Given out of order on purpose: half (5 of 10) stands before nearly (9 of 10), so the
    // expected order needs a sort by progress, and keeping the input order would fail.
    std::vector<MissionRecord> list = {Mission("done", 10, 10, true, false), Mission("taken", 10, 10, true, true),
                                       Mission("half", 5, 10, false, false), Mission("nearly", 9, 10, false, false)};
    List()->InitWithDatabase(list, MissionData::Type::DAILY);
    const auto& items = *List()->DataSource();
    ASSERT_EQ(items.Count(), 4);
    const char* order[] = {"done", "nearly", "half", "taken"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(items[size_t(i)].name, order[i]) << i;
    // An empty list has to clear the four rows before it, not leave them standing.
    std::vector<MissionRecord> none;
    List()->InitWithDatabase(none, MissionData::Type::DAILY);
    EXPECT_EQ(List()->DataSource()->Count(), 0);
}

// A reward text is its kind and amount; an equipment reward's amount is a grade, and grade 0
// (the clear-all mission's weapon) is no missing amount.
TEST_F(MissionTest, RewardTextsReadTheirAmountsAndGradeZeroIsOne) {
    // The number in a parsed key is the reward's place in the list, not part of its text, which
    // keeps two rewards of one kind apart. Thus gold_20000, second in the list, becomes gold_1
    // with amount 20000. A missing or unreadable amount becomes 0.
    const MissionRewards rewards = ParseRewards({"gem_3", "gold_20000", "weapon_0", "armor", "ring_x"});
    const MissionRewards expected = {{"gem_0", 3}, {"gold_1", 20000}, {"weapon_2", 0}, {"armor_3", 0}, {"ring_4", 0}};
    EXPECT_EQ(rewards, expected);
    // weapon_0 and armor both end up with 0, so the warning is the one thing that tells a real
    // grade 0 from a missing amount.
    EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "'weapon_0'"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Mission reward 'armor' has no amount"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Mission reward 'ring_x' has no amount"));
}

TEST_F(MissionTest, TwoGoldRewardsShowTwoIconsAndPayInTwoSteps) {
    Open();
    popup->Show(true);
    Step();
    const MissionRewards rewards = ParseRewards({"gold_500", "gold_300"});
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0], (std::pair<std::string, int>{"gold_0", 500}));
    EXPECT_EQ(rewards[1], (std::pair<std::string, int>{"gold_1", 300}));

    auto* preview = Scene().FindObjectOfType<MissionRewardPreview>(true);
    ASSERT_NE(preview, nullptr);
    // Two rewards fill the first two icons, and the third must be switched off.
    preview->InitWithRewards(rewards);
    EXPECT_TRUE(preview->m_RewardIcons[0]->Owner().ActiveSelf());
    EXPECT_TRUE(preview->m_RewardIcons[1]->Owner().ActiveSelf());
    EXPECT_FALSE(preview->m_RewardIcons[2]->Owner().ActiveSelf());
    EXPECT_EQ(preview->m_RewardIcons[0]->m_Icon->sprite(), "coin");
    EXPECT_EQ(preview->m_RewardIcons[1]->m_RewardCount->text(), "300");

    const int gold = UserInfoDatabase::Instance().GetGold();
    // Recorded after the popup is open, so events[0] and events[1] below belong to the payment.
    Record("INCREASE_GOLD");
    Record("UPDATE_GOLD");
    ListViewMissionItemComponent::PresentAllRewards(rewards);
    // 500 + 300, read with no frame stepped in between, so the credit has to happen within the
    // call.
    EXPECT_EQ(UserInfoDatabase::Instance().GetGold(), gold + 800);
    ASSERT_EQ(Count("INCREASE_GOLD"), 2);
    EXPECT_EQ(events[0].value.AsInt(), 500);
    EXPECT_EQ(events[1].value.AsInt(), 300);
    // UPDATE_GOLD carries a whole balance while INCREASE_GOLD carries a step; the payment is to be
    // told in steps alone.
    EXPECT_EQ(Count("UPDATE_GOLD"), 0);
}

TEST_F(MissionTest, EquipmentRewardsGiveAnItemOfTheirGrade) {
    Open();
    popup->Show(true);
    Step();
    auto* icon = Scene().FindObjectOfType<MissionRewardIcon>(true);
    // For equipment the second argument is the grade, 2 here: it picks the frame and is not shown
    // as a count. The 0 in weapon_0 is the place in the reward list.
    icon->Init("weapon_0", 2);
    EXPECT_EQ(icon->m_Icon->sprite(), "icon_weapon");
    EXPECT_EQ(icon->m_Background->sprite(), "frame_2");
    EXPECT_FALSE(icon->m_RewardCount->Owner().ActiveSelf());

    const int weapons = E_WeaponInventory::CountEntities();
    ListViewMissionItemComponent::PresentReward("weapon_0", 2);
    ASSERT_EQ(E_WeaponInventory::CountEntities(), weapons + 1);
    // Entities are indexed from 0, so the old count is the index of the item just added; the
    // assertion above makes sure it exists.
    EXPECT_EQ(E_WeaponInventory::GetEntity(weapons)->f_uniqueness(), 2);
}

TEST_F(MissionTest, AMinionAlreadyOwnedGainsExperienceInstead) {
    Open();
    int owned = 0, exp = 0;
    // Marks every minion as owned, so whichever one the reward picks is a duplicate. Experience is
    // summed over both tables because the pick may be a warrior or an archer.
    E_WarriorInventory::ForEachEntity([&](E_WarriorInventory& w) { w.f_isHaving(true), ++owned, exp += w.f_exp(); });
    E_ArcherInventory::ForEachEntity([&](E_ArcherInventory& a) { a.f_isHaving(true), ++owned, exp += a.f_exp(); });
    ListViewMissionItemComponent::PresentReward("minion_0", 1);
    int ownedAfter = 0, expAfter = 0;
    E_WarriorInventory::ForEachEntity([&](E_WarriorInventory& w) { ownedAfter += w.f_isHaving(), expAfter += w.f_exp(); });
    E_ArcherInventory::ForEachEntity([&](E_ArcherInventory& a) { ownedAfter += a.f_isHaving(), expAfter += a.f_exp(); });
    EXPECT_EQ(ownedAfter, owned) << "no second copy";
    // 160 is 0.8 times a default point of 200.
    EXPECT_EQ(expAfter, exp + 160) << "80 % of a grade-1 minion's default point";
}

TEST_F(MissionTest, AnUnknownRewardPaysNothingAndSaysSo) {
    Open();
    const int gold = UserInfoDatabase::Instance().GetGold();
    ListViewMissionItemComponent::PresentReward("sword_0", 3);
    // Both log texts are matched word for word, so rewording either message means changing it here
    // too. This one names the full key, while the icon's message below names just the part before
    // the underscore.
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "sword_0에 해당하는 보상이 아직 구현되지 않음"));
    EXPECT_EQ(UserInfoDatabase::Instance().GetGold(), gold);
    popup->Show(true);
    Step();
    Scene().FindObjectOfType<MissionRewardIcon>(true)->Init("sword_0", 3);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "잘못 된 type 값이 입력 됨 : sword"));
}

TEST_F(MissionTest, ReceivingTheClearAllMissionPaysOnceAndTellsTheGameInOrder) {
    Open();
    MissionDatabase& db = MissionDatabase::Instance();
    std::string clearAll;
    // The clear-all mission is recognised by its type, so the test does not depend on its name.
    for (const MissionRecord& r : db.DailyMissionParsedList())
        if (r.type == "MISSION") clearAll = r.name;
    ASSERT_FALSE(clearAll.empty());
    // Brings the mission to its goal directly, without playing the other daily missions, and
    // leaves its reward waiting.
    db.UpdateDailyMission(clearAll, 100);
    button->RefreshNewIcon();
    EXPECT_TRUE(button->m_NewIcon->ActiveSelf());

    button->Owner().GetComponent<engine::Button>()->Press();
    StepFrames(2);
    ASSERT_TRUE(popup->isShowing());
    ListViewMissionItemComponent* row = Row(clearAll);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(List()->DataSource()->at(0).name, clearAll) << "the waiting reward comes first";
    ASSERT_TRUE(row->m_ReceiveButton->interactable());

    for (const char* key : {"CLEAR_DAILY_MISSION", "UPDATE_DAILY_MISSION_LIST", "CLEAR_ALL_DAILY_MISSION", "INCREASE_GOLD",
                            "INCREASE_GEM", "INCREASE_CARDPOINT", "INCREASE_EXP"})
        Record(key);
    row->m_ReceiveButton->Press();
    std::vector<std::string> order;
    // Reward events are left out of the order, as which ones come depends on the mission's reward;
    // rfind from position 0 tests for the prefix.
    for (const auto& e : events)
        if (e.key.rfind("INCREASE_", 0) != 0) order.push_back(e.key);
    EXPECT_EQ(order, (std::vector<std::string>{"CLEAR_DAILY_MISSION", "UPDATE_DAILY_MISSION_LIST", "CLEAR_ALL_DAILY_MISSION"}));
    // Counts the reward events too, and serves further down as the mark that later attempts must
    // not move.
    const size_t paid = events.size();
    EXPECT_GT(paid, order.size()) << "the rewards were paid";
    EXPECT_TRUE(db.FindDailyMission(clearAll).f_isReceived());
    std::vector<std::string> names = analytics->Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "mission_clear"), names.end());

    // Received: a second receive, and a row whose mission is gone, pay nothing.
    Step();
    // Looked up again because receiving re-sorts the list, and the earlier tile may by now show
    // another mission.
    row = Row(clearAll);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->m_ReceiveButton->interactable());
    EXPECT_TRUE(row->m_ReceiveOverlap->ActiveSelf());
    EXPECT_EQ(List()->DataSource()->at(size_t(List()->DataSource()->Count() - 1)).name, clearAll) << "received rows last";
    // Called directly, past the disabled button, so the method itself has to refuse a reward
    // already received.
    row->OnPresentRewards();
    row->m_Data.name = "no such mission";
    // Cleared so that the refusal comes from the failed lookup by name and not from the received
    // flag.
    row->m_Data.isReceived = false;
    row->OnPresentRewards();
    EXPECT_EQ(events.size(), paid);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "no such mission"));

    // Receiving it completed the clear-all achievement: the mark follows on closing.
    button->m_NewIcon->SetActive(false);
    popup->Show(false);
    Step();
    EXPECT_TRUE(db.HasCompleteMission());
    EXPECT_TRUE(button->m_NewIcon->ActiveSelf());
}

TEST_F(MissionTest, ExperienceFromAMissionReachesTheAccountThroughTheHeader) {
    Open();
    const int exp = UserInfoDatabase::Instance().GetExp();
    // PresentReward is static, so neither a row nor a shown popup is needed. The experience is
    // read straight after it, so it must be credited before the call returns.
    ListViewMissionItemComponent::PresentReward("exp_0", 50);
    EXPECT_EQ(UserInfoDatabase::Instance().GetExp(), exp + 50);
}

}  // namespace
