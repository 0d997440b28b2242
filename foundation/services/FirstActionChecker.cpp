/*
 * Reports store visits and purchases to AnalyticsManager and uses persistent settings to pick out
 * the first ones, so the distinction survives a restart.
 */
#include "foundation/services/FirstActionChecker.h"

#include "engine/platform/Settings.h"
#include "foundation/services/AnalyticsManager.h"

void FirstActionChecker::EnterToStore() {
    AnalyticsManager::Instance().EnterToStore();
    if (engine::Settings::GetInt("FIRST_ENTER_STORE", 0) == 0) {
        AnalyticsManager::Instance().FirstEnterStore();
        engine::Settings::SetInt("FIRST_ENTER_STORE", 1);
    }
}

void FirstActionChecker::Purchase() {
    int n = engine::Settings::GetInt("PURCHASE_COUNT", 0);
    // The count read is the one before this purchase: 0 sends the first-purchase event, 1 the
    // repeat event, and from 2 on just the new total is sent.
    if (n == 0) AnalyticsManager::Instance().FirstPurchase();
    else if (n == 1) AnalyticsManager::Instance().PurchaseAgain();
    AnalyticsManager::Instance().RecordAccumPurchaseCount(n + 1);
    engine::Settings::SetInt("PURCHASE_COUNT", n + 1);
}
