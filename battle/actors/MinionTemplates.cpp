/*
 * Builds the minion fighters, their invincibility sparkle and the revive tile in code, and files
 * each in the template registry under a fixed name. The name is looked up before anything is
 * built, so a repeated call reuses what is there. The three sets are linked: building a fighter
 * fetches the sparkle template, and the scene's pool is filled from that same template. Scene
 * setup therefore needs EnsureMinionTemplates for the fighters and the tile, and
 * AddMinionInvincibilityPool for the sparkles they borrow.
 */
#include "battle/actors/MinionTemplates.h"

#include <string>

#include "battle/actors/ActorStateBehaviours.h"
#include "battle/actors/FighterBody.h"
#include "battle/actors/MinionActor.h"
#include "battle/actors/MinionRegenIcon.h"
#include "battle/combat/CastBuilder.h"
#include "battle/combat/CastTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "foundation/ObjectPool.h"
#include "foundation/views/UiBuild.h"
#include "playerdata/equipment/Equip.h"

using engine::Color;
using engine::SceneObject;

namespace {

constexpr float kRadius = 0.35f;  // [Units: wu] 0.7 across
const Color kWarriorColor{0.3f, 0.7f, 0.95f, 1.f};
const Color kArcherColor{0.45f, 0.85f, 0.75f, 1.f};
const Color kGold{1.f, 0.8f, 0.2f, 1.f};
const Color kSilver{0.82f, 0.85f, 0.9f, 1.f};

engine::TemplateRegistry& Registry() { return engine::TemplateRegistry::Instance(); }

// The layer is copied once, at creation, so a parent must have its final layer before it gets
// children. BuildMinion sets the root's layer first for this reason.
SceneObject& Child(SceneObject& parent, const std::string& name) {
    SceneObject& o = parent.CreateChild(name);
    o.SetLayer(parent.Layer());
    return o;
}

// Gives a square sprite with a thin dark outline. Callers that want no outline, such as the rings,
// clear its colour on the returned renderer.
engine::SpriteRenderer& Sprite(SceneObject& o, const char* shape, float size, const Color& color, int order) {
    auto* s = o.AddComponent<engine::SpriteRenderer>();
    s->m_Sprite = shape;
    s->m_Size = {size, size};
    s->m_Color = color;
    s->m_OutlineColor = Color(0.06f, 0.06f, 0.09f, 1);
    s->m_OutlineWidth = 1.f;
    s->SetSortingOrder(order);
    return *s;
}

// With no emission over time and no play on awake, the effect stays silent until something calls
// Play, which then throws out `count` particles at once.
engine::ParticleSystem& Burst(SceneObject& o, const Color& color, int count, float size) {
    auto* ps = o.AddComponent<engine::ParticleSystem>();
    ps->m_StartColor = color;
    ps->m_StartSize = size;
    ps->m_StartSpeed = 1.2f;
    ps->m_StartLifetime = 0.6f;
    ps->m_RateOverTime = 0.f;
    ps->m_BurstCount = count;
    ps->m_PlayOnAwake = false;
    ps->m_ShapeAngle = 180.f;
    ps->SetSortingOrder(24);
    return *ps;
}

// Assembles one fighter from the outside in: body, physics and navigation, equipment, actor, then
// the looks and effects the actor points at. Any kind other than Warrior is built as an archer, so
// Revive must not be passed here.
void BuildMinion(SceneObject& root, MinionUnitType kind) {
    const bool warrior = kind == MinionUnitType::Warrior;
    root.SetLayer(engine::Layers::NameToLayer("Ally"));
    root.SetTag("Ally");
    FighterBodyLook bodyLook;
    bodyLook.letter = warrior ? "W" : "A";
    bodyLook.color = warrior ? kWarriorColor : kArcherColor;
    bodyLook.allySide = true;
    bodyLook.radius = kRadius;
    FighterParts parts = BuildFighterBody(root, bodyLook);
    parts.bar->SetSize(50, 8);

    root.AddComponent<engine::CircleCollider>()->SetRadius(kRadius);
    auto* agent = root.AddComponent<engine::NavAgent>();
    // A little narrower than the collider: 0.35 * 0.9 = 0.315.
    agent->SetRadius(kRadius * 0.9f);
    agent->SetSpeed(3.f);
    agent->SetStoppingDistance(1.5f);
    auto* animator = root.AddComponent<engine::Animator>();
    animator->SetController(warrior ? "animators/minion_warrior" : "animators/minion_archer");

    // The equipment goes on before the actor, and is found again further down through its shared
    // EquipMinion type once there is an actor to hand it.
    if (warrior) root.AddComponent<EquipWarrior>();
    else root.AddComponent<EquipArcher>();
    auto* minion = root.AddComponent<MinionActor>();
    parts.ApplyTo(*minion);
    minion->m_Animator = animator;
    minion->m_ActorType = Actor::Type::MINION;
    minion->UnitType = kind;
    minion->m_DamageTextGenerator = parts.numbers;
    // Both are set together so that the minion starts with a full bar.
    minion->m_Info.MaxHealth = minion->m_Info.Health = 100;
    minion->m_Info.Damage = 10;
    minion->m_Info.AttackSpeed = 1;
    // Past the battle stopping distance (1.5), so a warrior that stops can strike.
    minion->m_Info.AttackRange = warrior ? 2.2f : 6.f;
    // Minions go after any enemy on the map.
    minion->m_Info.AutoAttackRange = 40.f;
    minion->m_Info.MoveSpeed = 3.f;
    minion->m_Info.MoveSpeedRate = 1.f;
    if (auto* equip = root.GetComponent<EquipMinion>()) equip->SetMinion(minion);

    // Weapon looks grow with the level: a dot, a blade, a star.
    const char* weaponShapes[] = {"circle", "diamond", "star"};
    const float weaponSizes[] = {0.14f, 0.24f, 0.3f};
    const Color weaponColors[] = {Color(0.55f, 0.57f, 0.6f, 1), kSilver, kGold};
    for (int i = 0; i < 3; ++i) {
        // The looks are appended in level order, so the position in m_WeaponByLevel is the look's
        // rank. The three arrays above must keep the same length and order as this loop.
        SceneObject& look = Child(*parts.rightHand, "Weapon" + std::to_string(i));
        Sprite(look, weaponShapes[i], weaponSizes[i], weaponColors[i], 22);
        // Just the first look starts visible; a change of look has to hide the old one as well as
        // show the new one.
        look.SetActive(i == 0);
        minion->m_WeaponByLevel.emplace_back(&look);
    }
    // Armour looks thicken the outline: none, silver, gold.
    for (int i = 0; i < 3; ++i) {
        SceneObject& look = Child(*parts.bodyBone, "Armor" + std::to_string(i));
        // The first armour look is an empty object. It keeps the list three long, so that "no
        // armour" can be switched on and off like the other two.
        if (i > 0) {
            // The ring is 0.35 * 2 + 0.04 = 0.74 across, just outside the body; its line is 0.03
            // wide for silver and 0.06 for gold.
            auto& ring = Sprite(look, "ring", kRadius * 2.f + 0.04f, i == 1 ? kSilver : kGold, 21);
            ring.m_OutlineColor = Color::Clear();
            ring.m_RingWidth = 0.03f * float(i);
        }
        look.SetActive(i == 0);
        minion->m_ArmorByLevel.emplace_back(&look);
    }

    // A main minion stands on a gold ring with a slow gold sparkle.
    SceneObject& aura = Child(root, "MainMinionAura");
    // Sorting order 18 puts the ring below the armour (21) and the weapon (22), while the sparkle
    // at 23 is drawn above them.
    auto& goldRing = Sprite(aura, "ring", kRadius * 3.2f, kGold, 18);
    goldRing.m_OutlineColor = Color::Clear();
    goldRing.m_RingWidth = 0.07f;
    auto* sparkle = aura.AddComponent<engine::ParticleSystem>();
    sparkle->m_Loop = true;
    sparkle->m_PlayOnAwake = true;
    sparkle->m_Shape = engine::ParticleSystem::EmitShape::Circle;
    sparkle->m_ShapeRadius = kRadius * 1.4f;
    sparkle->m_StartSpeed = 0.15f;
    sparkle->m_StartLifetime = 0.7f;
    sparkle->m_StartSize = 0.1f;
    sparkle->m_RateOverTime = 12.f;
    sparkle->m_StartColor = kGold;
    sparkle->SetSortingOrder(23);
    // Hidden by default, since the template serves main and ordinary minions alike;
    // m_MainMinionParticle is the handle for showing it.
    aura.SetActive(false);
    minion->m_MainMinionParticle = &aura;

    // The body's own sparkle stays unused: the minion borrows a pooled one.
    minion->m_InvincibilityParticle = MinionInvincibilityTemplate().GetComponent<engine::ParticleSystem>();

    SceneObject& cardUse = Child(root, "CardUseEffect");
    minion->m_CardUseEffect = &Burst(cardUse, Color(0.55f, 0.9f, 1.f, 1), 18, 0.14f);
    SceneObject& appear = Child(root, "AppearEffect");
    minion->m_AppearEffect = &Burst(appear, Color(1.f, 1.f, 1.f, 0.9f), 16, 0.12f);
    // The smoke is optional and looked up once, here. A "KillSmoke" registered after this template
    // is built does not reach it through this line.
    if (engine::SceneObject* smoke = Registry().Has("KillSmoke") ? Registry().Get("KillSmoke") : nullptr) minion->m_SmokePrefab = smoke;

    // Arrows belong to the archer alone. The cast templates have to be ensured before the lookup,
    // or "Arrow0" could be absent and the archer would get no projectile from here.
    if (!warrior) {
        root.AddComponent<CastBuilder>();
        EnsureCastTemplates();
        if (Registry().Has("Arrow0")) minion->m_MagicCastPrefab = Registry().Get("Arrow0");
    }
}

constexpr int kPooledSparkles = 8;  // two a minion of a legend run's start, more made on demand

}  // namespace

