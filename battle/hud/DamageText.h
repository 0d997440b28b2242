#pragma once
// Floating numbers: every blow and heal pops a number over the fighter that rises, fades and
// goes back to the scene's pool after 1.7 s; a blow of 0 reads "Miss". A generator sits on a
// small world canvas of each fighter; the pool keeps the label objects for reuse.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/CopyQueue.h"

class DamageText : public engine::ComponentT<DamageText> {
public:
    enum class Type { ENEMY_HEAL = 0, ENEMY_DAMAGED = 1, ENEMY_DAMAGED_FROM_MINION = 2, PLAYER_HEAL = 3, PLAYER_DAMAGED = 4 };

    // Seconds a number lives before it goes back to the pool.
    static constexpr float kLifetime = 1.7f;
    // How far a number rises (canvas units of the generator's canvas).
    static constexpr float kRise = 30.f;

    void SetNumber(int num);
    void SetType(Type type, bool isCritical);
    void SetColor(const engine::Color& mainColor, const engine::Color& outlineColor);
    void SetText(const std::string& str);
    virtual void Play(float startY);

    void OnCreated() override;
    void OnRemoved() override;
    void Tick() override;

    const std::string& ShownText() const;
    engine::Color TextColor() const;
    engine::Color OutlineColor() const;
    bool IsPlaying() const { return m_Playing; }

    template <class V>
    void Fields(V& v) {
        v("m_LabelText", m_LabelText);
        v("m_CanvasGroup", m_CanvasGroup);
        v("m_ColorEnemyHeal", m_ColorEnemyHeal);
        v("m_ColorEnemyDamaged", m_ColorEnemyDamaged);
        v("m_ColorEnemyCriticalDamaged", m_ColorEnemyCriticalDamaged);
        v("m_ColorEnemyDamagedFromMinion", m_ColorEnemyDamagedFromMinion);
        v("m_ColorEnemyCriticalDamagedFromMinion", m_ColorEnemyCriticalDamagedFromMinion);
        v("m_ColorPlayerDamaged", m_ColorPlayerDamaged);
        v("m_ColorPlayerHeal", m_ColorPlayerHeal);
        v("m_NormalStartScale", m_NormalStartScale);
        v("m_NormalEndScale", m_NormalEndScale);
        v("m_CriticalStartScale", m_CriticalStartScale);
        v("m_CriticalEndScale", m_CriticalEndScale);
    }

    engine::Ref<engine::Text> m_LabelText;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Color m_ColorEnemyHeal{0.8406408f, 1.f, 0.09019607f, 1.f};
    engine::Color m_ColorEnemyDamaged{1.f, 1.f, 1.f, 1.f};
    engine::Color m_ColorEnemyCriticalDamaged{1.f, 0.f, 0.f, 1.f};
    engine::Color m_ColorEnemyDamagedFromMinion{0.4117647f, 0.9254902f, 1.f, 1.f};
    engine::Color m_ColorEnemyCriticalDamagedFromMinion{1.f, 0.43137255f, 0.2509804f, 1.f};
    engine::Color m_ColorPlayerDamaged{1.f, 0.5886495f, 0.09019607f, 1.f};
    engine::Color m_ColorPlayerHeal{0.09019607f, 1.f, 0.3830111f, 1.f};
    // The running animation, stepped in game time by the label itself (no tween to allocate).
    bool m_Playing = false;
    double m_PlayStart = 0;
    float m_PlayStartY = 0;
    float m_NormalStartScale = 0.7f;
    float m_NormalEndScale = 1.2f;
    float m_CriticalStartScale = 1.f;
    float m_CriticalEndScale = 2.f;
    // The pair of the next animation: "end" is the peak of the pop, "start" where it settles.
    float m_StartScale = 0.7f;
    float m_EndScale = 1.2f;

private:
    engine::Text* Label() const;
    // Shows the animation `t` seconds in; true once it has run its whole length.
    bool ApplyAt(float t);
    bool m_Removing = false;
};

// One per battle scene: the label objects, made up front and reused.
class DamageTextPool : public engine::ComponentT<DamageTextPool> {
public:
    static inline int m_PoolSize = 50;

    static DamageTextPool* Instance();

    void StartUp() override;
    void OnRemoved() override;
    void InitWithPoolSize();
    // The oldest pooled label (or a new one when none is left), active.
    engine::SceneObject* Fetch();
    void Recycle(engine::SceneObject* object);
    size_t PooledCount() const { return m_DamageTextList.Size(); }

    template <class V>
    void Fields(V& v) {
        v("m_DamageText", m_DamageText);
    }

    engine::Ref<engine::SceneObject> m_DamageText;  // the label template
    CopyQueue m_DamageTextList;

private:
    engine::SceneObject* MakeCopy();
    static inline engine::Ref<DamageTextPool> sInstance;
    bool m_Made = false;
    size_t m_CopiesMade = 0;
};

// On each fighter's world canvas.
class DamageTextGenerator : public engine::ComponentT<DamageTextGenerator> {
public:
    // Canvas units a card's text shows above the numbers.
    static constexpr float kTextOffset = 20.f;

    // The fighter's labels hang on this object while they play: room for the whole pool is made
    // when the fighter is made, not on its first busy frame.
    void OnCreated() override;
    void StartUp() override;
    void ShowDamage(int damage, DamageText::Type type, bool isCritical);
    void ShowText(const std::string& text, const engine::Color& mainColor, const engine::Color& outlineColor);

    // The last call, for the hud's own checks.
    struct Shown {
        int damage = 0;
        DamageText::Type type = DamageText::Type::ENEMY_DAMAGED;
        bool critical = false;
        int count = 0;
    };
    const Shown& LastShown() const { return m_Last; }

private:
    Shown m_Last;
};
