/*
 * Plays the level-up of one item and writes the outcome into its record. Init has to run first: it
 * picks the result panel by the record's type, shows the state before the change and puts the
 * gauge at the starting experience. PlayLevelUpAniamtion then runs a sequence whose callbacks
 * start the shake and later call ShowResult, where gauge, icon, record and panel change together.
 * Close has an effect only after ShowResult has set m_Closable.
 */
#include "lobby/equipment/EquipLevelUpScene.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/LuDebugLog.h"
#include "playerdata/equipment/EquipTileItemGear.h"
#include "playerdata/equipment/EquipTileItemMinion.h"

using namespace engine;

namespace {
// r rises by frame time / duration; "_Mix" follows r^4, so most of the white comes at the end.
Routine WhiteMix(Ref<EquipIcon> icon, float duration) {
    // With a duration of 1 second, r is 0.5 at half time and the mix only 0.0625. The mix is set
    // before the end test, so the last value is slightly above 1.
    float r = 0;
    while (icon) {
        r += Time::deltaTime() / duration;
        icon->SetMix(r * r * r * r);
        if (r > 1) break;
        co_await NextFrame{};
    }
}

Tween FadeGroup(CanvasGroup* g, float end, float duration) {
    // A missing group is replaced by a delay of the same length, so the later steps keep their
    // times.
    if (!g) return Tweens::Delay(duration);
    return Tweens::Fade(*g, end, duration).SetEase(Ease::OutCubic);
}

void SetAlpha(CanvasGroup* g, float a) {
    if (g) g->SetAlpha(a);
}
}  // namespace

void EquipLevelUpScene::Init(std::shared_ptr<EquipTileItem> item, int prevExp) {
    if (item) {
        m_LevelUpItem = item;
        EquipLevelUpResult* panel = nullptr;
        EquipTileItem* i = item.get();
        if (dynamic_cast<EquipTileItemWeapon*>(i)) panel = m_LevelUpResultWeapon.Get();
        else if (dynamic_cast<EquipTileItemArmor*>(i)) panel = m_LevelUpResultArmor.Get();
        else if (dynamic_cast<EquipTileItemHelmet*>(i)) panel = m_LevelUpResultHelmet.Get();
        else if (dynamic_cast<EquipTileItemOrb*>(i)) panel = m_LevelUpResultOrb.Get();
        else if (dynamic_cast<EquipTileItemWarrior*>(i)) panel = m_LevelUpResultWarrior.Get();
        else if (dynamic_cast<EquipTileItemArcher*>(i)) panel = m_LevelUpResultArcher.Get();
        else {
            LuDebugLog::LogWarning("Init - 해당하는 타입의 EquipLevelUpResult를 아직 구현하지 않았음");
            return;
        }
        m_LevelUpResult.Reset(panel);
        if (EquipIcon* icon = m_Icon.Get()) {
            icon->Init(item->Icon, item->Level, item->Uniqueness);
            // The panel must take the old values now, because ShowResult later changes this same
            // record.
            if (panel) panel->SetPrevItemProperties(*item);
        }
        if (WeightedGauge* g = m_Gauge.Get()) g->InitWithMaxValues(item->LevelUpTotalExp);
    }
    if (WeightedGauge* g = m_Gauge.Get()) g->SetImmediately(float(prevExp));
    if (SceneObject* t = m_SuccessTitle.Get()) t->SetActive(false);
}

void EquipLevelUpScene::FadeWhiteIcon(float duration) {
    // Stops the earlier routine so that two of them never write the mix in turn.
    StopRoutine(m_WhiteMix);
    m_WhiteMix = StartRoutine(WhiteMix(Ref<EquipIcon>(m_Icon.Get()), duration));
}

