#pragma once
// The shop's three equipment boxes: gem, advert and free opens, and the start of the opening screen.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "lobby/shop/ShopBoxType.h"

class BoxTimer;
class ShopLootBoxResultView;

namespace Shop {

class ShopLootBoxController : public engine::ComponentT<ShopLootBoxController> {
public:
    void OnCreated() override;
    void OnRemoved() override;
    void OnActivated() override;

    void UpdateButtons(int totalGem);
    void OpenFreeBoxUsingGem();
    void OpenSilverBoxUsingGem();
    void OpenGoldBoxUsingGem();
    void OpenSilverBoxWithAds();
    void OpenGolBoxUsingWithAds();
    void OpenFreeBox() { OpenBox(BoxType::FREE); }
    void OpenSilverBox() { OpenBox(BoxType::SILVER); }
    void OpenGoldBox() { OpenBox(BoxType::GOLD); }
    void OpenBox(BoxType type);
    // The gem dialog's OK: takes the price, then opens; a refused spend opens nothing.
    bool ConfirmGemOpen(BoxType type);
    int Price(BoxType type) const;

    engine::Ref<ShopLootBoxResultView> m_ResultView;
    engine::Ref<engine::Button> m_FreeBoxButton, m_SilverBoxButton, m_GoldBoxButton;
    engine::Ref<engine::Text> m_WoodenBoxPriceText, m_SilverBoxPriceText, m_GoldBoxPriceText;
    int m_WoodenBoxPrice = 3, m_SilverBoxPrice = 12, m_GoldBoxPrice = 50;
    engine::Ref<BoxTimer> m_WoodenBoxTimer, m_SilverBoxTimer, m_GoldBoxTimer;

private:
    void AskGemOpen(const char* titleKey, BoxType type);
    void OpenWithAds(BoxType type, const char* adsType);
};

}  // namespace Shop
