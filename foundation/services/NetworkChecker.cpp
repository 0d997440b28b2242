/*
 * Runs one of two callbacks depending on reachability, synchronously within the call. Being
 * reachable means a network route exists, not that a particular server will answer.
 */
#include "foundation/services/NetworkChecker.h"

#include "engine/core/Engine.h"
#include "engine/services/NetworkReachability.h"
#include "foundation/ScreenNotices.h"

NetworkChecker* NetworkChecker::Instance() {
    if (!s_Instance) s_Instance = engine::FindObjectOfType<NetworkChecker>();
    return s_Instance.Get();
}

void NetworkChecker::IsNetworkAvailable(const std::function<void()>& acceptCallback,
                                        const std::function<void()>& declineCallback) {
    if (engine::Network::Get().Reachability() != engine::NetworkReachability::NotReachable) {
        if (acceptCallback) acceptCallback();
        return;
    }
    if (declineCallback) declineCallback();
    // The toast appears even when no decline callback was given.
    ScreenNotices::ShowToastWithLocalizedKey("NETWORK_CANT_ACCESS", 1.f);
}
