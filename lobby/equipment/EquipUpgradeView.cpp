/*
 * Dresses the icons for one fuse, plays it as a timed sequence and upgrades the source record at
 * the moment the result appears. Init has to come first: it picks the result panel by the source's
 * kind and keeps the record. PlayUpgradeAnimation then makes the layers transparent and builds the
 * sequence, whose callbacks start the icon moves and at last call HideAndResetPrevIcons,
 * ShowResultIcon and ShowResultContents. Close does nothing until that last step has set
 * m_Closable.
 */
#include "lobby/equipment/EquipUpgradeView.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/LuDebugLog.h"
#include "playerdata/equipment/EquipTileItemGear.h"
#include "playerdata/equipment/EquipTileItemMinion.h"
#include "playerdata/equipment/EquipUtil.h"

using namespace engine;

namespace {
// A missing group gives an empty wait of the same length, so the steps that follow it in a
// sequence keep their times.
Tween FadeGroup(CanvasGroup* g, float end, float duration) {
    if (!g) return Tweens::Delay(duration);
    return Tweens::Fade(*g, end, duration).SetEase(Ease::OutCubic);
}
void SetAlpha(CanvasGroup* g, float a) {
    if (g) g->SetAlpha(a);
}
// The icon's own m_CanvasGroup wins; without it the component on the icon's object is looked up.
// The answer may still be null, which SetAlpha and FadeGroup accept.
CanvasGroup* GroupOf(EquipIcon* icon) {
    if (!icon) return nullptr;
    if (CanvasGroup* g = icon->m_CanvasGroup.Get()) return g;
    return icon->GetComponent<CanvasGroup>();
}
// Animates x alone: each step reads the position afresh and writes y and z back as found. The
// object is also the tween's target, so the move can be killed through it.
Tween MoveLocalX(SceneObject& o, float x, float duration, Ease ease) {
    SceneObject* p = &o;
    return Tweens::To([p] { return p->GetTransform().LocalPosition().x; },
                      [p](float v) {
                          glm::vec3 pos = p->GetTransform().LocalPosition();
                          pos.x = v;
                          p->GetTransform().SetLocalPosition(pos);
                      },
                      x, duration)
        .SetEase(ease)
        .SetTarget(p);
}
// Out to `far`, then back in to `near`: one sequence per icon.
void Slide(EquipIcon* icon, float far, float near) {
    if (!icon) return;
    // Takes 1.4 seconds in all. The icon's object is the target because HideAndResetPrevIcons
    // kills by that object.
    Tweens::NewSequence()
        .Append(MoveLocalX(icon->Owner(), far, 0.4f, Ease::OutQuint))
        .Append(MoveLocalX(icon->Owner(), near, 1.f, Ease::InOutCirc))
        .SetTarget(&icon->Owner());
}
void SetGrade(Text* text, int grade) {
    if (!text) return;
    text->SetText(EquipUtil::TextOf(grade));
    text->SetColor(EquipUtil::ColorOf(grade));
}
}  // namespace

void EquipUpgradeView::OnCreated() {
    VoView::OnCreated();
    TakeIconGroups();
}

// Fills only the groups that are still empty, so it can run again and a group assigned elsewhere
// is kept.
void EquipUpgradeView::TakeIconGroups() {
    if (!m_SourceIconCanvasGroup) m_SourceIconCanvasGroup.Reset(GroupOf(m_SourceIcon.Get()));
    if (!m_UsingIconCanvasGroup) m_UsingIconCanvasGroup.Reset(GroupOf(m_UsingIcon.Get()));
    if (!m_ResultIconCanvasGroup) m_ResultIconCanvasGroup.Reset(GroupOf(m_ResultIcon.Get()));
}

void EquipUpgradeView::StartUp() {
    VoView::StartUp();
    // Taken once, so repeated fuses start from the same layout.
    if (m_PosesTaken) return;
    m_PosesTaken = true;
    // HideAndResetPrevIcons puts the icons back here after the slide and the shake have moved
    // them.
    if (EquipIcon* s = m_SourceIcon.Get()) m_SourceIconPose = s->Owner().GetTransform().LocalPosition();
    if (EquipIcon* u = m_UsingIcon.Get()) m_UsingIconPose = u->Owner().GetTransform().LocalPosition();
}

