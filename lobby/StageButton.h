#pragma once
// One button of the major-stage row: its spot, name and "reached/count" counter, the clear
// mark, and the colours telling selected, selectable and locked apart.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class StageButton : public engine::ComponentT<StageButton> {
public:
    void OnCreated() override;
    void OnRemoved() override;

    // Highlights itself and tells the others and the controller ("STAGE_SELECT").
    void Select();
    void Deselect();
    void SetSelectable(bool value);
    void ChangeTextColor(const engine::Color& color);
    void CheckClear(bool value);
    void InitStageCounter(int maxReachStage, int maxStageCount);

    bool IsSelected() const { return m_IsSelected; }
    bool IsSelectable() const { return m_IsSelectable; }

    template <class V>
    void Fields(V& v) {
        v("m_CurrStageIdx", m_CurrStageIdx);
        v("m_StageTitle", m_StageTitle);
        v("m_StageCounter", m_StageCounter);
        v("m_StageSpotIcon", m_StageSpotIcon);
        v("m_StageSpotCheckIcon", m_StageSpotCheckIcon);
        v("m_SelectButton", m_SelectButton);
        v("m_StageSpotActiveSprite", m_StageSpotActiveSprite);
        v("m_StageSpotInactiveSprite", m_StageSpotInactiveSprite);
    }

    int m_CurrStageIdx = 0;
    engine::Ref<engine::Text> m_StageTitle, m_StageCounter;
    engine::Ref<engine::Image> m_StageSpotIcon, m_StageSpotCheckIcon;
    engine::Ref<engine::Button> m_SelectButton;
    std::string m_StageSpotActiveSprite = "stage_spot_on";
    std::string m_StageSpotInactiveSprite = "stage_spot_off";
    engine::Color m_TextSelectColor{1.f, 0.8f, 0.3f, 1.f};
    engine::Color m_TextDeselectColor = engine::Color::White();
    engine::Color m_TextDisabledColor{0.3f, 0.3f, 0.3f, 1.f};

private:
    bool m_IsSelected = false;
    bool m_IsSelectable = false;
};
