/*
 * Shows floating combat texts from a pool of reusable labels. A generator fetches a label, hangs
 * it under its own object, sets text, colours and scales, then calls Play; from there the label's
 * Tick poses it from elapsed time and hands it back to the pool when its lifetime is over. A label
 * therefore arrives with the pose, colours and scales of its last use, and each show has to set
 * them anew. Without a pool or a label template nothing is shown, and callers need no check of
 * their own.
 */
#include "battle/hud/DamageText.h"

#include <string>

#include "engine/core/Engine.h"
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/Ease.h"

// ---------------------------------------------------------------------------------------------
// DamageText

engine::Text* DamageText::Label() const {
    if (engine::Text* t = m_LabelText.Get()) return t;
    return GetComponent<engine::Text>();
}

void DamageText::OnCreated() {
    m_StartScale = m_NormalStartScale;
    m_EndScale = m_NormalEndScale;
    // A group wired in the scene is kept; otherwise one is found or added, since the fade works
    // through its alpha.
    if (!m_CanvasGroup) {
        m_CanvasGroup = GetComponent<engine::CanvasGroup>();
        if (!m_CanvasGroup) m_CanvasGroup = Owner().AddComponent<engine::CanvasGroup>();
    }
    if (!m_LabelText) m_LabelText = Owner().GetComponentInChildren<engine::Text>(true);
}

void DamageText::OnRemoved() {
    // Destroyed with its fighter mid-flight: finish at once, but never back into the pool.
    m_Removing = true;
    if (m_Playing) ApplyAt(kLifetime);
    m_Playing = false;
}

void DamageText::SetNumber(int num) {
    if (engine::Text* t = Label()) t->SetText(num == 0 ? std::string("Miss") : std::to_string(num));
}

void DamageText::SetText(const std::string& str) {
    if (engine::Text* t = Label()) t->SetText(str);
}

void DamageText::SetColor(const engine::Color& mainColor, const engine::Color& outlineColor) {
    if (engine::Text* t = Label()) {
        t->SetColor(mainColor);
        t->SetOutlineColor(outlineColor);
    }
}

// Picks colours and the scale pair together. Only a critical hit of type ENEMY_DAMAGED gets the
// larger pop; a critical from a minion changes the colours and the white outline but keeps the
// normal scales.
void DamageText::SetType(Type type, bool isCritical) {
    engine::Text* t = Label();
    engine::Color main = m_ColorPlayerDamaged;
    engine::Color outline = engine::Color::Black();
    // Reset on every call, or a reused label would keep the critical pair from its last blow.
    m_StartScale = m_NormalStartScale;
    m_EndScale = m_NormalEndScale;
    switch (type) {
        case Type::ENEMY_DAMAGED:
            main = isCritical ? m_ColorEnemyCriticalDamaged : m_ColorEnemyDamaged;
            if (isCritical) {
                outline = engine::Color::White();
                m_StartScale = m_CriticalStartScale;
                m_EndScale = m_CriticalEndScale;
            }
            break;
        case Type::ENEMY_DAMAGED_FROM_MINION:
            main = isCritical ? m_ColorEnemyCriticalDamagedFromMinion : m_ColorEnemyDamagedFromMinion;
            if (isCritical) outline = engine::Color::White();
            break;
        case Type::PLAYER_DAMAGED: main = m_ColorPlayerDamaged; break;
        case Type::PLAYER_HEAL: main = m_ColorPlayerHeal; break;
        case Type::ENEMY_HEAL: main = m_ColorEnemyHeal; break;
    }
    if (t) {
        t->SetColor(main);
        t->SetOutlineColor(outline);
    }
}

const std::string& DamageText::ShownText() const {
    // Static, so the returned reference stays valid when there is no label.
    static const std::string none;
    engine::Text* t = Label();
    return t ? t->text() : none;
}

engine::Color DamageText::TextColor() const {
    engine::Text* t = Label();
    return t ? t->color() : engine::Color::Clear();
}

engine::Color DamageText::OutlineColor() const {
    engine::Text* t = Label();
    return t ? t->outlineColor() : engine::Color::Clear();
}

void DamageText::Play(float startY) {
    m_Playing = true;
    m_PlayStart = engine::Time::TimeAsDouble();
    m_PlayStartY = startY;
    // Poses the label at once: scale 0 and full alpha, replacing the faded end pose a reused label
    // still has, before the next Tick.
    ApplyAt(0.f);
}

// The timeline: a pop to the peak size in 0.1 s (circular in) and back to the settled size by
// 0.2 s (circular out), a rise of 30 over 0.8 s (the engine's default ease), a fade from 0.5 s
// to 1.3 s, back to the pool at 1.7 s.
bool DamageText::ApplyAt(float t) {
    engine::Transform& tr = Owner().GetTransform();
    float scale;
    // With the normal pair the scale runs from 0 to 1.2 at 0.1 s, then down to 0.7 at 0.2 s; a
    // critical goes 0, 2, 1. Both branches meet at m_EndScale, so there is no jump.
    if (t < 0.1f) scale = m_EndScale * engine::Evaluate(engine::Ease::InCirc, t / 0.1f);
    else if (t < 0.2f) scale = m_EndScale + (m_StartScale - m_EndScale) * engine::Evaluate(engine::Ease::OutCirc, (t - 0.1f) / 0.1f);
    else scale = m_StartScale;
    tr.SetLocalScale(glm::vec3(scale));
    glm::vec3 p = tr.LocalPosition();
    // The clamp holds the label at its full rise after 0.8 s. Height is computed from the start,
    // not added up, so frame length does not change the path.
    p.y = m_PlayStartY + kRise * engine::Evaluate(engine::kDefaultEase, std::min(t / 0.8f, 1.f));
    tr.SetLocalPosition(p);
    if (engine::CanvasGroup* g = m_CanvasGroup.Get()) {
        // At 0.9 s the ease is read at 0.5; from 1.3 s the label is invisible but still out of the
        // pool until kLifetime.
        float a = t < 0.5f ? 1.f : t < 1.3f ? 1.f - engine::Evaluate(engine::kDefaultEase, (t - 0.5f) / 0.8f) : 0.f;
        g->SetAlpha(a);
    }
    return t >= kLifetime;
}