void EquipUpgradeView::Init(std::shared_ptr<EquipTileItem> source, std::shared_ptr<EquipTileItem> material) {
    EquipUpgradeResult* panel = nullptr;
    // A null source fails every cast too and ends like an unknown kind: a warning, and a return
    // before the panel, icons or item of the previous fuse are touched.
    EquipTileItem* i = source.get();
    if (dynamic_cast<EquipTileItemWeapon*>(i)) panel = m_UpgradeResultWeapon.Get();
    else if (dynamic_cast<EquipTileItemArmor*>(i)) panel = m_UpgradeResultArmor.Get();
    else if (dynamic_cast<EquipTileItemHelmet*>(i)) panel = m_UpgradeResultHelmet.Get();
    else if (dynamic_cast<EquipTileItemOrb*>(i)) panel = m_UpgradeResultOrb.Get();
    else if (dynamic_cast<EquipTileItemWarrior*>(i)) panel = m_UpgradeResultWarrior.Get();
    else if (dynamic_cast<EquipTileItemArcher*>(i)) panel = m_UpgradeResultArcher.Get();
    else {
        LuDebugLog::LogWarning("Init - 해당하는 타입의 EquipUpgradeResult를 아직 구현하지 않았음");
        return;
    }
    m_UpgradeResult.Reset(panel);
    if (EquipIcon* s = m_SourceIcon.Get()) s->Init(source->Icon, source->Level, source->Uniqueness);
    if (EquipIcon* u = m_UsingIcon.Get(); u && material) u->Init(material->Icon, material->Level, material->Uniqueness);
    // Shows the outcome in advance while the record itself stays unchanged until
    // ShowResultContents: a source of grade 2 and level 7 gets a result icon of grade 3 and level
    // 1.
    if (EquipIcon* r = m_ResultIcon.Get()) r->Init(source->Icon, 1, source->Uniqueness + 1);
    // Moved last, because the icons above still read from source.
    m_SourceItem = std::move(source);
    if (SceneObject* t = m_SuccessTitle.Get()) t->SetActive(false);
}

void EquipUpgradeView::PlayUpgradeAnimation(std::function<void()> finish) {
    TakeIconGroups();  // the icons may have been set after creation
    SetAlpha(m_Background.Get(), 0);
    SetAlpha(m_ResultUniqueness.Get(), 0);
    SetAlpha(m_SourceIconCanvasGroup.Get(), 0);
    SetAlpha(m_UsingIconCanvasGroup.Get(), 0);
    SetAlpha(m_ResultIconCanvasGroup.Get(), 0);
    SetAlpha(m_WhiteFade.Get(), 0);
    if (EquipUpgradeResult* r = m_UpgradeResult.Get()) r->Show(false);
    // Also withdraws the permission to close that an earlier run left behind.
    m_Closable = false;
    m_Sequence.Kill();
    // The callbacks run seconds later, when the view may be gone, so they hold a Ref and test it.
    Ref<EquipUpgradeView> self(this);
    m_Sequence = Tweens::NewSequence();
    m_Sequence.Append(FadeGroup(m_Background.Get(), 1, 0.7f))
        .AppendCallback([self] {
            if (!self) return;
            // These fades run beside the sequence, so their 0.5 seconds pass within the 1 second
            // wait that follows and do not lengthen the timeline.
            FadeGroup(self->m_SourceIconCanvasGroup.Get(), 1, 0.5f);
            FadeGroup(self->m_UsingIconCanvasGroup.Get(), 1, 0.5f);
        })
        .AppendInterval(1.f)
        .AppendCallback([self] {
            if (!self) return;
            Slide(self->m_SourceIcon.Get(), -230.f, -100.f);
            Slide(self->m_UsingIcon.Get(), 230.f, 100.f);
        })
        .AppendInterval(1.f)
        .AppendCallback([self] {
            if (!self) return;
            for (EquipIcon* icon : {self->m_SourceIcon.Get(), self->m_UsingIcon.Get()}) {
                if (!icon) continue;
                icon->FadeOut(1.f);
                // Loops without end; the shaking lasts until HideAndResetPrevIcons kills the
                // tweens of the icon's object.
                Tweens::ShakePosition(icon->Owner(), 1.f, 5.f, 30, 90.f, false, false).SetLoops(-1);
            }
            if (ParticleSystem* sparks = self->m_SparkParticle.Get()) {
                sparks->Owner().SetActive(true);
                sparks->Play();
            }
        })
        .AppendInterval(1.f)
        .Append(FadeGroup(m_WhiteFade.Get(), 1, 0.5f))
        .AppendInterval(1.5f)
        .AppendCallback([self, finish] {
            // With the view gone, neither the upgrade nor finish happens.
            if (!self) return;
            // The white layer is full from 4.2 seconds (0.7 + 1 + 1 + 1 + 0.5) until 6.7, so the
            // swap at 5.7 is covered. finish comes last: it meets a record already upgraded and a
            // view that can be closed.
            self->HideAndResetPrevIcons();
            self->ShowResultIcon();
            self->ShowResultContents();
            self->m_Closable = true;
            if (SceneObject* t = self->m_SuccessTitle.Get()) t->SetActive(true);
            if (finish) finish();
        })
        .AppendInterval(1.f)
        .Append(FadeGroup(m_WhiteFade.Get(), 0, 0.3f))
        .SetTarget(this);
}

