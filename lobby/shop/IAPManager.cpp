/*
 * Carries a purchase from request to grant on one shared instance. RequestPurchase parks the two
 * actions in members and gives the store a callback holding the request's number; OnTransaction
 * compares that number with the current one before it takes the actions out and runs at most one.
 * Successes that match no waiting request go to OnUnrequested, and both paths record ids through
 * MarkGranted in the same set. Restoring is a separate route that touches neither the set nor the
 * parked actions: it sets stored flags and calls listeners.
 */
#include "lobby/shop/IAPManager.h"

#include <algorithm>
#include <exception>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/services/AnalyticsManager.h"
#include "foundation/views/ToastMessage.h"

namespace {
// Runs a requester's action; a fault in it is logged and stops there.
template <class F>
void Guarded(const char* what, F&& f) {
    // Just exceptions derived from std::exception stop here; anything else thrown still reaches
    // the caller.
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("IAPManager - ") + what + " failed: " + e.what());
    }
}
}  // namespace

const char* IAPManager::OnceOnlyFlag(const std::string& pid) {
    if (pid == "beginner_pack") return "IAP_BEGINNER_PACK_COUNT";
    if (pid == "remove_ads_pack") return "IAP_REMOVE_ADS_PACK_COUNT";
    if (pid == "weapon_pack_1") return "IAP_WEAPON_PACK_COUNT_1";
    if (pid == "weapon_pack_2") return "IAP_WEAPON_PACK_COUNT_2";
    if (pid == "weapon_pack_3") return "IAP_WEAPON_PACK_COUNT_3";
    return nullptr;
}

IAPManager& IAPManager::Instance() {
    static IAPManager instance;
    return instance;
}

void IAPManager::ResetForTests() {
    IAPManager& m = Instance();
    m.m_RequestRestore = false;
    m.m_Pending = false;
    m.m_PurchaseAction = nullptr;
    m.m_PurchaseCancel = nullptr;
    m.m_Granted.clear();
    m.m_Unrequested = {nullptr, nullptr};
    m.m_RestoreListeners.clear();
}

engine::IStore& IAPManager::Store() {
    engine::IStore& store = engine::Store::Get();
    // Set again on every call, so whichever store Get returns now has the listener before it is
    // used.
    store.SetListener([](const engine::StoreTransaction& t) { IAPManager::Instance().OnUnrequested(t); });
    return store;
}

const engine::StoreProduct* IAPManager::FindProductByPID(const std::string& pid) { return Store().FindProduct(pid); }

bool IAPManager::IsProductPurchased(const std::string&) { return false; }

engine::StoreDialogTexts IAPManager::DialogTexts(const engine::StoreProduct& product) const {
    LocalizationManager& loc = LocalizationManager::Instance();
    engine::StoreDialogTexts texts;
    texts.productName = loc.LocalizedText(product.titleKey);
    texts.priceLine = loc.LocalizedText("UI_STORE_DIALOG_PRICE");
    const size_t slot = texts.priceLine.find("{0}");
    // The slot is 3 characters long: "Price: {0}" with "$0.99" becomes "Price: $0.99", while
    // "Price" without a slot becomes "Price $0.99".
    if (slot != std::string::npos) texts.priceLine.replace(slot, 3, product.price);
    else texts.priceLine += " " + product.price;
    texts.notice = loc.LocalizedText("UI_STORE_DIALOG_NOTICE");
    texts.confirm = loc.LocalizedText("UI_STORE_DIALOG_CONFIRM");
    texts.cancel = loc.LocalizedText("UI_COMMON_CANCEL");
    return texts;
}

bool IAPManager::RequestPurchase(const std::string& pid, PurchaseAction purchaseAction, CancelAction cancelAction) {
    // Neither action runs on this refusal, so a caller that shows an indicator first has to ask
    // HasPendingPurchase beforehand or watch the return value.
    if (m_Pending) {
        engine::Log::Warning("IAPManager - a purchase is already pending; \"" + pid + "\" is refused");
        return false;
    }
    engine::IStore& store = Store();
    const engine::StoreProduct* product = store.FindProduct(pid);
    if (!product) {
        engine::Log::Error("Fail to find product by pid : " + pid);
        if (cancelAction) Guarded("the cancel action", cancelAction);
        return false;
    }
    // The number and both actions must be in place before Purchase: a store that reports from
    // inside that call would otherwise match no request, and its success would go to the
    // unrequested handler.
    m_Pending = true;
    const int request = ++m_Request;
    m_PurchaseAction = std::move(purchaseAction);
    m_PurchaseCancel = std::move(cancelAction);
    store.Purchase(pid, DialogTexts(*product),
                   [request](const engine::StoreTransaction& t) { IAPManager::Instance().OnTransaction(request, t); });
    return true;
}

bool IAPManager::MarkGranted(const std::string& transactionId) {
    // Empty ids cannot be told apart, so they are not recorded and each one passes.
    if (transactionId.empty()) return true;
    return m_Granted.insert(transactionId).second;
}

