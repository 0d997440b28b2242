/*
 * Turns mission records into list rows and pays a row's rewards when its button is pressed.
 * ShowMission reads one type of record from MissionDatabase, InitWithDatabase sorts them and
 * refills the observable list, and SetData binds a row to its entry. A press runs
 * OnPresentRewards, which pays, marks the mission in the database and broadcasts an update event.
 * ListViewMission listens for that event and reads the records again, so the database holds the
 * state that counts and a row only has a copy.
 */
#include "lobby/missions/ListViewMission.h"

#include <algorithm>
#include <stdexcept>

#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/ResourceManager.h"
#include "foundation/SoundManager.h"
#include "foundation/services/AnalyticsManager.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/MissionDatabase.h"
#include "playerdata/UserInfoDatabase.h"
#include "playerdata/equipment/EquipTileItemMinion.h"
#include "tables/E_Mission.h"
#include "tables/E_MissionDaily.h"

// ---------------------------------------------------------------- progress

void MissionProgress::Set(int value, int max) {
    // A maximum of zero or less gives an empty bar instead of a division by zero; 3 of 4 fills
    // 0.75.
    if (engine::Image* fill = m_Fill.Get()) fill->SetFillAmount(max > 0 ? float(value) / float(max) : 0.f);
    if (engine::Text* text = m_Text.Get()) text->SetText(std::to_string(value) + "/" + std::to_string(max));
}

// ---------------------------------------------------------------- row

std::string ListViewMissionItemComponent::GetIconContentFromType(const std::string& category) {
    // Categories are compared as exact texts and several may share one icon; an unlisted one gets
    // the default icon. Without a ResourceManager the name is empty.
    const ResourceManager* r = ResourceManager::Instance();
    if (!r) return "";
    if (category == "OPEN_BOX") return r->m_MissionOpenBoxIcon;
    if (category == "USE_HEART") return r->m_MissionUseHeartIcon;
    if (category == "SPAWN_MINION") return r->m_MissionSpawnMinionIcon;
    if (category == "START_BATTLE") return r->m_MissionStartBattleIcon;
    if (category == "EQUIP_LEVEL_UP") return r->m_MissonLevelUpEquipIcon;
    if (category == "MISSION" || category == "CLEAR_ALL_DAILY_MISSION") return r->m_MissionMissionIcon;
    if (category == "KILL_ENEMY" || category == "KILL_ENEMY_COUNT") return r->m_MissionKillEnemyIcon;
    if (category == "REACH_LEVEL") return r->m_MissionReachLevelIcon;
    if (category == "IAP" || category == "IN_APP_PURCHASE") return r->m_MissionIAPIcon;
    if (category == "EQUIP_FUSE") return r->m_MissionFuseEquipIcon;
    if (category == "STAGE_CLEAR" || category == "CLEAR_A_STAGE" || category == "CLEAR_MINOR_STAGE")
        return r->m_MissionStageClearIcon;
    if (category == "USE_CARD") return r->m_MissionUseCardIcon;
    return r->m_MissionDefaultIcon;
}

void ListViewMissionItemComponent::SetData(const MissionData& item) {
    if (engine::Image* icon = m_IconContent.Get()) icon->SetSprite(GetIconContentFromType(item.category));
    if (engine::Text* title = m_Title.Get())
        title->SetText(LocalizationManager::Instance().LocalizedCount(item.titleKey, item.targetValue));
    if (MissionProgress* progress = m_Progress.Get()) progress->Set(item.value, item.targetValue);
    if (engine::SceneObject* overlap = m_ReceiveOverlap.Get()) overlap->SetActive(item.isCompleted && item.isReceived);
    m_RewardsByKey = ParseRewards(item.rewards);
    if (MissionRewardPreview* preview = m_MissionRewardPreview.Get()) preview->InitWithRewards(m_RewardsByKey);
    m_Data = item;
    // The row's copy derives completion from the numbers, so the button follows them: 5 of 5 can
    // be received, 4 of 5 cannot.
    m_Data.isCompleted = item.value >= item.targetValue;
    if (engine::Button* button = m_ReceiveButton.Get()) {
        button->SetInteractable(m_Data.isCompleted && !m_Data.isReceived);
        // A row can be bound more than once. Without this, each binding would add a listener and
        // one press would run OnPresentRewards several times.
        button->onClick.RemoveAllListeners();
        engine::Ref<ListViewMissionItemComponent> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnPresentRewards();
        });
    }
}

