#pragma once
// One drawn item of a box, revealed on its own: the icon pops in, shine (grade 2) or shine and
// dust (grade 3) particles in the grade's colour,
// and for a minion its experience gauge filling by the duplicate bonus the draw already stored,
// from the level before to the level after.
#include <memory>

#include "engine/core/Color.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/routines/Routine.h"
#include "foundation/views/VoView.h"
#include "foundation/views/WeightedGauge.h"

class EquipIcon;
class EquipTileItem;

// What a minion held before the draw changed it; the gauge shows the way from there.
struct MinionBefore {
    bool isMinion = false;
    bool wasHaving = false;
    int level = 1;
    int exp = 0;
};

class ShopSingleItemResultView : public engine::ComponentT<ShopSingleItemResultView, VoView> {
public:
    void OnActivated() override { Hide(); }
    void Hide();
    using VoView::Show;  // the view's plain show and hide stay beside the item's
    void Show(const std::shared_ptr<EquipTileItem>& item, const MinionBefore& before);
    void ShowWithGauge(std::shared_ptr<EquipTileItem> item, MinionBefore before);

    engine::Ref<EquipIcon> m_Icon;
    engine::Ref<engine::Text> m_LevelText;
    engine::Ref<WeightedGauge> m_EquipExpGauge;  // its object also holds the level text and the bonus
    engine::Ref<engine::Text> m_BonusText;
    engine::Ref<engine::ParticleSystem> m_ShineParticleSystem, m_DustParticleSystem;
    engine::Color m_RareColor{0.9166348f, 0.5707547f, 1.f, 0.1882353f};
    engine::Color m_UniqColor{1.f, 0.8917441f, 0.572549f, 0.1882353f};
    bool canSkip = true;

private:
    engine::Routine GaugeRoutine(std::shared_ptr<EquipTileItem> item, MinionBefore before);
};
