/*
 * Fills in the goods for each kind of pack. Once-only packs keep a flag in `Settings`: `StartUp`
 * hides an offer already bought, and `PurchaseComplete` stops a second grant before the shared
 * sequence runs. Their `GiveProduct` overrides call the base for its broadcast, report to
 * analytics, grant the goods and write a flag last. Repeatable packs grant their currencies and
 * store no flag.
 */
#include "lobby/shop/ShopSpecialPacks.h"

#include "engine/platform/Random.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "foundation/services/AnalyticsManager.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/equipment/EquipTileItem.h"

// ---- once-only packs ----

bool ShopOnceOnlyPack::IsPurchased() const { return engine::Settings::GetInt(FlagKey(), 0) > 0; }

void ShopOnceOnlyPack::StartUp() {
    if (IsPurchased()) HideEventArea();
}

void ShopOnceOnlyPack::PurchaseComplete() {
    if (engine::Settings::GetInt(FlagKey(), 0) != 0) {
        engine::Log::Warning("이미 구매 한 패키지임 : " + pid);
        // The base `PurchaseComplete` is not reached on this path, so the indicator that `Buy` put
        // up has to be hidden here.
        HideIndicator();
        return;
    }
    ShopSpecialPack::PurchaseComplete();
}

void ShopOnceOnlyPack::MarkAsPurchased() { engine::Settings::SetInt(FlagKey(), 1); }

void ShopBeginnerPack::GiveProduct() {
    ShopSpecialPack::GiveProduct();
    AnalyticsManager::Instance().PurchaseBeginnerPack();
    GiveGems();
    GiveGolds();
    GiveRMinion();
    // The flag comes after the goods because it is what makes a later `PurchaseComplete` turn
    // back.
    MarkAsPurchased();
}

void ShopBeginnerPack::GiveRMinion() {
    InventoryDatabase& inventory = InventoryDatabase::Instance();
    // A result of 1 draws an archer and anything else a warrior, both with the same grade
    // argument.
    auto minion = engine::Random::Range(0, 2) == 1 ? inventory.GotchaRandomArcher(2, true)
                                                   : inventory.GotchaRandomWarrior(2, true);
    if (!minion) {
        engine::Log::Error("ShopBeginnerPack - no grade-2 minion to give");
        return;
    }
    minion->UpdateImmediately();  // owned from now on
    if (!inventory.Save()) engine::Log::Error("ShopBeginnerPack - the new minion could not be saved");
}

void ShopRemoveAdsPack::GiveProduct() {
    ShopSpecialPack::GiveProduct();
    AnalyticsManager::Instance().PurchaseRemoveAdsPack();
    GiveGems();
    GiveRemoveAds();
    MarkAsPurchased();
}

void ShopRemoveAdsPack::GiveRemoveAds() {
    // The value is set to 1, not counted up, so running this again leaves it unchanged.
    engine::Settings::SetInt("IAP_REMOVE_ADS_PACK_COUNT", 1);
    if (!InventoryDatabase::Instance().Save()) engine::Log::Error("ShopRemoveAdsPack - the inventory could not be saved");
}

void ShopWeaponPack::GiveProduct() {
    ShopSpecialPack::GiveProduct();
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    // The id chooses only the analytics call; a pack with another id reports nothing there but
    // still gives its gold and weapons.
    if (m_WeaponPackId == 1) analytics.PurchaseWeaponPack1();
    else if (m_WeaponPackId == 2) analytics.PurchaseWeaponPack2();
    else if (m_WeaponPackId == 3) analytics.PurchaseWeaponPack3();
    GiveGolds();
    GiveItems();
    engine::Settings::SetInt(packageId(), 1);
}

void ShopWeaponPack::GiveItems() {
    InventoryDatabase& inventory = InventoryDatabase::Instance();
    // A draw that yields nothing is logged and the loop goes on, so the other weapons are still
    // given. One save after the loop covers all the draws.
    for (int i = 0; i < m_Count; ++i)
        if (!inventory.GotchaRandomWeapon(m_MaxUniqueness, false))
            engine::Log::Error("ShopWeaponPack - no weapon of grade " + std::to_string(m_MaxUniqueness) + " or more");
    if (!inventory.Save()) engine::Log::Error("ShopWeaponPack - the weapons could not be saved");
}

// ---- repeatable packs ----

void ShopKingPack::GiveProduct() {
    // Nothing records that the pack was bought, so each purchase credits anew: with `m_GemCount`
    // at 100, two purchases add 200.
    GiveGems();
    GiveGolds();
    GiveCardPoints();
}

// Passing false hides the offer without touching the list's layout group.
void ShopKingPack::HideEventArea() { HideOffer(false); }

void ShopNoblePack::GiveProduct() {
    GiveGems();
    GiveGolds();
    GiveCardPoints();
}

// As with the king pack, the button goes off and the root is hidden, with no new layout.
void ShopNoblePack::HideEventArea() { HideOffer(false); }