void IAPManager::OnTransaction(int request, const engine::StoreTransaction& t) {
    using Result = engine::StoreTransaction::Result;
    // A second report of the same request (a duplicate delivery) finds it answered already.
    if (!m_Pending || request != m_Request) {
        // The id is looked up here but not recorded: OnUnrequested records it itself and would
        // refuse the grant if it were already in the set.
        if (t.result == Result::Success && !m_Granted.count(t.transactionId)) {
            OnUnrequested(t);
            return;
        }
        engine::Log::Warning("IAPManager - transaction " + t.transactionId + " of \"" + t.productId +
                             "\" was delivered again; nothing more is granted");
        return;
    }
    // The request state is cleared before either action runs, so an action may start the next
    // purchase without having its new state wiped afterwards.
    m_Pending = false;
    PurchaseAction action = std::move(m_PurchaseAction);
    CancelAction cancel = std::move(m_PurchaseCancel);
    m_PurchaseAction = nullptr;
    m_PurchaseCancel = nullptr;
    // A success whose id was granted before skips this branch, logs no failure and ends in the
    // cancel action, so the requester still gets an answer.
    if (t.result == Result::Success && MarkGranted(t.transactionId)) {
        engine::Log::Info("IAPManager - \"" + t.productId + "\" purchased (" + t.transactionId + ")");
        if (action) Guarded("the purchase action", [&] { action(t.productId); });
        return;
    }
    if (t.result == Result::Failure) {
        engine::Log::Warning("IAPManager - purchase of \"" + t.productId + "\" failed: " + t.reason);
        AnalyticsManager::Instance().CrashLog("Fail to purchase product : " + t.productId + " reason : " + t.reason);
    }
    if (cancel) Guarded("the cancel action", cancel);
}

void IAPManager::OnUnrequested(const engine::StoreTransaction& t) {
    if (t.result != engine::StoreTransaction::Result::Success) return;
    if (!MarkGranted(t.transactionId)) {
        engine::Log::Warning("IAPManager - transaction " + t.transactionId + " was granted before");
        return;
    }
    if (m_Unrequested.second) {
        // Run from a copy, so the handler may replace or clear m_Unrequested while it executes.
        PurchaseAction handler = m_Unrequested.second;
        Guarded("the unrequested transaction", [&] { handler(t.productId); });
    } else {
        engine::Log::Warning("IAPManager - transaction " + t.transactionId + " of \"" + t.productId +
                             "\" arrived with nobody to grant it");
    }
}

void IAPManager::SetUnrequestedHandler(const void* owner, PurchaseAction handler) {
    m_Unrequested = {owner, std::move(handler)};
    // Called for its side effect: the store gets its listener now instead of at the first purchase
    // or lookup.
    Store();
}

void IAPManager::ClearUnrequestedHandler(const void* owner) {
    // The owner is compared so that an older owner removed late does not drop its successor's
    // handler.
    if (m_Unrequested.first == owner) m_Unrequested = {nullptr, nullptr};
}

void IAPManager::AddRestoreListener(const void* owner, RestoreListener listener) {
    // Keeps one listener per owner; adding again replaces the old one and moves it to the end.
    RemoveRestoreListener(owner);
    m_RestoreListeners.emplace_back(owner, std::move(listener));
}

void IAPManager::RemoveRestoreListener(const void* owner) {
    m_RestoreListeners.erase(std::remove_if(m_RestoreListeners.begin(), m_RestoreListeners.end(),
                                            [owner](const auto& l) { return l.first == owner; }),
                             m_RestoreListeners.end());
}

void IAPManager::RestorePurchases() {
    m_RequestRestore = true;
    EventManager::Instance().Broadcast("INDICATOR_VIEW_SHOW");
    Store().Restore([](const std::vector<std::string>& ids, const std::string& error) {
        IAPManager::Instance().OnDidFinishRestoringPurchases(ids, error);
    });
}

void IAPManager::OnDidFinishRestoringPurchases(const std::vector<std::string>& productIds, const std::string& error) {
    EventManager::Instance().Broadcast("INDICATOR_VIEW_HIDE");
    // The flags are set even when an error came along, so the packs named in a partial report
    // still count.
    for (const std::string& pid : productIds)
        if (const char* flag = OnceOnlyFlag(pid)) engine::Settings::SetInt(flag, 1);
    if (!error.empty()) engine::Log::Warning("IAPManager - restore failed : " + error);
    if (!productIds.empty()) {
        // A copy: a listener may remove itself (an offer hidden for good).
        auto listeners = m_RestoreListeners;
        for (auto& [owner, listener] : listeners)
            if (listener) Guarded("a restore listener", [&] { listener(productIds); });
    }
    if (m_RequestRestore && error.empty())
        if (ToastMessage* toast = ToastMessage::Instance())
            toast->Show(LocalizationManager::Instance().LocalizedText("UI_MAIN_SETTING_RESTORE_MESSAGE"), 1.f);
    // Cleared on success and error alike, so a later report that nobody asked for shows no toast.
    m_RequestRestore = false;
}
