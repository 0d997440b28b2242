#pragma once
// The store's purchase service as the settings screen reaches it. The shop's store packs
// complete it; until then restoring has nothing to restore.
class IAPManager {
public:
    static IAPManager& Instance();
    // Asks the store to replay the purchases this account owns.
    void RestorePurchases();

private:
    IAPManager() = default;
};