void EquipLevelUpScene::PlayLevelUpAniamtion(int addedExp, std::function<void()> finish) {
    m_Closable = false;
    SetAlpha(m_Background.Get(), 0);
    SetAlpha(m_EquipIcon.Get(), 0);
    SetAlpha(m_WhiteFade.Get(), 0);
    if (EquipLevelUpResult* r = m_LevelUpResult.Get()) r->Show(false);
    // A sequence left from an earlier call would still fire its callbacks, and so call ShowResult
    // a second time.
    m_Sequence.Kill();
    Ref<EquipLevelUpScene> self(this);
    m_Sequence = Tweens::NewSequence();
    // The steps add up to the header's constants: 0.7 + 0.5 + 0.5 = 1.7 for the shake, 1.5 + 0.5
    // more = 3.7 for the result, 1.0 + 0.3 more = 5.0 for the end of the flash.
    m_Sequence.Append(FadeGroup(m_Background.Get(), 1, 0.7f))
        .Append(FadeGroup(m_EquipIcon.Get(), 1, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([self] {
            if (!self) return;
            if (EquipIcon* icon = self->m_Icon.Get()) {
                // Saved before the shake moves the icon. The shake loops without end, so
                // ShowResult has to kill it at an arbitrary offset and needs this position to put
                // the icon back.
                self->m_IconPose = icon->Owner().GetTransform().LocalPosition();
                Tweens::ShakePosition(icon->Owner(), 1.f, 5.f, 30, 90.f, false, false).SetLoops(-1);
            }
            self->FadeWhiteIcon(1.f);
        })
        .AppendInterval(1.5f)
        .Append(FadeGroup(m_WhiteFade.Get(), 1, 0.5f))
        .AppendCallback([self, addedExp, finish] {
            if (self) self->ShowResult(addedExp, finish);
        })
        .AppendInterval(1.f)
        .Append(FadeGroup(m_WhiteFade.Get(), 0, 0.3f))
        .SetTarget(this);
}

void EquipLevelUpScene::ShowResult(int addedExp, const std::function<void()>& finish) {
    WeightedGauge* gauge = m_Gauge.Get();
    if (EquipIcon* icon = m_Icon.Get()) {
        Tweens::Kill(&icon->Owner());  // the shake stops where the icon stood
        icon->Owner().GetTransform().SetLocalPosition(m_IconPose);
        StopRoutine(m_WhiteMix);
        m_WhiteMix = {};
        // The gauge takes the experience before its level is read, otherwise the icon would show
        // the old level.
        if (gauge) gauge->AddImmediately(float(addedExp));
        if (gauge) icon->SetLevel(gauge->Level());
        icon->SetMix(0);
    } else if (gauge) {
        gauge->AddImmediately(float(addedExp));
    }
    if (m_LevelUpItem) {
        // Uncapped: experience past the last level stays in the record.
        m_LevelUpItem->Exp = gauge ? int(gauge->Value()) : m_LevelUpItem->Exp + addedExp;
        // Level is derived from the experience just stored, so the order of these two lines
        // matters.
        m_LevelUpItem->Level = m_LevelUpItem->LevelFromExp(m_LevelUpItem->Exp);
        if (EquipLevelUpResult* r = m_LevelUpResult.Get()) r->SetCurrItemProperties(*m_LevelUpItem);
    }
    if (SceneObject* glow = m_LevelUpEffect.Get()) {
        glow->SetActive(true);
        glow->GetTransform().SetLocalEulerAngles(glm::vec3(0.f));
        Tweens::RotateLocal(*glow, {0, 0, -180}, 2.f).SetEase(Ease::Linear).SetLoops(-1);
    }
    if (EquipLevelUpResult* r = m_LevelUpResult.Get()) r->ShowWithFade(true, 0.5f);
    m_Closable = true;
    if (SceneObject* t = m_SuccessTitle.Get()) t->SetActive(true);
    // Runs last, so the callback finds the record updated and the scene closable.
    if (finish) finish();
}

void EquipLevelUpScene::Close() {
    if (!m_Closable) return;
    if (EquipLevelUpResult* r = m_LevelUpResult.Get()) r->Show(false);
    if (SceneObject* glow = m_LevelUpEffect.Get()) {
        // The rotation loops without end and has to be killed explicitly.
        Tweens::Kill(glow);
        glow->SetActive(false);
    }
    Show(false);
}
