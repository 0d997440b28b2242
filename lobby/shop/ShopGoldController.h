#pragma once
// The shop's gold offers: gold for gems, each enabled while the gems cover its price.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class ShopGoldController : public engine::ComponentT<ShopGoldController> {
public:
    void OnCreated() override;
    void OnRemoved() override;
    void OnActivated() override;

    void UpdateButtons(int totalGems);
    void BuyGold1() { Buy(1); }
    void BuyGold2() { Buy(2); }
    void BuyGold3() { Buy(3); }
    // The dialog's OK of offer n (1..3): the price is taken first; a refused spend grants nothing.
    bool ConfirmGold(int n);

    engine::Ref<engine::SceneObject> m_CanvasRoot, m_GoldDestination, m_GoldPrefab;
    engine::Ref<engine::SceneObject> m_Gold1Trans, m_Gold2Trans, m_Gold3Trans;
    engine::Ref<engine::Button> m_Gold1Button, m_Gold2Button, m_Gold3Button;
    engine::Ref<engine::Text> m_Gold1Text, m_Gold2Text, m_Gold3Text;
    engine::Ref<engine::Text> m_Gold1PointText, m_Gold2PointText, m_Gold3PointText;
    int m_Gold1Price = 60, m_Gold2Price = 500, m_Gold3Price = 4500;
    int m_Gold1Point = 1000, m_Gold2Point = 10000, m_Gold3Point = 100000;

private:
    void Buy(int n);
    int Price(int n) const { return n == 1 ? m_Gold1Price : n == 2 ? m_Gold2Price : m_Gold3Price; }
    int Point(int n) const { return n == 1 ? m_Gold1Point : n == 2 ? m_Gold2Point : m_Gold3Point; }
};
