/*
 * Reveals one drawn item: `Show` clears the last reveal, fills the icon, pops it in and picks
 * particles and sound by grade. A minion then goes on to `GaugeRoutine`, a coroutine that moves
 * the experience gauge from the `MinionBefore` values to the item's present ones. `canSkip` spans
 * both: false while the gauge is being prepared, true once that is done or when no gauge is
 * needed.
 */
#include "lobby/shop/ShopSingleItemResultView.h"

#include <string>

#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "foundation/SoundManager.h"
#include "lobby/equipment/EquipTexts.h"
#include "playerdata/equipment/EquipIcon.h"
#include "playerdata/equipment/EquipTileItem.h"

namespace {
void Play(engine::ParticleSystem* ps, const engine::Color& c) {
    if (!ps) return;
    ps->Owner().SetActive(true);
    ps->SetStartColor(c);
    ps->Play();
}

void StopAndHide(engine::ParticleSystem* ps) {
    if (!ps) return;
    ps->Stop(true, true);
    ps->Owner().SetActive(false);
}
}  // namespace

void ShopSingleItemResultView::Hide() {
    StopAndHide(m_ShineParticleSystem.Get());
    StopAndHide(m_DustParticleSystem.Get());
    if (WeightedGauge* g = m_EquipExpGauge.Get()) g->Owner().SetActive(false);
    // The icon is shrunk to nothing while its object keeps its active state; the scale tween in
    // `Show` grows it from here.
    if (EquipIcon* icon = m_Icon.Get()) icon->Owner().GetTransform().SetLocalScale(glm::vec3(0.f));
}

void ShopSingleItemResultView::Show(const std::shared_ptr<EquipTileItem>& item, const MinionBefore& before) {
    EquipIcon* icon = m_Icon.Get();
    if (!item || !icon) return;
    icon->Owner().SetActive(true);
    Hide();
    // A minion opens at its level before the draw, since `item` already carries the new one: going
    // from 3 to 4, the icon starts at 3 and the gauge's callback raises it.
    icon->Init(item->Icon, before.isMinion ? before.level : item->Level, item->Uniqueness);
    EquipTexts::SetName(icon->m_NameText.Get(), *item);
    engine::Tweens::Scale(icon->Owner(), 1.5f, 0.3f).SetEase(engine::Ease::OutBack);
    const char* sound = "loot_box_normal";
    if (item->Uniqueness == 2) {
        Play(m_ShineParticleSystem.Get(), m_RareColor);
        sound = "loot_box_rare";
    } else if (item->Uniqueness == 3) {
        Play(m_ShineParticleSystem.Get(), m_UniqColor);
        Play(m_DustParticleSystem.Get(), m_UniqColor);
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

// Both arguments are taken by value because the body resumes after `Show` has returned, when
// references to the caller's objects could dangle.
engine::Routine ShopSingleItemResultView::GaugeRoutine(std::shared_ptr<EquipTileItem> item, MinionBefore before) {
    // The record already holds the bonus (stored with the draw); the gauge only plays the way
    // there, so nothing it does is written back.
    engine::Ref<engine::Text> levelText(m_LevelText.Get());
    if (engine::Text* t = levelText.Get()) t->SetText("Lv. " + std::to_string(before.level));
    if (engine::Text* t = m_BonusText.Get()) t->SetText("");
    WeightedGauge* gauge = m_EquipExpGauge.Get();
    if (gauge) {
        gauge->Reset();
        gauge->InitWithMaxValues(item->LevelUpTotalExp);
        gauge->SetImmediately(float(before.exp));
    }
    co_await engine::NextFrame{};
    if (gauge) gauge->Owner().SetActive(true);
    co_await engine::WaitSeconds{0.5f};
    // With 40 before and 100 now the text reads "+60 EXP"; a minion not held before, or one
    // without a gain, keeps the empty text.
    const int bonus = item->Exp - before.exp;
    if (before.wasHaving && bonus > 0) {
        if (engine::Text* t = m_BonusText.Get()) t->SetText("+" + std::to_string(bonus) + " EXP");
        if (gauge) {
            // The icon's level follows the gauge, so the two never disagree on screen.
            engine::Ref<EquipIcon> icon(m_Icon.Get());
            gauge->AddWithAnimation(float(bonus), [levelText, icon](int level) {
                if (engine::Text* t = levelText.Get()) t->SetText("Lv. " + std::to_string(level));
                if (EquipIcon* i = icon.Get()) i->SetLevel(level);
            }, nullptr);
        }
    }
    // The gauge's animation is not awaited, so skipping opens as soon as it has been started.
    canSkip = true;
}
