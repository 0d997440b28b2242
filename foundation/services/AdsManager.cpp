/*
 * Decides whether a rewarded video has to be played before a reward is granted, and reports the
 * outcome through a callback. An advert actually shown answers later, when it closes; the other
 * paths answer inside the call itself, so callers must cope with both timings.
 */
#include "foundation/services/AdsManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/services/RewardedAds.h"
#include "foundation/services/AnalyticsManager.h"

AdsManager* AdsManager::Instance() {
    // A cached manager whose object is inactive in the hierarchy is looked up again, just like a
    // destroyed one.
    if (!_instance || !_instance->Owner().ActiveInHierarchy()) _instance = engine::FindObjectOfType<AdsManager>();
    return _instance.Get();
}

void AdsManager::StartUp() { engine::RewardedAds::Get().Start(); }

void AdsManager::ShowRewardedAds(std::function<void(bool)> videoComplete) {
    auto& ads = engine::RewardedAds::Get();
    if (ads.IsRewardedVideoReady()) {
        AnalyticsManager::Instance().ShowRewardAds();
        if (engine::Settings::GetInt("IAP_REMOVE_ADS_PACK_COUNT", 0) == 0) {
            // The closure outlives this call, so it holds a Ref that can be tested instead of a
            // bare this.
            engine::Ref<AdsManager> self(this);
            ads.ShowRewardedVideo([self, videoComplete](bool completed) {
                // The screen that asked lives in this manager's scene; a scene change in between
                // takes the request with it.
                if (!self) {
                    engine::Log::Warning("AdsManager - the advert closed after its scene was gone");
                    return;
                }
                if (videoComplete) videoComplete(completed);
            });
            return;
        }
        engine::Log::Info("광고 제거 아이템 구입함");
    } else {
        engine::Log::Warning("Fail to load rewarded ads");
    }
    if (videoComplete) videoComplete(true);
}
