#pragma once
// The game's side of the store: one purchase request at a time, handed to `engine::Store`
// with the dialog's words localized; a success runs the requester's action at most once per
// transaction id, anything else its cancel action. Restoring purchases shows the busy
// indicator until the store's report arrives, then hides it whatever the report says.
// Transactions that arrive while no request waits go to the unrequested handler (the lobby's
// `IAPRestoreManager`).
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/Store.h"

class IAPManager {
public:
    using PurchaseAction = std::function<void(const std::string& pid)>;
    using CancelAction = std::function<void()>;
    using RestoreListener = std::function<void(const std::vector<std::string>& productIds)>;

    static IAPManager& Instance();
    // Tests: forgets the pending request, the granted transactions and the handlers.
    static void ResetForTests();

    // The store's product with that id; none when the store does not sell it.
    const engine::StoreProduct* FindProductByPID(const std::string& pid);
    // Always false: the once-only packs keep their own stored flags.
    bool IsProductPurchased(const std::string& pid);
    // Starts a purchase. Refused with a warning while another one is pending (the first one's
    // actions stay in charge). An unknown id logs "Fail to find product by pid : " and runs
    // the cancel action. Returns whether the store was asked.
    bool RequestPurchase(const std::string& pid, PurchaseAction purchaseAction, CancelAction cancelAction);
    bool HasPendingPurchase() const { return m_Pending; }

    // Asks the store to replay the purchases this account owns.
    void RestorePurchases();
    // The store's restore report: hides the indicator; sets the once-only flags of the packs it
    // names and tells the restore listeners (nothing is granted again); toasts when the player
    // asked and no error came.
    void OnDidFinishRestoringPurchases(const std::vector<std::string>& productIds, const std::string& error);

    void SetUnrequestedHandler(const void* owner, PurchaseAction handler);
    void ClearUnrequestedHandler(const void* owner);
    void AddRestoreListener(const void* owner, RestoreListener listener);
    void RemoveRestoreListener(const void* owner);

    // The stored once-only flag of a pack ("IAP_BEGINNER_PACK_COUNT", ...), none for others.
    static const char* OnceOnlyFlag(const std::string& pid);

    bool m_RequestRestore = false;

private:
    IAPManager() = default;
    engine::IStore& Store();
    void OnTransaction(int request, const engine::StoreTransaction& t);
    void OnUnrequested(const engine::StoreTransaction& t);
    // False when the id was granted before (a duplicate delivery).
    bool MarkGranted(const std::string& transactionId);
    engine::StoreDialogTexts DialogTexts(const engine::StoreProduct& product) const;

    bool m_Pending = false;
    int m_Request = 0;
    PurchaseAction m_PurchaseAction;
    CancelAction m_PurchaseCancel;
    std::set<std::string> m_Granted;
    engine::IStore* m_ListenedStore = nullptr;
    std::pair<const void*, PurchaseAction> m_Unrequested{nullptr, nullptr};
    std::vector<std::pair<const void*, RestoreListener>> m_RestoreListeners;
};