// Asks the database instead of the row's copy, which may be out of date. A lookup that throws
// std::invalid_argument is logged and refused, so nothing is paid. Only the received flag is
// tested; whether the target was reached was settled when SetData enabled the button.
bool ListViewMissionItemComponent::CanReceive() const {
    try {
        MissionDatabase& db = MissionDatabase::Instance();
        const bool received = m_Data.type == MissionData::Type::DAILY ? db.FindDailyMission(m_Data.name).f_isReceived()
                                                                      : db.FindAchievement(m_Data.name).f_isReceived();
        if (received) engine::Log::Warning("Mission " + m_Data.name + " was received already");
        return !received;
    } catch (const std::invalid_argument& e) {
        engine::Log::Error(e.what());
        return false;
    }
}

void ListViewMissionItemComponent::OnPresentRewards() {
    // Switched off first so that another press cannot start a second payout. If CanReceive
    // refuses, the button stays off until the next SetData.
    if (engine::Button* button = m_ReceiveButton.Get()) button->SetInteractable(false);
    if (!CanReceive()) return;
    // The list rebuilds (and rebinds this row) while the events below are delivered.
    const MissionData data = m_Data;
    const bool daily = data.type == MissionData::Type::DAILY;
    AnalyticsManager::Instance().MissionClear(data.titleKey, daily ? "Daily" : "Achievement", data.targetValue);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayUIEffect("gem_buy");
    PresentAllRewards(ParseRewards(data.rewards));
    // Written before the list update events, because those may bind m_Data to another mission.
    m_Data.isCompleted = true;
    m_Data.isReceived = true;
    MissionDatabase& db = MissionDatabase::Instance();
    EventManager& bus = EventManager::Instance();
    if (!daily) {
        // The mark has to come before the event: ListViewMission rereads the database on it and
        // would otherwise show the reward as still waiting.
        db.MarkAchievementReceived(data.name);
        db.Save();
        bus.Broadcast("UPDATE_ACHIEVEMENT_LIST");
        return;
    }
    if (engine::SceneObject* overlap = m_ReceiveOverlap.Get()) overlap->SetActive(true);
    db.MarkDailyMissionReceived(data.name);
    // Sent before Save, so changes that listeners make to the mission database during the
    // broadcast are part of the same save.
    bus.Broadcast("CLEAR_DAILY_MISSION", BoxedValue(1));
    db.Save();
    bus.Broadcast("UPDATE_DAILY_MISSION_LIST");
    // Tests the local copy, since the list update just sent may have rebound this row.
    if (data.category == "MISSION") bus.Broadcast("CLEAR_ALL_DAILY_MISSION", BoxedValue(1));
}

void ListViewMissionItemComponent::PresentAllRewards(const MissionRewards& rewards) {
    // Entries are paid in the order of the reward texts; a kind listed twice is paid twice.
    for (const auto& [key, amount] : rewards) PresentReward(key, amount);
}

void ListViewMissionItemComponent::PresentReward(const std::string& typeWithId, int value) {
    // The key's first part picks the payout, so "gold_0" adds gold and the position after "_" is
    // ignored. For currencies the value is an amount, for equipment it is the grade handed to the
    // random draw. An unknown kind is logged and pays nothing.
    const std::string kind = RewardKind(typeWithId);
    UserInfoDatabase& account = UserInfoDatabase::Instance();
    InventoryDatabase& inventory = InventoryDatabase::Instance();
    EventManager& bus = EventManager::Instance();
    if (kind == "gold") {
        // The account is credited before the event goes out, so a listener that reads the balance
        // finds the new one.
        account.AddGold(value, true);
        bus.Broadcast("INCREASE_GOLD", BoxedValue(value));
    } else if (kind == "gem") {
        account.AddRuby(value, true);
        bus.Broadcast("INCREASE_GEM", BoxedValue(value));
    } else if (kind == "cardpoint") {
        account.AddCardPoint(value, true);
        bus.Broadcast("INCREASE_CARDPOINT", BoxedValue(value));
    } else if (kind == "exp") {
        // Experience is not written to the account here; the event alone carries it.
        bus.Broadcast("INCREASE_EXP", BoxedValue(value));
    } else if (kind == "weapon") {
        inventory.GotchaRandomWeapon(value, true);
    } else if (kind == "armor") {
        inventory.GotchaRandomArmor(value, true);
    } else if (kind == "ring") {
        inventory.GotchaRandomHelmet(value, true);
    } else if (kind == "necklace") {
        inventory.GotchaRandomOrb(value, true);
    } else if (kind == "minion") {
        std::shared_ptr<EquipTileItem> item = inventory.GotchaRandomMinion(value, true);
        // The draw may yield no item, and then there is nothing to change or save.
        if (!item) return;
        // An item already owned gains experience instead: 80 percent of its default point with the
        // fraction cut off, so 24 adds 19. A new one is marked as owned through its concrete type,
        // so a further minion class would need its own branch.
        if (item->IsHaving) {
            item->Exp += static_cast<int>(item->GetDefaultPoint() * 0.8f);
        } else if (auto* warrior = dynamic_cast<EquipTileItemWarrior*>(item.get())) {
            warrior->SetHaving(true);
        } else if (auto* archer = dynamic_cast<EquipTileItemArcher*>(item.get())) {
            archer->SetHaving(true);
        }
        item->Save();
    } else {
        engine::Log::Error(engine::Format("{0}에 해당하는 보상이 아직 구현되지 않음", typeWithId));
    }
}

