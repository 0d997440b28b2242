#pragma once
// What every fighter template has, built the same way for every kind: the body (a circle with a
// dark outline, a facing notch and the kind's letter), a hidden selection ring, a small world
// canvas with the health bar just above the body and the floating numbers above that, the
// bones (empty children), a cyan sparkle ring for invincibility, and the look of its state
// (a short arc in front while attacking; darkened and flattened once dead).
#include <string>

#include "battle/actors/Actor.h"
#include "engine/core/Color.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

struct FighterBodyLook {
    std::string letter = "A";
    engine::Color color{0.35f, 0.6f, 0.95f, 1.f};
    bool allySide = true;      // the bar's fill: green for the hero's side, red for the others
    float radius = 0.45f;      // [Units: wu]
};

struct FighterParts {
    engine::SceneObject* body = nullptr;
    engine::SceneObject* selection = nullptr;
    engine::SceneObject* canvas = nullptr;
    Lumbra::ProgressBar* bar = nullptr;
    DamageTextGenerator* numbers = nullptr;
    engine::ParticleSystem* invincibility = nullptr;
    engine::SceneObject *model = nullptr, *rightHand = nullptr, *leftShield = nullptr, *firePoint = nullptr,
                        *groundFirePoint = nullptr, *backFirePoint = nullptr, *bodyBone = nullptr, *head = nullptr;
    // Points the actor's references at these parts.
    void ApplyTo(Actor& actor) const;
};

// Shows the fighter's state on its body: the attack arc, the dead look.
class FighterLook : public engine::ComponentT<FighterLook> {
public:
    void StartUp() override;
    void LateTick() override;

    template <class V>
    void Fields(V& v) {
        v("m_Body", m_Body);
        v("m_AttackArc", m_AttackArc);
        v("m_AliveColor", m_AliveColor);
    }

    engine::Ref<engine::SpriteRenderer> m_Body;
    engine::Ref<engine::SceneObject> m_AttackArc;
    engine::Color m_AliveColor = engine::Color::White();

private:
    engine::Ref<Actor> m_Actor;
    bool m_ShownDead = false;
    glm::vec3 m_AliveScale{1.f};
};

// Builds the shared parts on `root` (on its layer); the caller adds its Actor kind and calls
// ApplyTo.
FighterParts BuildFighterBody(engine::SceneObject& root, const FighterBodyLook& bodyLook);

// The floating-number label template ("DamageText"), made once.
engine::SceneObject& DamageTextTemplate();

// The battle scene's shared fighter services: the state behaviours, the attack layers' rules,
// the special-attack factory and the pool of floating numbers.
void BuildFighterServices(engine::Scene& scene);

// The translucent red ground marker of an attack's range (fades in and out, gone at 1.5 s).
engine::SceneObject& MakeAttackAreaMarker(engine::SceneObject& parent, glm::vec2 size);
