#pragma once
// The scene's facade for rewarded video adverts. `ShowRewardedAds` reports true when the reward
// is to be granted: an advert watched to the end, an owned remove-ads pack, or no advert to show
// at all (the player is not punished for an empty advert network). A skipped or failed advert
// reports false, and its caller grants nothing.
#include <functional>

#include "engine/core/Component.h"

class AdsManager : public engine::ComponentT<AdsManager> {
public:
    // The scene's manager (found by type among active objects when the cached one is gone).
    static AdsManager* Instance();

    void StartUp() override;
    // `videoComplete(true)`: grant the reward. It runs once, on the main thread; it is dropped
    // when this manager's scene is gone by the time the advert closes.
    void ShowRewardedAds(std::function<void(bool)> videoComplete);

private:
    static inline engine::Ref<AdsManager> _instance;
};