SceneObject& MinionInvincibilityTemplate() {
    if (Registry().Has("MinionInvincibility")) return *Registry().Get("MinionInvincibility");
    return Registry().Register("MinionInvincibility", [](SceneObject& root) {
        root.SetLayer(engine::Layers::NameToLayer("Ally"));
        auto* ps = root.AddComponent<engine::ParticleSystem>();
        ps->m_Loop = true;
        ps->m_PlayOnAwake = true;
        ps->m_Shape = engine::ParticleSystem::EmitShape::Circle;
        ps->m_ShapeRadius = kRadius * 1.1f;
        ps->m_StartSpeed = 0.2f;
        ps->m_StartLifetime = 0.5f;
        ps->m_StartSize = 0.12f;
        // At 40 particles a second, each living half a second, about 20 are visible at a time.
        ps->m_RateOverTime = 40.f;
        ps->m_StartColor = Color(0.35f, 0.95f, 1.f, 1.f);
        ps->SetSortingOrder(23);
    });
}

// An existing pool is reused, so a scene does not end up with a second one from here. The template
// passed is the one whose particle system BuildMinion stores in m_InvincibilityParticle, so the
// minions and the pool mean the same effect.
void AddMinionInvincibilityPool(engine::Scene& scene) {
    ObjectPool* pool = scene.FindObjectOfType<ObjectPool>(true);
    if (!pool) pool = scene.CreateObject("ObjectPool").AddComponent<ObjectPool>();
    pool->AddPool(&MinionInvincibilityTemplate(), kPooledSparkles);
}