// ---------------------------------------------------------------- list

void ListViewMission::OnCreated() {
    ListView::OnCreated();
    // Refreshes refill this one list and do not replace it, so the data source set here stays the
    // right one.
    m_Items = std::make_shared<engine::ObservableList<MissionData>>();
    SetDataSource(m_Items);
    engine::Ref<ListViewMission> self(this);
    auto& bus = EventManager::Instance();
    // Each event shows its own type, whichever list was on display before.
    bus.Listen("UPDATE_DAILY_MISSION_LIST", engine::AnyRef(this),
               [self](const std::string&, const engine::AnyRef&, const BoxedValue&) {
                   if (self) self->ShowMission(MissionData::Type::DAILY);
               });
    bus.Listen("UPDATE_ACHIEVEMENT_LIST", engine::AnyRef(this),
               [self](const std::string&, const engine::AnyRef&, const BoxedValue&) {
                   if (self) self->ShowMission(MissionData::Type::ACHIEVEMENT);
               });
}

void ListViewMission::OnRemoved() {
    auto& bus = EventManager::Instance();
    // Removal uses the same event names and owner as the registration in OnCreated; a new listener
    // there needs its counterpart here.
    bus.Unlisten("UPDATE_DAILY_MISSION_LIST", engine::AnyRef(this));
    bus.Unlisten("UPDATE_ACHIEVEMENT_LIST", engine::AnyRef(this));
    ListView::OnRemoved();
}

void ListViewMission::ShowMission(MissionData::Type type) {
    MissionDatabase& db = MissionDatabase::Instance();
    std::vector<MissionRecord> list;
    if (type == MissionData::Type::DAILY) {
        list = db.DailyMissionParsedList();
    } else {
        // Achievement rows are converted one by one and null rows skipped, while the daily list
        // already comes as records.
        for (E_Mission* row : db.AchievementList())
            if (row) list.push_back(MissionDatabase::ToRecord(*row));
    }
    InitWithDatabase(list, type);
}

void ListViewMission::InitWithDatabase(std::vector<MissionRecord>& missionList, MissionData::Type type) {
    m_Type = type;
    // Until OnCreated has made the list, only the type is remembered.
    if (!m_Items) return;
    // The clear and the refill belong to one update, so no path may return before EndUpdate.
    m_Items->BeginUpdate();
    m_Items->Clear();
    if (!missionList.empty()) {
        // Stable, so records that compare equal keep their database order and do not swap places
        // between refreshes.
        std::stable_sort(missionList.begin(), missionList.end(), MissionListBefore);
        for (const MissionRecord& r : missionList) {
            MissionData d;
            d.name = r.name;
            d.type = type;
            d.category = r.type;
            d.titleKey = r.titleKey;
            d.value = r.value;
            d.targetValue = r.max;
            d.rewards = r.reward;
            d.isCompleted = r.isComplete;
            d.isReceived = r.isReceived;
            m_Items->Add(std::move(d));
        }
    }
    m_Items->EndUpdate();
    if (!missionList.empty() && IsActiveAndEnabled()) StartRoutine(ScrollToPositionInternal());
}

engine::Routine ListViewMission::ScrollToPositionInternal() {
    // The position is set one frame after the refill, not in the middle of it. An owner without a
    // ScrollRect is left as it is.
    co_await engine::NextFrame{};
    if (engine::ScrollRect* scroll = Owner().GetComponent<engine::ScrollRect>()) scroll->SetVerticalNormalizedPosition(1.f);
}