void EquipUpgradeView::HideAndResetPrevIcons() {
    EquipIcon* icons[2] = {m_SourceIcon.Get(), m_UsingIcon.Get()};
    glm::vec3 poses[2] = {m_SourceIconPose, m_UsingIconPose};
    for (int k = 0; k < 2; ++k) {
        if (!icons[k]) continue;
        // Killed before the move back, or a tween still running would overwrite the restored
        // position on its next step.
        Tweens::Kill(&icons[k]->Owner());
        icons[k]->Owner().GetTransform().SetLocalPosition(poses[k]);
        icons[k]->FadeIn(0);
    }
    // The icons are ready for the next fuse but stay invisible until PlayUpgradeAnimation fades
    // them in.
    SetAlpha(m_SourceIconCanvasGroup.Get(), 0);
    SetAlpha(m_UsingIconCanvasGroup.Get(), 0);
    if (ParticleSystem* sparks = m_SparkParticle.Get()) {
        sparks->Stop(true, true);
        sparks->Owner().SetActive(false);
    }
}

void EquipUpgradeView::ShowResultIcon() {
    if (SceneObject* glow = m_LevelUpEffect.Get()) {
        glow->SetActive(true);
        // Each run turns from the same angle, wherever the last one stopped.
        glow->GetTransform().SetLocalEulerAngles(glm::vec3(0.f));
        Tweens::RotateLocal(*glow, {0, 0, -180}, 2.f).SetEase(Ease::Linear).SetLoops(-1);
    }
    if (EquipUpgradeResult* r = m_UpgradeResult.Get()) r->ShowWithFade(true, 0.5f);
    SetAlpha(m_ResultIconCanvasGroup.Get(), 1);
    SetAlpha(m_ResultUniqueness.Get(), 1);
}

void EquipUpgradeView::ShowResultContents() {
    EquipUpgradeResult* r = m_UpgradeResult.Get();
    if (r) r->ShowWithFade(true, 0.5f);
    if (!m_SourceItem) return;
    // The old grade and values must be read before Upgrade, which changes this same record; the
    // calls after it show the new ones. The record is shared, so its other holders see the change,
    // and a second call of this method would upgrade it again.
    SetGrade(m_PrevUniq.Get(), m_SourceItem->Uniqueness);
    if (r) r->SetPrevItemProperties(*m_SourceItem);
    m_SourceItem->Upgrade();
    SetGrade(m_CurrUniq.Get(), m_SourceItem->Uniqueness);
    if (r) r->SetCurrItemProperties(*m_SourceItem);
}

void EquipUpgradeView::Close() {
    // Stays true after closing, until PlayUpgradeAnimation clears it.
    if (!m_Closable) return;
    if (EquipUpgradeResult* r = m_UpgradeResult.Get()) {
        r->Show(false);
    }
    if (SceneObject* glow = m_LevelUpEffect.Get()) {
        // The rotation has no end of its own, so it is killed here.
        Tweens::Kill(glow);
        glow->SetActive(false);
    }
    Show(false);
}
