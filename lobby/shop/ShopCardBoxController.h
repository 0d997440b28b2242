#pragma once
// The shop's card offers: card points for gems, and the one- and five-card boxes for card points.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "lobby/shop/ShopBoxType.h"

class ShopLootBoxResultView;

class ShopCardBoxController : public engine::ComponentT<ShopCardBoxController> {
public:
    void OnCreated() override;
    void OnRemoved() override;
    void OnActivated() override;

    bool IsCardBoxButtonInteractable();
    bool IsCard5BoxButtonInteractable();
    void UpdateCardBoxButton();
    void UpdateCardPointButtons(int totalGem);

    void OpenCardBox();
    void OpenCard5Box();
    void BuyCardPoint1();
    void BuyCardPoint10();
    // The dialogs' OK actions; each checks again and takes the price before granting.
    bool ConfirmCardBox(Shop::BoxType type);
    bool ConfirmCardPoint(int n);

    engine::Ref<ShopLootBoxResultView> m_ResultView;
    engine::Ref<engine::SceneObject> m_CanvasRoot, m_CardPointDestination, m_CardPointPrefab;
    engine::Ref<engine::SceneObject> m_CardPoint1Trans, m_CardPoint10Trans;
    engine::Ref<engine::Button> m_CardBoxButton, m_Card5BoxButton, m_CardPoint1Button, m_CardPoint2Button;
    engine::Ref<engine::Text> m_CardPoint1PointText, m_CardPoint2PointText, m_CardBoxText, m_Card5BoxText;
    engine::Ref<engine::Text> m_CardPoint1PriceText, m_CardPoint2PriceText;
    int m_CardPoint1Price = 25, m_CardPoint2Price = 250;
    int m_Card1Point = 1, m_Card2Point = 10;
    int m_CardBoxPrice = 1, m_Card5BoxPrice = 1;
};
