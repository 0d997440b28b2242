/*
 * Carries out the effects of played cards through two channels: direct calls on the current effect
 * target, and broadcasts on the event bus. The target is asked for on each use and may be null;
 * then the direct effect is dropped, while broadcasts still go out. For the player and minion use
 * cards a replay from save data skips the announcement and the healing but repeats lasting
 * effects, which rebuilds the state of the run. Use counts live in the table row, and Use does not
 * touch them.
 */
#include "battle/cards/Card.h"

#include "battle/cards/CardEffectTarget.h"
#include "foundation/EventManager.h"
#include "foundation/LuDebugLog.h"
#include "playerdata/ActorInfo.h"
#include "tables/E_CardList.h"

namespace {
ICardEffectTarget* Target() { return ICardEffectTarget::Current(); }

void Announce(const char* key, const std::string& name) { EventManager::Instance().Broadcast(key, BoxedValue(name)); }
}  // namespace

E_CardList* Card::Row() const { return CardDBEntity.Get(); }

void Card::AddCurrUseCount() {
    if (E_CardList* row = Row()) row->f_currUseCount(row->f_currUseCount() + 1);
}

void Card::ResetCurrUseCount() {
    if (E_CardList* row = Row()) row->f_currUseCount(0);
}

void PlayerUpgradeCard::Use(bool fromSaveData) {
    if (!fromSaveData) Announce("USE_CARD_PLAYER", Name);
    if (auto* t = Target()) t->UpgradePlayer(m_Option, m_Ratio);
}

void PlayerUseCard::Use(bool fromSaveData) {
    auto option = static_cast<int>(m_Option);
    if (!fromSaveData) Announce("USE_CARD_PLAYER", Name);
    ICardEffectTarget* t = Target();
    switch (m_Option) {
        case PlayerUseOption::Heal:
            // Healing belongs to the moment of play; a replay would give it a second time.
            if (!fromSaveData && t) t->RecoverPlayerByRatio(m_Ratio);
            return;
        case PlayerUseOption::ShootBack:
            if (t) t->AddPlayerBackShotCount();
            return;
        case PlayerUseOption::ShootFront:
            if (t) t->AddPlayerFrontShotCount();
            return;
        case PlayerUseOption::ShootMulti:
            if (t) t->AddPlayerMultiShotCount();
            return;
        case PlayerUseOption::ExtraLife:
            // Needs no target, and goes out on replay too, so the extra life is counted again in
            // the restored run.
            EventManager::Instance().Broadcast("REVIVE_COUNT_INCREASE");
            return;
        case PlayerUseOption::IncCardGauge:
            LuDebugLog::LogError("기획 변경으로 인해 없어진 카드 사용");
            return;
        default:
            break;
    }
    // What is left are switches on the hero's special info. An option numbered above Piercing
    // stops here, so a new one needs this bound moved as well as its own case.
    if (option > static_cast<int>(PlayerUseOption::Piercing) || option < 0) return;
    ActorSpecialInfo* info = t ? t->PlayerSpecialInfo() : nullptr;
    if (!info) return;
    switch (m_Option) {
        case PlayerUseOption::HeadShot: info->UseHeadShotAttack = true; break;
        case PlayerUseOption::Vampire: info->UseVampire = true; break;
        case PlayerUseOption::Bounce: info->UseBounce = true; break;
        case PlayerUseOption::Guide: info->UseGuide = true; break;
        case PlayerUseOption::Piercing: info->UsePiercing = true; break;
        case PlayerUseOption::IncGold: info->AdditionalGoldRatio = 0.5f; break;  // set, not added
        default: break;
    }
}

bool MinionGenCard::IsAvailable() {
    if (m_UnitType == MinionUnitType::Revive) return true;
    ICardEffectTarget* t = Target();
    return t && t->IsInstantiatable();
}

void MinionGenCard::Use(bool) {
    if (m_UnitType == MinionUnitType::Revive) ReviveAndRecoverAllMinions();
    else SummonMinions();
}

void MinionGenCard::ReviveAndRecoverAllMinions() {
    if (auto* t = Target()) t->ReviveAllMinions();
}

void MinionGenCard::SummonMinions() {
    // One event carries the whole count, then each minion is made by its own call: a count of 3
    // gives one broadcast of 3 and three InstantiateMinion calls.
    EventManager::Instance().Broadcast("SPAWN_MINION", BoxedValue(m_Count));
    ICardEffectTarget* t = Target();
    if (!t) return;
    for (int i = 0; i < m_Count; ++i) t->InstantiateMinion(m_UnitType);
}

void MinionUpgradeCard::Use(bool fromSaveData) {
    if (!fromSaveData) Announce("USE_CARD_MINION", Name);
    if (auto* t = Target()) t->UpgradeMinion(m_Option, m_Ratio);
}

void MinionUseCard::Use(bool fromSaveData) {
    if (!fromSaveData) Announce("USE_CARD_MINION", Name);
    // For Max the ratio field holds a whole number: 2.0 is sent as 2, and any fraction is cut off.
    if (m_Option == MinionUseOption::Max) {
        // Also on replay: the raised limit lives only in the actor manager.
        EventManager::Instance().Broadcast("MINION_COUNT_INCREASE", BoxedValue(static_cast<int>(m_Ratio)));
    } else if (m_Option == MinionUseOption::Heal && !fromSaveData) {
        if (auto* t = Target()) t->HealAllMinionsSelf(m_Ratio);
    }
}

// The row reference stays unset, so Row() gives none and the use-count calls do nothing on this
// copy.
MiniCard::MiniCard(const Card& card) {
    Name = card.Name;
    Description = card.Description;
    Icon = card.Icon;
    Uniqueness = card.Uniqueness;
    MaxUseCount = card.MaxUseCount;
}
