#pragma once
// Tests internet reachability before an online action (rewarded videos, store purchases,
// opening a box without gems). Asks the operating system only; sends nothing.
#include <functional>

#include "engine/core/Component.h"

class NetworkChecker : public engine::ComponentT<NetworkChecker> {
public:
    static NetworkChecker* Instance();

    // Reachable: `acceptCallback`. Otherwise `declineCallback` (when given) and the toast
    // "NETWORK_CANT_ACCESS" for 1 s.
    void IsNetworkAvailable(const std::function<void()>& acceptCallback,
                            const std::function<void()>& declineCallback = nullptr);

private:
    static inline engine::Ref<NetworkChecker> s_Instance;
};
