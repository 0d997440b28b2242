/*
 * Fills one item icon and runs its effects and fades. Init stores the picture, level and grade,
 * switches the grade effects at once, then leaves picture, frame and level to ApplyShown, directly
 * or through ApplyLater when the icon is inactive. FadeIn and FadeOut both go through StartFade,
 * which either sets the end value or lets FadeRoutine call SetMix every frame. SetName reads the
 * grade stored by Init, so Init comes first. Child references may be empty; the part concerned is
 * then skipped.
 */
#include "playerdata/equipment/EquipIcon.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiTweens.h"
#include "foundation/CoroutineWorker.h"
#include "playerdata/equipment/EquipUtil.h"

using namespace engine;

namespace {
// The object is switched on before Play and off only after Stop, so both calls find it active. An
// empty slot is ignored.
void Effect(ParticleSystem* p, bool on) {
    if (!p) return;
    if (on) {
        p->Owner().SetActive(true);
        p->Play();
    } else {
        p->Stop();
        p->Owner().SetActive(false);
    }
}

// The own routine of a white fade: ratio rises by frame time / duration; the value follows
// ratio^4 (so most of the change comes at the end).
Routine FadeRoutine(Ref<EquipIcon> icon, bool toWhite, float duration) {
    float ratio = 0;
    // The reference is tested again after every frame, so the fade ends by itself once the icon is
    // gone.
    while (icon) {
        ratio += Time::deltaTime() / duration;
        // Halfway through, ratio 0.5 gives 0.0625: a fade toward white shows 0.06 and a fade away
        // from it still 0.94.
        float r4 = ratio * ratio * ratio * ratio;
        icon->SetMix(toWhite ? r4 : 1 - r4);
        // Tested after SetMix, so the step that passes 1 is still written and clamping lands it
        // exactly on 0 or 1.
        if (ratio > 1) break;
        co_await NextFrame{};
    }
}

// Init on an inactive icon: the picture goes on once the icon's image is there.
Routine ApplyLater(Ref<EquipIcon> icon) {
    Ref<EquipIcon> watched = icon;
    // A vanished icon also ends the wait; otherwise the worker would keep this task forever. That
    // is why the icon is tested once more afterwards.
    WaitUntil ready{[watched] { return !watched || watched->m_Icon; }};
    co_await ready;
    if (icon) icon->ApplyShown();
}
}  // namespace

void EquipIcon::SetMix(float value) {
    // Kept within [0, 1]: the last step of a fade overshoots its end.
    if (Image* img = GetComponent<Image>()) img->GetMaterial().SetFloat(Material::MixId(), std::clamp(value, 0.f, 1.f));
}

float EquipIcon::Mix() const {
    Image* img = GetComponent<Image>();
    return img ? img->Mix() : 0.f;
}

void EquipIcon::StartFade(bool toWhite, float duration) {
    StopRoutine(m_Fade);  // a newer fade wins over one still running
    m_Fade = {};
    // Leaving here also keeps FadeRoutine from dividing by a zero duration.
    if (duration <= 0) {
        SetMix(toWhite ? 1.f : 0.f);
        return;
    }
    if (!Owner().ActiveInHierarchy()) {
        SetMix(toWhite ? 1.f : 0.f);  // an inactive icon runs no tasks: land on the end
        return;
    }
    m_Fade = StartRoutine(FadeRoutine(Ref<EquipIcon>(this), toWhite, duration));
}

void EquipIcon::FadeIn(float duration) { StartFade(false, duration); }
void EquipIcon::FadeOut(float duration) { StartFade(true, duration); }

void EquipIcon::Init(const std::string& icon, int level, int uniqueness) {
    // Cancels a flash still running from the item shown before and puts the picture back to
    // normal.
    FadeIn(0);
    m_IconSprite = icon;
    m_Level = level;
    m_UniquenessIdx = uniqueness;
    ParticleSystem* effect = m_ParticleSystem.Get();
    ParticleSystem* unique = m_UniqueParticle.Get();
    // Grade 2 gets the coloured effect and mask, grade 3 the unique effect as well, and any other
    // grade none of them.
    if (uniqueness == 2) {
        Effect(unique, false);
    } else if (uniqueness == 3) {
        Effect(unique, true);
    } else {
        if (SceneObject* mask = m_Mask.Get()) mask->SetActive(false);
        Effect(unique, false);
        Effect(effect, false);
    }
    if (uniqueness == 2 || uniqueness == 3) {
        Effect(effect, true);
        if (SceneObject* mask = m_Mask.Get()) mask->SetActive(true);
        size_t i = uniqueness == 2 ? 0 : 1;
        // Without a colour for the grade the effect keeps the start colour it has.
        if (effect && i < m_ParticleColor.size()) effect->SetStartColor(m_ParticleColor[i]);
    }
    if (Owner().ActiveInHierarchy())
        ApplyShown();
    else
        CoroutineWorker::Run(ApplyLater(Ref<EquipIcon>(this)));
}

// Reads the stored fields when it runs, so after two Inits on an inactive icon both deferred tasks
// show the later item. A grade without a frame picture leaves the current frame.
void EquipIcon::ApplyShown() {
    if (Image* img = m_Icon.Get()) img->SetSprite(m_IconSprite);
    if (Image* bg = m_BGImage.Get())
        if (m_UniquenessIdx >= 0 && size_t(m_UniquenessIdx) < m_Uniqueness.size()) bg->SetSprite(m_Uniqueness[size_t(m_UniquenessIdx)]);
    SetLevel(m_Level);
}

void EquipIcon::SetName(const std::string& name) {
    Text* t = m_NameText.Get();
    if (!t) return;
    t->Owner().SetActive(true);
    t->SetText(name);
    t->SetColor(EquipUtil::ColorOf(m_UniquenessIdx));
}

// Changes the text only; m_Level keeps the value from Init, which a pending ApplyLater would write
// again.
void EquipIcon::SetLevel(int level) {
    if (Text* t = m_LevelText.Get()) t->SetText("Lv. " + std::to_string(level));
}

void EquipIcon::Select(bool value) {
    if (SceneObject* o = m_Ring.Get()) o->SetActive(value);
}

void EquipIcon::Use(bool value) {
    if (SceneObject* o = m_IsUsing.Get()) o->SetActive(value);
}

void EquipIcon::ActiveNewIcon(bool value) {
    if (SceneObject* o = m_NewIcon.Get()) o->SetActive(value);
}

void EquipIcon::Enable(bool value) {
    Color c = value ? Color::White() : Color(0.3f, 0.3f, 0.3f, 1.f);
    if (Text* t = m_LevelText.Get()) t->SetColor(c);
    if (Image* bg = m_BGImage.Get()) bg->SetColor(c);
    if (Image* img = m_Icon.Get()) img->SetColor(c);
}

// Works on the canvas group and leaves "_Mix" alone, so it can run beside a white flash.
void EquipIcon::FadeInAlpha(float duration) {
    CanvasGroup* g = m_CanvasGroup.Get();
    if (!g) return;
    if (duration <= 0)
        g->SetAlpha(1);
    else
        Tweens::Fade(*g, 1.f, duration);
}

void EquipIcon::FadeOutAlpha(float duration) {
    CanvasGroup* g = m_CanvasGroup.Get();
    if (!g) return;
    if (duration <= 0)
        g->SetAlpha(0);
    else
        Tweens::Fade(*g, 0.f, duration);
}
