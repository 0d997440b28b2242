#pragma once
// The shop's gem packs, sold through the store. A pack's button checks the network, shows the
// busy indicator and asks `IAPManager` for the purchase; the store's success is the only path
// that grants gems (`BuyGemByStoreButton`), a failure or cancel only hides the indicator.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "foundation/views/VoView.h"

class ShopGemController : public engine::ComponentT<ShopGemController> {
public:
    static constexpr const char* kProductIds[5] = {"gem10", "gem40", "gem130", "gem470", "gem1100"};
    static constexpr int kIcons[5] = {7, 12, 17, 23, 30};

    void OnActivated() override;

    void BuyGem1() { BuyGemN(0); }
    void BuyGem2() { BuyGemN(1); }
    void BuyGem3() { BuyGemN(2); }
    void BuyGem4() { BuyGemN(3); }
    void BuyGem5() { BuyGemN(4); }
    void BuyGemN(int idx);
    // The store's success for `pid`: grants the pack's gems (an id outside the packs grants
    // nothing and is logged); the indicator is hidden in every case.
    void BuyGemByStoreButton(const std::string& pid);
    void PurchaseFailed();
    void ShowIndicator();

    engine::Ref<engine::SceneObject> m_CanvasRoot, m_GemDestination, m_GemPrefab;
    engine::Ref<engine::SceneObject> m_Gem1Trans, m_Gem2Trans, m_Gem3Trans, m_Gem4Trans, m_Gem5Trans;
    engine::Ref<VoView> m_IndicatorView;
    std::vector<engine::Ref<engine::Text>> m_GemRewardTexts;
    std::vector<int> m_GemRewards{10, 40, 130, 470, 1100};

private:
    void BuyGemInternal(int spreadCount, int idx);
    void HideIndicator();
};
