#include "lobby/shop/IAPManager.h"

#include "engine/platform/Log.h"

IAPManager& IAPManager::Instance() {
    static IAPManager instance;
    return instance;
}

void IAPManager::RestorePurchases() { engine::Log::Info("IAPManager - no store purchases to restore"); }
