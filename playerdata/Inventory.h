#pragma once
// The lobby's snapshot of the player's main equipment and balances. When the last run brought
// gold home (the result screen already added it to the account, without an event, and left the
// amount in the scene parameter "LOOTED_GOLD"), it replays the gain for the eye: the header
// first shows the balance without the run's gold, and 0.3 s (game time) later the coin
// animation flies the looted gold in.
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "playerdata/equipment/Equip.h"

class Inventory : public engine::ComponentT<Inventory> {
public:
    // Main equipment from the inventory service (a kind without an item in use gets its best
    // one marked), then Initialize.
    void OnCreated() override;
    // Copies the balances, then GiveLootGoldIfAvailable.
    void Initialize();
    // Starts the hand-over when "LOOTED_GOLD" is above 0.
    void GiveLootGoldIfAvailable();

    Weapon* MainWeapon() const { return m_MainWeapon.Get(); }
    Armor* MainArmor() const { return m_MainArmor.Get(); }
    Helmet* MainHelmet() const { return m_MainHelmet.Get(); }
    Orb* MainOrb() const { return m_MainOrb.Get(); }

    // Copies of the account's balances; setting them changes only the copy.
    int CardPoint() const { return m_CardPoint; }
    void SetCardPoint(int value) { m_CardPoint = value; }
    int Gold() const { return m_Gold; }
    void SetGold(int value) { m_Gold = value; }
    int Gem() const { return m_Gem; }
    void SetGem(int value) { m_Gem = value; }

    template <class V>
    void Fields(V&) {}

private:
    engine::Routine GiveLootGold(int lootedGold);

    engine::Ref<Weapon> m_MainWeapon;
    engine::Ref<Armor> m_MainArmor;
    engine::Ref<Helmet> m_MainHelmet;
    engine::Ref<Orb> m_MainOrb;
    int m_CardPoint = 0;
    int m_Gold = 0;
    int m_Gem = 0;
};
