#include "battle/actors/HeroTemplates.h"

#include <string>

#include "battle/actors/FighterBody.h"
#include "battle/combat/CastTemplates.h"
#include "battle/actors/PlayerActor.h"
#include "battle/combat/CastBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/views/ProgressBar.h"
#include "playerdata/equipment/Equip.h"

using engine::Color;
using engine::SceneObject;

namespace {

constexpr float kHeroRadius = 0.45f;  // [Units: wu] a 0.9 wide body
const Color kHeroBlue{0.2f, 0.45f, 0.95f, 1.f};
const char* const kHeroAnimator = "animators/hero";
// Wider than a minion's, so the hero's bar reads first.
constexpr float kHeroBarWidth = 100.f;
constexpr float kHeroBarHeight = 12.f;

engine::SpriteRenderer& Sprite(SceneObject& o, const char* shape, glm::vec2 size, const Color& color, int order) {
    auto* s = o.AddComponent<engine::SpriteRenderer>();
    s->m_Sprite = shape;
    s->m_Size = size;
    s->m_Color = color;
    s->m_OutlineColor = Color(0.06f, 0.06f, 0.09f, 1);
    s->m_OutlineWidth = 1.5f;
    s->SetSortingOrder(order);
    return *s;
}

engine::TemplateRegistry& Registry() { return engine::TemplateRegistry::Instance(); }

void RegisterOnce(const std::string& name, const engine::TemplateRegistry::Builder& builder) {
    if (!Registry().Has(name)) Registry().Register(name, builder);
}

// Weapons are held at the right hand; the model's local pose is the template's.
void RegisterWeapon(const char* name, const char* shape, glm::vec2 size, const Color& color, const char* sound) {
    RegisterOnce(name, [=](SceneObject& root) {
        auto* weapon = root.AddComponent<Weapon>();
        weapon->m_AnimatorController = kHeroAnimator;
        weapon->m_CastSound = sound;
        auto* trail = root.AddComponent<WeaponTrail>();
        weapon->m_WeaponTrail = trail;
        Sprite(root, shape, size, color, 22);
    });
}

// An armour model: a patterned ring round the body, so a change of armour shows while the
// body keeps its colour.
void BuildArmor(SceneObject& root, const char* name, const char* pattern) {
    root.AddComponent<Armor>()->prefabName = name;
    auto& ring = Sprite(root, "ring", {1.25f, 1.25f}, kHeroBlue, 19);
    ring.m_Pattern = pattern;
    ring.m_PatternColor = Color(1.f, 1.f, 1.f, 0.85f);
    ring.m_RingWidth = 0.18f;
    ring.m_PatternSpacing = 0.12f;
}

struct ArmorLook {
    const char* name;
    const char* pattern;
};
constexpr ArmorLook kArmors[] = {{"LightArmor", "dots"}, {"MediumArmor", "stripes"}, {"HeavyArmor", "checker"}};

void RegisterHelmet(const char* name, const Color& color, glm::vec2 size) {
    RegisterOnce(name, [=](SceneObject& root) {
        root.AddComponent<Helmet>();
        // A small cap on the back of the head, clear of the body's letter.
        Sprite(root, "capsule", size, color, 22).m_Offset = {0.f, -0.26f};
    });
}

engine::ParticleSystem& Particles(SceneObject& o, const Color& color, float rate, int burst, bool loop) {
    auto* ps = o.AddComponent<engine::ParticleSystem>();
    ps->m_Loop = loop;
    ps->m_PlayOnAwake = false;
    ps->m_Shape = engine::ParticleSystem::EmitShape::Circle;
    ps->m_ShapeRadius = kHeroRadius;
    ps->m_StartSpeed = loop ? 0.4f : 2.5f;
    ps->m_StartLifetime = loop ? 0.6f : 0.3f;
    ps->m_StartSize = loop ? 0.2f : 0.14f;
    ps->m_RateOverTime = rate;
    ps->m_BurstCount = burst;
    ps->m_Duration = loop ? 1.f : 0.3f;
    ps->m_StartColor = color;
    ps->SetSortingOrder(24);
    return *ps;
}

void BuildHero(SceneObject& root) {
    root.SetLayer(engine::Layers::NameToLayer("Ally"));
    root.SetTag("Ally");
    FighterBodyLook bodyLook;
    bodyLook.letter = "H";
    bodyLook.color = kHeroBlue;
    bodyLook.allySide = true;
    bodyLook.radius = kHeroRadius;
    FighterParts parts = BuildFighterBody(root, bodyLook);
    parts.bar->SetSize(kHeroBarWidth, kHeroBarHeight);

    auto* collider = root.AddComponent<engine::CapsuleCollider>();
    collider->SetRadius(kHeroRadius);
    auto* controller = root.AddComponent<engine::CharacterController>();
    controller->SetRadius(kHeroRadius);
    // Walls and obstacles stop the hero; fighters and casts meet it through contacts.
    controller->SetCollisionMask(engine::Layers::GetMask({"Obstacles", "Wall"}));
    root.AddComponent<engine::Animator>()->SetController(kHeroAnimator);

    // Every armour variant waits under the body bone; equipping shows the one in use.
    for (const ArmorLook& a : kArmors) {
        SceneObject& variant = parts.bodyBone->CreateChild(a.name);
        variant.SetLayer(root.Layer());
        BuildArmor(variant, a.name, a.pattern);
        variant.SetActive(false);
    }

    // The stick's marker: a white ring ahead of the hero. The hero lays the marker flat with a
    // pitch of 90 degrees; our sprites already lie on the ground, so the ring's own object
    // turns that pitch back.
    SceneObject& marker = root.CreateChild("DirectionPoint");
    SceneObject& ringObject = marker.CreateChild("Ring");
    ringObject.GetTransform().SetLocalEulerAngles({-90.f, 0.f, 0.f});
    auto& ring = Sprite(ringObject, "ring", {0.7f, 0.7f}, Color::White(), 18);
    ring.m_OutlineColor = Color::Clear();
    ring.m_RingWidth = 0.1f;
    marker.SetActive(false);

    SceneObject& hit = root.CreateChild("HitParticle");
    engine::ParticleSystem& hitParticle = Particles(hit, Color(1.f, 0.35f, 0.3f, 1), 0, 14, false);
    SceneObject& fever = root.CreateChild("FeverAura");
    engine::ParticleSystem& aura = Particles(fever, Color(1.f, 0.55f, 0.1f, 0.9f), 45, 0, true);
    aura.m_ShapeRadius = kHeroRadius * 1.3f;
    fever.SetActive(false);
    SceneObject& cardUse = root.CreateChild("CardUseEffect");
    engine::ParticleSystem& cardEffect = Particles(cardUse, Color(0.55f, 0.9f, 1.f, 1), 0, 24, false);
    SceneObject& appear = root.CreateChild("AppearEffect");
    engine::ParticleSystem& appearEffect = Particles(appear, Color(1.f, 1.f, 1.f, 0.9f), 0, 30, false);

    // The bow's arrows leave through the builder; without one the hero's shots never fly.
    root.AddComponent<CastBuilder>();
    auto* hero = root.AddComponent<PlayerActor>();
    parts.ApplyTo(*hero);
    hero->m_IsPlayer = true;
    hero->m_ActorType = Actor::Type::PLAYER;
    hero->m_DirectionPoint = &marker;
    hero->m_HitParticle = &hitParticle;
    hero->m_FeverParticleSystem = &aura;
    hero->m_CardUseEffect = &cardEffect;
    hero->m_AppearEffect = &appearEffect;
    hero->m_DamageTextGenerator = parts.numbers;
}

}  // namespace

