/*
 * Builds the parts fighters have in common, keeps their look in step with their state, and sets up
 * the services a battle shares. BuildFighterBody adds children and components to a root and
 * returns pointers to them; the caller then adds its Actor kind and hands it those pointers
 * through ApplyTo. From StartUp on, FighterLook reads that Actor each late tick to show attack and
 * death. The remaining functions make the damage number label, the scene's pools and factory, and
 * the ground marker of an attack.
 */
#include "battle/actors/FighterBody.h"

#include "battle/actors/ActorAddOns.h"
#include "battle/actors/ActorStateBehaviours.h"
#include "battle/actors/SpecialAttackFactory.h"
#include "battle/combat/AttackLayers.h"
#include "battle/combat/CastTemplates.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/fx/Material.h"
#include "engine/ui/Canvas.h"
#include "foundation/ObjectPool.h"
#include "foundation/Utility.h"
#include "foundation/views/UiBuild.h"

using engine::Color;
using engine::SceneObject;

namespace {

// The world canvas of a fighter, in canvas units (about 80 to a world unit on the battle view).
constexpr float kBarWidth = 72.f;
constexpr float kBarHeight = 10.f;
// The bar is centred at 44 and 10 high, so it spans 39 to 49. A body of radius 0.45 reaches about
// 36 at 80 units to a world unit, which leaves it just clear. These offsets do not grow with the
// radius.
constexpr float kBarAbove = 44.f;
constexpr float kNumbersAbove = 84.f;
// Contact-throttle keys a stage can hold at once: 40 enemies against a dozen allies.
constexpr size_t kContactPairRoom = 512;

// The layer is copied once, at creation, so the root must be on its final layer before
// BuildFighterBody runs, as BuildHero does it.
SceneObject& Child(SceneObject& parent, const char* name, glm::vec3 local = {0, 0, 0}) {
    SceneObject& o = parent.CreateChild(name);
    o.SetLayer(parent.Layer());
    o.GetTransform().SetLocalPosition(local);
    return o;
}

}  // namespace

