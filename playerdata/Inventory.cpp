/*
 * Takes the lobby's copies in a fixed order: main items first, then the account's balances, then a
 * look at the looted amount. That amount travels into a routine that sends two events with a pause
 * between them. The copies do not follow later changes of the account.
 */
#include "playerdata/Inventory.h"

#include "foundation/EventManager.h"
#include "foundation/StaticParams.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/UserInfoDatabase.h"

void Inventory::OnCreated() {
    InventoryDatabase& db = InventoryDatabase::Instance();
    m_MainWeapon = db.ConvertEntityToWeapon(db.MainWeapon());
    m_MainArmor = db.ConvertEntityToArmor(db.MainArmor());
    m_MainHelmet = db.ConvertEntityToHelmet(db.MainHelmet());
    m_MainOrb = db.ConvertEntityToOrb(db.MainOrb());
    Initialize();
}

void Inventory::Initialize() {
    UserInfoDatabase& account = UserInfoDatabase::Instance();
    m_CardPoint = account.GetCardPoint();
    m_Gold = account.GetGold();
    m_Gem = account.GetRuby();
    GiveLootGoldIfAvailable();
}

void Inventory::GiveLootGoldIfAvailable() {
    const int looted = StaticParams::GetValue("LOOTED_GOLD", 0).AsInt();
    if (looted > 0) StartRoutine(GiveLootGold(looted));
}

// With 1200 gold in the account and 200 looted, the header gets 1000 and the animation gets 200.
engine::Routine Inventory::GiveLootGold(int lootedGold) {
    // The header shows the balance from before the run first.
    m_Gold = UserInfoDatabase::Instance().GetGold() - lootedGold;
    EventManager::Instance().Broadcast("UPDATE_GOLD", BoxedValue(m_Gold));
    co_await engine::WaitSeconds{0.3f};
    EventManager::Instance().Broadcast("PLAY_GOLD_GETTER_ANIMATION", BoxedValue(lootedGold));
    // Only now: a scene left within the wait replays the gain next time.
    StaticParams::SetValue("LOOTED_GOLD", BoxedValue(0));
}
