#include "lobby/shop/ShopSingleItemResultView.h"

#include <string>

#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "foundation/SoundManager.h"
#include "lobby/equipment/EquipTexts.h"
#include "playerdata/equipment/EquipIcon.h"
#include "playerdata/equipment/EquipTileItem.h"

namespace {
void Tint(engine::SceneObject* o, const engine::Color& c, bool on) {
    if (!o) return;
    o->SetActive(on);
    if (auto* image = o->GetComponent<engine::Image>()) {
        engine::Color strong = c;
        strong.a = 0.75f;  // the stand-in glow is a soft disc: brighter than a particle's start colour
        image->SetColor(strong);
    }
}
}  // namespace

void ShopSingleItemResultView::Hide() {
    if (auto* o = m_ShineParticleSystem.Get()) o->SetActive(false);
    if (auto* o = m_DustParticleSystem.Get()) o->SetActive(false);
    if (auto* o = m_EquipExpGauge.Get()) o->SetActive(false);
    if (EquipIcon* icon = m_Icon.Get()) icon->Owner().GetTransform().SetLocalScale(glm::vec3(0.f));
}

void ShopSingleItemResultView::Show(const std::shared_ptr<EquipTileItem>& item, const MinionBefore& before) {
    EquipIcon* icon = m_Icon.Get();
    if (!item || !icon) return;
    icon->Owner().SetActive(true);
    Hide();
    icon->Init(item->Icon, before.isMinion ? before.level : item->Level, item->Uniqueness);
    EquipTexts::SetName(icon->m_NameText.Get(), *item);
    engine::Tweens::Scale(icon->Owner(), 1.5f, 0.3f).SetEase(engine::Ease::OutBack);
    const char* sound = "loot_box_normal";
    if (item->Uniqueness == 2) {
        Tint(m_ShineParticleSystem.Get(), m_RareColor, true);
        sound = "loot_box_rare";
    } else if (item->Uniqueness == 3) {
        Tint(m_ShineParticleSystem.Get(), m_UniqColor, true);
        Tint(m_DustParticleSystem.Get(), m_UniqColor, true);
        sound = "loot_box_uniq";
    }
    if (SoundManager* s = SoundManager::Instance()) s->PlayUIEffect(sound);
    if (before.isMinion)
        ShowWithGauge(item, before);
    else
        canSkip = true;
}

void ShopSingleItemResultView::ShowWithGauge(std::shared_ptr<EquipTileItem> item, MinionBefore before) {
    canSkip = false;
    StartRoutine(GaugeRoutine(std::move(item), before));
}

engine::Routine ShopSingleItemResultView::GaugeRoutine(std::shared_ptr<EquipTileItem> item, MinionBefore before) {
    // The record already holds the bonus (stored with the draw); the gauge plays the way to it.
    if (engine::Text* t = m_LevelText.Get()) t->SetText("Lv. " + std::to_string(before.level));
    if (engine::Text* t = m_BonusText.Get()) t->SetText("");
    co_await engine::NextFrame{};
    if (auto* o = m_EquipExpGauge.Get()) o->SetActive(true);
    co_await engine::WaitSeconds{0.5f};
    if (engine::Text* t = m_LevelText.Get()) t->SetText("Lv. " + std::to_string(item->Level));
    if (engine::Text* t = m_BonusText.Get(); t && before.wasHaving)
        t->SetText("+" + std::to_string(item->Exp - before.exp) + " EXP");
    canSkip = true;
}