FighterParts BuildFighterBody(SceneObject& root, const FighterBodyLook& bodyLook) {
    FighterParts parts;
    const float d = bodyLook.radius * 2.f;

    auto* body = root.AddComponent<engine::SpriteRenderer>();
    body->m_Sprite = "circle";
    body->m_Size = {d, d};
    body->m_Color = bodyLook.color;
    body->m_OutlineColor = Color(0.06f, 0.06f, 0.09f, 1);
    body->m_OutlineWidth = 2.f;
    body->m_ShowFacing = true;
    body->m_Label = bodyLook.letter;
    body->m_LabelSize = bodyLook.radius * 0.9f;
    // Sorting orders stack the parts: selection ring 19, body 20, attack arc 22, invincibility
    // sparkle 23.
    body->SetSortingOrder(20);
    parts.body = &root;

    SceneObject& sel = Child(root, "Selection");
    auto* ring = sel.AddComponent<engine::SpriteRenderer>();
    ring->m_Sprite = "ring";
    // For a radius of 0.45 the ring is 1.215 wide against a body of 0.9, so about 0.16 shows all
    // round.
    ring->m_Size = {d * 1.35f, d * 1.35f};
    ring->m_Color = Color(1.f, 0.9f, 0.3f, 0.9f);
    ring->SetSortingOrder(19);
    sel.SetActive(false);
    parts.selection = &sel;

    // Local +z is ahead. With a radius of 0.45 the arc's centre is at 0.63, and its thickness of
    // 0.16 leaves a gap of 0.1 to the body's edge.
    SceneObject& arc = Child(root, "AttackArc", {0, 0, bodyLook.radius + 0.18f});
    auto* arcSprite = arc.AddComponent<engine::SpriteRenderer>();
    arcSprite->m_Sprite = "capsule";
    arcSprite->m_Size = {d * 0.95f, 0.16f};
    arcSprite->m_Color = Color(1.f, 0.78f, 0.25f, 0.95f);
    arcSprite->SetSortingOrder(22);
    arc.SetActive(false);

    // The canvas sits on the fighter's origin, so turning the fighter never swings the bar.
    SceneObject& canvas = Child(root, "Canvas");
    canvas.AddComponent<engine::RectTransform>()->SetSizeDelta({160, 160});
    canvas.AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
    parts.canvas = &canvas;
    SceneObject& barObj = UiBuild::Centered(canvas, "HealthBar", {0.5f, 0.5f}, {0, kBarAbove}, {kBarWidth, kBarHeight});
    Color fill = bodyLook.allySide ? Color(0.25f, 0.85f, 0.3f, 1) : Color(0.92f, 0.27f, 0.22f, 1);
    parts.bar = &UiBuild::AddBar(barObj, {kBarWidth, kBarHeight}, fill, Color(1.f, 0.95f, 0.85f, 1), Color(0.08f, 0.08f, 0.1f, 0.85f));
    SceneObject& numbers = UiBuild::Centered(canvas, "Numbers", {0.5f, 0.5f}, {0, kNumbersAbove}, {10, 10});
    parts.numbers = numbers.AddComponent<DamageTextGenerator>();

    parts.model = &Child(root, "Model");
    parts.bodyBone = &Child(*parts.model, "Body");
    parts.head = &Child(*parts.model, "Head");
    // The hands sit at 0.8 of the radius on either side, and the fire points 0.15 beyond the
    // body's edge, so for 0.45 they are at 0.36 and 0.6. The back fire point is also turned by 180
    // degrees, so its own forward leads away from the fighter's back.
    parts.rightHand = &Child(*parts.model, "RightHand", {bodyLook.radius * 0.8f, 0, 0.1f});
    parts.leftShield = &Child(*parts.model, "LeftShield", {-bodyLook.radius * 0.8f, 0, 0.1f});
    parts.firePoint = &Child(root, "FirePoint", {0, 0, bodyLook.radius + 0.15f});
    parts.groundFirePoint = &Child(root, "GroundFirePoint", {0, 0, bodyLook.radius + 0.15f});
    parts.backFirePoint = &Child(root, "BackFirePoint", {0, 0, -(bodyLook.radius + 0.15f)});
    parts.backFirePoint->GetTransform().SetLocalEulerAngles({0, 180, 0});

    SceneObject& sparkle = Child(root, "Invincibility");
    auto* ps = sparkle.AddComponent<engine::ParticleSystem>();
    ps->m_Loop = true;
    ps->m_PlayOnAwake = true;
    ps->m_Shape = engine::ParticleSystem::EmitShape::Circle;
    ps->m_ShapeRadius = bodyLook.radius * 1.1f;
    ps->m_StartSpeed = 0.2f;
    ps->m_StartLifetime = 0.5f;
    ps->m_StartSize = 0.12f;
    ps->m_RateOverTime = 40.f;
    ps->m_StartColor = Color(0.35f, 0.95f, 1.f, 1.f);
    ps->SetSortingOrder(23);
    sparkle.SetActive(false);
    parts.invincibility = ps;

    // Keeps a copy of the living colour, since the dead look overwrites the one on the sprite.
    auto* look = root.AddComponent<FighterLook>();
    look->m_Body = body;
    look->m_AttackArc = &arc;
    look->m_AliveColor = bodyLook.color;
    return parts;
}

// The actor's m_Body receives the empty bone under the model, not the root that `body` points to.
// The root, the canvas and the number generator are not passed on here; BuildHero sets the
// generator itself.
void FighterParts::ApplyTo(Actor& a) const {
    a.m_HealthBar = bar;
    a.m_Selection = selection;
    a.m_InvincibilityParticle = invincibility;
    a.m_Model = model;
    a.m_RightHand = rightHand;
    a.m_LeftSheid = leftShield;
    a.m_FirePoint = firePoint;
    a.m_GroundFirePoint = groundFirePoint;
    a.m_BackFirePoint = backFirePoint;
    a.m_Body = bodyBone;
    a.m_Head = head;
}

// The scale is read here, so a size given to the fighter must be set before this runs. A later
// change is overwritten at the next death or revive.
void FighterLook::StartUp() {
    m_Actor = GetComponent<Actor>();
    m_AliveScale = GetTransform().LocalScale();
}