void EnsureMinionTemplates() {
    // The animators bind their state behaviours when first loaded, which building a template does.
    RegisterActorStateBehaviours();
    // The names are checked one by one, so if one kind is already registered the other is still
    // built.
    if (!Registry().Has("Warrior")) Registry().Register("Warrior", [](SceneObject& r) { BuildMinion(r, MinionUnitType::Warrior); });
    if (!Registry().Has("Archer")) Registry().Register("Archer", [](SceneObject& r) { BuildMinion(r, MinionUnitType::Archer); });
    // Called for its side effect of registering the tile; the returned reference is not needed.
    MinionRegenIconTemplate();
}

SceneObject& MinionRegenIconTemplate() {
    if (Registry().Has("MinionRegenIcon")) return *Registry().Get("MinionRegenIcon");
    return Registry().Register("MinionRegenIcon", [](SceneObject& root) {
        auto* rect = root.AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({64, 64});
        UiBuild::AddImage(root, Color(0.1f, 0.1f, 0.14f, 0.8f));
        SceneObject& iconObj = UiBuild::Fill(root, "Icon");
        engine::Image& icon = UiBuild::AddImage(iconObj, Color::White(), "icon_militia");
        // Stretched along the tile's bottom edge, 8 units high; the fill amount, not the
        // rectangle's width, shows the progress.
        SceneObject& progressObj = UiBuild::Rect(root, "Progress", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 8});
        engine::Image& progress = UiBuild::AddImage(progressObj, Color(0.35f, 0.9f, 0.4f, 1));
        progress.SetType(engine::ImageType::Filled);
        progress.SetFillMethod(engine::FillMethod::Horizontal);
        progress.SetFillAmount(0);
        SceneObject& textObj = UiBuild::Fill(root, "RemainStage");
        // The "3" matches the tile's default revive interval. The label starts hidden because a
        // new tile stands for a living minion, and SetDead shows it.
        engine::Text& text = UiBuild::AddLabel(textObj, "3", 40, Color::White());
        auto* tile = root.AddComponent<MinionRegenIcon>();
        tile->m_Icon = &icon;
        tile->m_Progress = &progress;
        tile->m_RemainStageText = &text;
        textObj.SetActive(false);
    });
}