void DamageText::Tick() {
    if (!m_Playing) return;
    float t = float(engine::Time::TimeAsDouble() - m_PlayStart);
    if (!ApplyAt(t)) return;
    // Cleared before recycling, so a finished label is not put into the pool twice.
    m_Playing = false;
    if (m_Removing) return;
    if (DamageTextPool* pool = DamageTextPool::Instance()) pool->Recycle(&Owner());
}

// ---------------------------------------------------------------------------------------------
// DamageTextPool

DamageTextPool* DamageTextPool::Instance() {
    // Every blow asks; after a miss the scene is searched again only once new objects were made.
    static uint64_t missedAt = ~uint64_t(0);
    // The start value of missedAt matches no real count, so the first call does search. After a
    // miss, an unchanged creation count means no pool can have appeared since.
    if (!sInstance && engine::Object::CreatedCount() != missedAt) {
        sInstance = engine::FindObjectOfType<DamageTextPool>(true);
        if (!sInstance) missedAt = engine::Object::CreatedCount();
    }
    return sInstance.Get();
}

void DamageTextPool::StartUp() {
    sInstance = this;
    InitWithPoolSize();
}

void DamageTextPool::OnRemoved() {
    if (sInstance.Get() == this) sInstance.Reset();
}

engine::SceneObject* DamageTextPool::MakeCopy() {
    engine::SceneObject* tpl = m_DamageText.Get();
    if (!tpl) return nullptr;
    engine::SceneObject* copy = engine::Instantiate(*tpl, &Owner());
    // Asks for room for every copy made so far, since all of them may come back to the list.
    if (copy) m_DamageTextList.ReserveFor(++m_CopiesMade);
    return copy;
}

void DamageTextPool::InitWithPoolSize() {
    // Filling happens once, even if this is called again after StartUp.
    if (m_Made) return;
    m_Made = true;
    for (int i = 0; i < m_PoolSize; ++i) {
        engine::SceneObject* copy = MakeCopy();
        if (!copy) return;
        copy->SetActive(false);
        m_DamageTextList.PushBack(copy);
    }
}

engine::SceneObject* DamageTextPool::Fetch() {
    engine::SceneObject* o = nullptr;
    while (!o && !m_DamageTextList.Empty()) {
        o = m_DamageTextList.PopFront();
        // A pooled label may be gone or on its way out by now; such entries are dropped and the
        // next is tried. Only an emptied list leads to a new copy, so m_PoolSize is a starting
        // stock, not a limit.
        if (o && o->IsDestroying()) o = nullptr;
    }
    if (!o) o = MakeCopy();
    if (o) o->SetActive(true);
    return o;
}

void DamageTextPool::Recycle(engine::SceneObject* object) {
    if (!object || object->IsDestroying()) return;
    // Moved back under the pool, so the label no longer hangs on a fighter that may be destroyed
    // before its next use.
    object->SetParent(&Owner(), false);
    object->SetActive(false);
    m_DamageTextList.PushBack(object);
}

// ---------------------------------------------------------------------------------------------
// DamageTextGenerator

void DamageTextGenerator::OnCreated() { Owner().ReserveChildren(Owner().ChildCount() + size_t(DamageTextPool::m_PoolSize)); }

void DamageTextGenerator::StartUp() {
    // A world canvas already faces the main camera; nothing else to wire.
}

namespace {

DamageText* PlaceText(engine::SceneObject& under, float y) {
    DamageTextPool* pool = DamageTextPool::Instance();
    engine::SceneObject* o = pool ? pool->Fetch() : nullptr;
    if (!o) return nullptr;
    o->SetParent(&under, false);
    // Clears the offset left by the last rise.
    o->GetTransform().SetLocalPosition({0.f, y, 0.f});
    o->GetTransform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    return o->GetComponent<DamageText>();
}

}  // namespace

void DamageTextGenerator::ShowDamage(int damage, DamageText::Type type, bool isCritical) {
    // Recorded before a label is sought, so the call counts even when none can be shown.
    m_Last.damage = damage;
    m_Last.type = type;
    m_Last.critical = isCritical;
    ++m_Last.count;
    DamageText* text = PlaceText(Owner(), 0.f);
    if (!text) return;
    text->SetNumber(damage);
    text->SetType(type, isCritical);
    text->Play(0.f);
}

void DamageTextGenerator::ShowText(const std::string& str, const engine::Color& mainColor, const engine::Color& outlineColor) {
    DamageText* text = PlaceText(Owner(), kTextOffset);
    if (!text) return;
    text->SetText(str);
    text->SetColor(mainColor, outlineColor);
    // This path skips SetType, so the scales must be put back here; a label last used for a
    // critical hit would otherwise pop to 2.
    text->m_StartScale = text->m_NormalStartScale;
    text->m_EndScale = text->m_NormalEndScale;
    // Must match the offset it was placed at, because each step rewrites the height from this
    // value: here from 20 up to 50.
    text->Play(kTextOffset);
}