// The arc is compared with the state on each tick and switched only on a difference; death hides
// it even if the state still reads ATTACK. Colour and scale are touched only when the fighter dies
// or revives.
void FighterLook::LateTick() {
    Actor* a = m_Actor.Get();
    if (!a) return;
    bool attacking = !a->IsDead() && a->state() == Actor::State::ATTACK;
    if (SceneObject* arc = m_AttackArc.Get(); arc && arc->ActiveSelf() != attacking) arc->SetActive(attacking);
    if (a->IsDead() == m_ShownDead) return;
    m_ShownDead = a->IsDead();
    if (engine::SpriteRenderer* body = m_Body.Get()) {
        Color c = m_AliveColor;
        // Hero blue (0.2, 0.45, 0.95) becomes about (0.07, 0.16, 0.33). The factor applies to the
        // stored living colour, so repeated deaths do not darken it further.
        if (m_ShownDead) c = Color(c.r * 0.35f, c.g * 0.35f, c.b * 0.35f, 0.9f);
        body->SetColor(c);
    }
    // Flattened on the ground while dead.
    // A larger fighter (a main minion) keeps its size through death and revive.
    GetTransform().SetLocalScale(m_ShownDead ? m_AliveScale * glm::vec3(1.15f, 1.f, 0.45f) : m_AliveScale);
}

SceneObject& DamageTextTemplate() {
    auto& registry = engine::TemplateRegistry::Instance();
    if (SceneObject* t = registry.Has("DamageText") ? registry.Get("DamageText") : nullptr) return *t;
    return registry.Register("DamageText", [](SceneObject& root) {
        auto* rt = root.AddComponent<engine::RectTransform>();
        rt->SetSizeDelta({240, 56});
        auto* text = root.AddComponent<engine::Text>();
        text->SetFontSize(46);
        text->SetBold(true);
        text->SetWrap(false);
        // Numbers float over the battle and must not catch touches meant for what lies beneath.
        text->SetRaycastTarget(false);
        text->SetOutlineColor(Color::Black());
        text->SetOutlineWidth(3.f);
        root.AddComponent<engine::CanvasGroup>();
        root.AddComponent<DamageText>();
    });
}

// Meant for one call per scene: the factory and the number pool are created without looking for
// existing ones, while an ObjectPool already there, even inactive, is kept. The contact room
// covers 40 x 12 = 480 pairs within its 512.
void BuildFighterServices(engine::Scene& scene) {
    RegisterActorStateBehaviours();
    // Without a running engine there is no physics system to configure, so the layer rules are
    // skipped and the rest is still built.
    if (engine::Engine* e = engine::Engine::TryGet()) ApplyAttackLayers(engine::PhysicsSystem::Of(*e));
    EnsureCastTemplates();
    scene.CreateObject("SpecialAttackFactory").AddComponent<SpecialAttackFactory>();
    // Hit sparks and status particles come from the scene's pool.
    if (!scene.FindObjectOfType<ObjectPool>(true)) scene.CreateObject("ObjectPool").AddComponent<ObjectPool>();
    SceneObject& poolObj = scene.CreateObject("DamageTextPool");
    poolObj.AddComponent<DamageTextPool>()->m_DamageText = &DamageTextTemplate();
    // Contact damage is throttled per enemy and opponent: room for a full boss stage's pairs.
    Utility::ReserveTimeKeys(kContactPairRoom);
}

SceneObject& MakeAttackAreaMarker(SceneObject& parent, glm::vec2 size) {
    SceneObject& marker = parent.CreateChild("AttackArea");
    SceneObject& shape = marker.CreateChild("Sprite");
    auto* sr = shape.AddComponent<engine::SpriteRenderer>();
    sr->m_Sprite = "box";
    sr->m_Size = size;
    // Half the length forward puts the near edge on the marker's origin: a size of (2, 6) is
    // shifted by 3 and covers 0 to 6 ahead. The marker can thus be placed and turned at the
    // attacker's position.
    sr->m_Offset = {0, size.y / 2};
    sr->m_Color = Color(0.95f, 0.15f, 0.12f, 1.f);
    // The marker's own fade runs its colour's alpha to 1; the material keeps it see-through.
    auto see = std::make_shared<engine::Material>();
    see->SetColor(Color(1.f, 1.f, 1.f, 0.45f));
    sr->SetSharedMaterial(see);
    // Below the fighters' own orders of 19 to 23, so the marker is drawn under them.
    sr->SetSortingOrder(5);
    marker.AddComponent<AttackArea>();
    return marker;
}
