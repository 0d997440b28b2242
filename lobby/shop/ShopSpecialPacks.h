#pragma once
// The kinds of store pack. The once-only ones (beginner, remove-ads, weapon packs) keep a
// stored flag: set, the offer hides at start and a second completion grants nothing. The king
// and noble packs stay on sale and grant each time.
#include <string>

#include "lobby/shop/ShopSpecialPack.h"

// Abstract: derives from the pack directly (no copy of its own).
class ShopOnceOnlyPack : public ShopSpecialPack {
public:
    void StartUp() override;
    void PurchaseComplete() override;
    void HideEventArea() override { HideOffer(true); }
    void MarkAsPurchased();
    bool IsPurchased() const;
    bool SoldOut() const override { return IsPurchased(); }
    // The stored setting that says this pack was bought.
    virtual std::string FlagKey() const = 0;
};

class ShopBeginnerPack : public engine::ComponentT<ShopBeginnerPack, ShopOnceOnlyPack> {
public:
    std::string FlagKey() const override { return "IAP_BEGINNER_PACK_COUNT"; }
    void GiveProduct() override;
    // One grade-2 warrior or archer, even chance, owned and saved.
    void GiveRMinion();
};

class ShopRemoveAdsPack : public engine::ComponentT<ShopRemoveAdsPack, ShopOnceOnlyPack> {
public:
    std::string FlagKey() const override { return "IAP_REMOVE_ADS_PACK_COUNT"; }
    void GiveProduct() override;
    void GiveRemoveAds();
};

class ShopWeaponPack : public engine::ComponentT<ShopWeaponPack, ShopOnceOnlyPack> {
public:
    std::string FlagKey() const override { return packageId(); }
    std::string packageId() const { return "IAP_WEAPON_PACK_COUNT_" + std::to_string(m_WeaponPackId); }
    void GiveProduct() override;
    void GiveItems();
    int m_WeaponPackId = 1;
    int m_MaxUniqueness = 1;  // the lowest grade of the weapons given
    int m_Count = 3;
};

class ShopKingPack : public engine::ComponentT<ShopKingPack, ShopSpecialPack> {
public:
    void GiveProduct() override;
    void HideEventArea() override;
};

class ShopNoblePack : public engine::ComponentT<ShopNoblePack, ShopSpecialPack> {
public:
    void GiveProduct() override;
    void HideEventArea() override;
};
