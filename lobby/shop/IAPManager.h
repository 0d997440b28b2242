#pragma once
// The store's purchase service as the settings screen reaches it: restoring purchases shows the
// busy indicator until the store's report arrives, then hides it whatever the report says.
#include <string>
#include <vector>

class IAPManager {
public:
    static IAPManager& Instance();
    // Asks the store to replay the purchases this account owns. The desktop build has no store
    // purchases yet, so its report (nothing restored, no error) arrives at once.
    void RestorePurchases();
    // The store's restore report: hides the indicator; sets the once-only flags of the packs it
    // names (nothing is granted again); toasts when the player asked and no error came.
    void OnDidFinishRestoringPurchases(const std::vector<std::string>& productIds, const std::string& error);

    bool m_RequestRestore = false;

private:
    IAPManager() = default;
};
