#pragma once
// The lobby's listener for store transactions that no purchase request waits for (the platform
// replaying one it could not finish before): a gem pack grants its gems, anything else only
// plays the sounds. The desktop store sends none.
#include <string>

#include "engine/core/Component.h"

class IAPRestoreManager : public engine::ComponentT<IAPRestoreManager> {
public:
    void OnCreated() override;
    void OnRemoved() override;
    void BuyProduct(const std::string& pid);
    void PurchaseFailure(const std::string& pid, const std::string& reason);
};