void EnsureEquipmentTemplates() {
    RegisterWeapon("Bow", "capsule", {0.14f, 0.72f}, Color(0.55f, 0.33f, 0.14f, 1), "arrow_shot");
    RegisterWeapon("Crossbow", "cross", {0.5f, 0.5f}, Color(0.55f, 0.57f, 0.6f, 1), "arrow_shot");
    RegisterWeapon("Staff", "capsule", {0.12f, 0.95f}, Color(0.6f, 0.3f, 0.85f, 1), "magic_fire");
    // The armour templates carry the numbers, and for the lobby's preview the same ring.
    for (const ArmorLook& a : kArmors) RegisterOnce(a.name, [a](SceneObject& root) { BuildArmor(root, a.name, a.pattern); });
    RegisterHelmet("Hat", Color(0.6f, 0.42f, 0.2f, 1), {0.5f, 0.16f});
    RegisterHelmet("Hood", Color(0.25f, 0.55f, 0.3f, 1), {0.62f, 0.2f});
    RegisterHelmet("LightHelmet", Color(0.8f, 0.82f, 0.86f, 1), {0.55f, 0.18f});
    RegisterHelmet("HeavyHelmet", Color(0.35f, 0.37f, 0.42f, 1), {0.68f, 0.24f});
    // The orb changes the fever cast only; it has no model.
    RegisterOnce("Orb", [](SceneObject& root) { root.AddComponent<Orb>(); });
    // The shots the weapons and the orbs' fever name (and the enemies' and bosses' casts).
    EnsureCastTemplates();
}

SceneObject& HeroTemplate() {
    EnsureEquipmentTemplates();
    if (Registry().Has("Hero")) return *Registry().Get("Hero");
    return Registry().Register("Hero", BuildHero);
}
