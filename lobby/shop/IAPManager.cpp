#include "lobby/shop/IAPManager.h"

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/views/ToastMessage.h"

namespace {
// The once-only packs and the stored flag that hides each offer.
const char* OnceOnlyFlag(const std::string& pid) {
    if (pid == "beginner_pack") return "IAP_BEGINNER_PACK_COUNT";
    if (pid == "remove_ads_pack") return "IAP_REMOVE_ADS_PACK_COUNT";
    if (pid == "weapon_pack_1") return "IAP_WEAPON_PACK_COUNT_1";
    if (pid == "weapon_pack_2") return "IAP_WEAPON_PACK_COUNT_2";
    if (pid == "weapon_pack_3") return "IAP_WEAPON_PACK_COUNT_3";
    return nullptr;
}
}  // namespace

IAPManager& IAPManager::Instance() {
    static IAPManager instance;
    return instance;
}

void IAPManager::RestorePurchases() {
    m_RequestRestore = true;
    EventManager::Instance().Broadcast("INDICATOR_VIEW_SHOW");
    OnDidFinishRestoringPurchases({}, "");
}

void IAPManager::OnDidFinishRestoringPurchases(const std::vector<std::string>& productIds, const std::string& error) {
    EventManager::Instance().Broadcast("INDICATOR_VIEW_HIDE");
    for (const std::string& pid : productIds)
        if (const char* flag = OnceOnlyFlag(pid)) engine::Settings::SetInt(flag, 1);
    if (!error.empty()) engine::Log::Warning("IAPManager - restore failed : " + error);
    if (m_RequestRestore && error.empty())
        if (ToastMessage* toast = ToastMessage::Instance())
            toast->Show(LocalizationManager::Instance().LocalizedText("UI_MAIN_SETTING_RESTORE_MESSAGE"), 1.f);
    m_RequestRestore = false;
}
