/*
 * Registers named builder functions that put together shots, boss hazards, effect particles and
 * orbs out of components. The helpers at the top add sprites, bursts and flight parts; the four
 * register functions combine them and set what differs. A builder fetches the other templates it
 * needs by name when it runs, not when it is registered. CastBuilder copies such a shot, writes
 * the caster's numbers into its MagicCast and overrides some of the mover's settings.
 */
#include "battle/combat/CastTemplates.h"

#include <string>
#include <vector>

#include "battle/combat/GroundAttacks.h"
#include "battle/combat/MagicCast.h"
#include "battle/combat/ProjectileMover.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "playerdata/equipment/Equip.h"

using engine::Color;
using engine::SceneObject;

namespace {

engine::TemplateRegistry& Registry() { return engine::TemplateRegistry::Instance(); }

// A name already taken keeps its first builder, so running the registration again neither replaces
// a template nor adds a second one under that name.
void RegisterOnce(const std::string& name, const engine::TemplateRegistry::Builder& builder) {
    if (!Registry().Has(name)) Registry().Register(name, builder);
}

// The order decides what covers what: 4 for impact and dust marks, 5 for markers and hazards, 6
// for the splat, 30 for shots, 31 for the laser's end star. Particles that set an order use 40 and
// up. A new sprite should fit this ladder, or ground marks may cover the shots.
engine::SpriteRenderer& Sprite(SceneObject& o, const char* shape, glm::vec2 size, const Color& color, int order) {
    auto* s = o.AddComponent<engine::SpriteRenderer>();
    s->m_Sprite = shape;
    s->m_Size = size;
    s->m_Color = color;
    s->m_OutlineColor = Color(0.05f, 0.05f, 0.08f, 0.9f);
    s->m_OutlineWidth = 1.5f;
    s->SetSortingOrder(order);
    return *s;
}

// A one-shot effect: `count` particles at once and no more (sparks, a splat, an impact, dust,
// falling rocks), from a ring of `radius` on the ground unless the shape says otherwise.
struct Burst {
    // Callers fill this by position and the first four values are all floats, so reordering them
    // still compiles and silently changes the effects. With lifetime 0.5 and speed 4, as in the
    // meteor impact, a particle travels about 2 units.
    float duration, lifetime, speed, size;
    Color color;
    int count;
    float radius = 0.f;
    engine::ParticleSystem::EmitShape shape = engine::ParticleSystem::EmitShape::Circle;
};

engine::ParticleSystem& AddBurst(SceneObject& o, const Burst& b) {
    auto* ps = o.AddComponent<engine::ParticleSystem>();
    ps->m_Duration = b.duration;
    ps->m_StartLifetime = b.lifetime;
    ps->m_StartSpeed = b.speed;
    ps->m_StartSize = b.size;
    ps->m_StartColor = b.color;
    // No steady emission, so the burst is the whole output. Looping is not set here; the laser's
    // end flash turns it on afterwards together with a rate.
    ps->m_RateOverTime = 0.f;
    ps->m_BurstCount = b.count;
    ps->m_Shape = b.shape;
    ps->m_ShapeRadius = b.radius;
    return *ps;
}

// A status effect's look held on the fighter: a ring of particles that keeps rising.
void AddStatusGlow(SceneObject& o, float lifetime, float speed, float size, const Color& color, float rate, float radius) {
    auto* ps = o.AddComponent<engine::ParticleSystem>();
    // Nothing here ends the glow: whoever holds the copy has to stop it when the status is over.
    ps->m_Loop = true;
    ps->m_StartLifetime = lifetime;
    ps->m_StartSpeed = speed;
    ps->m_StartSize = size;
    ps->m_StartColor = color;
    ps->m_RateOverTime = rate;
    ps->m_Shape = engine::ParticleSystem::EmitShape::Circle;
    ps->m_ShapeRadius = radius;
    ps->SetSortingOrder(41);
}

// A burst of sparks for hits.
engine::ParticleSystem& AddSparkBurst(SceneObject& o, const Color& color, float size) {
    engine::ParticleSystem& ps = AddBurst(o, {0.35f, 0.3f, 3.f, size, color, 10, 0.f, engine::ParticleSystem::EmitShape::Sphere});
    ps.SetSortingOrder(40);
    return ps;
}

// Puts the sparks on a child of their own, so they can be moved away from the parent, as the
// laser's end flash needs.
SceneObject& Sparks(SceneObject& parent, const char* name, const Color& color, float size) {
    SceneObject& o = parent.CreateChild(name);
    AddSparkBurst(o, color, size);
    return o;
}

// The grade colours of the weapons' shots: plain, green, blue, gold.
const Color kGrade[4] = {Color(0.95f, 0.95f, 0.9f, 1), Color(0.35f, 0.95f, 0.45f, 1), Color(0.35f, 0.65f, 1.f, 1),
                         Color(1.f, 0.78f, 0.2f, 1)};

// A flying shot: the cast on the root with its sprite and collider (the hit fighter reads the
// cast off the collider's object), a body that flies it and the mover.
ProjectileMover& Flying(SceneObject& root, const char* shape, glm::vec2 size, const Color& color, float radius, bool solid,
                        float speed) {
    // All parts go on the root. The returned mover lets a caller adjust the flight; a caller that
    // also wants to change the sprite has to fetch it with GetComponent.
    Sprite(root, shape, size, color, 30);
    auto* col = root.AddComponent<engine::CircleCollider>();
    col->SetRadius(radius);
    col->SetTrigger(!solid);
    root.AddComponent<engine::Rigidbody>();
    root.AddComponent<MagicCast>();
    auto* m = root.AddComponent<ProjectileMover>();
    m->speed = speed;
    m->m_DestroyTime = 3.f;
    return *m;
}

void RegisterHitSparks(const char* name, const Color& color) {
    RegisterOnce(name, [color](SceneObject& root) { AddSparkBurst(root, color, 0.16f); });
}

void RegisterWeaponShots() {
    RegisterHitSparks("HitSparks", Color(1.f, 0.95f, 0.7f, 1));
    // The digit in the name is the grade, and the sprite and collider grow together: grade 3 gives
    // 1 + 0.18 x 3 = 1.54, so its arrow is about 0.34 by 1.08 with a radius of about 0.25.
    for (int g = 0; g < 4; ++g) {
        const float grow = 1.f + 0.18f * float(g);
        const Color c = kGrade[g];
        // Captures by value, because the colour and scale end with this pass of the loop while the
        // registered builder outlives it.
        RegisterOnce("Arrow" + std::to_string(g), [=](SceneObject& root) {
            ProjectileMover& m = Flying(root, "arrow", glm::vec2(0.22f, 0.7f) * grow, c, 0.16f * grow, false, 16.f);
            m.hit = Registry().Get("HitSparks");
        });
        RegisterOnce("Bolt" + std::to_string(g), [=](SceneObject& root) {
            ProjectileMover& m = Flying(root, "diamond", glm::vec2(0.26f, 0.6f) * grow, c, 0.17f * grow, false, 18.f);
            m.hit = Registry().Get("HitSparks");
        });
        RegisterOnce("MagicBolt" + std::to_string(g), [=](SceneObject& root) {
            // Keeps 65 percent of the violet so that the grade only tints it: for grade 3 the red
            // is 0.7 + (1 - 0.7) x 0.35 = 0.805.
            Color magic = Color::Lerp(Color(0.7f, 0.35f, 1.f, 1), c, 0.35f);
            ProjectileMover& m = Flying(root, "star", glm::vec2(0.42f, 0.42f) * grow, magic, 0.2f * grow, false, 12.f);
            m.hit = Registry().Get("HitSparks");
        });
    }
}

// The enemy palette: red-violet shots; solid, as the hero takes casts only by contact.
const Color kEnemyShot(0.95f, 0.25f, 0.45f, 1);

// The hit sparks and the splat are registered ahead of the shots whose builders look them up.
void RegisterEnemyShots() {
    RegisterHitSparks("EnemyHitSparks", Color(1.f, 0.4f, 0.5f, 1));
    RegisterOnce("EnemyBolt", [](SceneObject& root) {
        Flying(root, "circle", {0.34f, 0.34f}, kEnemyShot, 0.17f, true, 8.f).hit = Registry().Get("EnemyHitSparks");
    });
    RegisterOnce("EnemyFastBolt", [](SceneObject& root) {
        ProjectileMover& m = Flying(root, "triangle", {0.32f, 0.5f}, Color(1.f, 0.45f, 0.2f, 1), 0.16f, true, 6.f);
        m.m_UseAcceleration = true;
        m.hit = Registry().Get("EnemyHitSparks");
    });
    RegisterOnce("EnemyBounceBolt", [](SceneObject& root) {
        ProjectileMover& m = Flying(root, "ring", {0.4f, 0.4f}, Color(0.85f, 0.3f, 0.95f, 1), 0.18f, true, 7.f);
        // CastBuilder leaves this 2 alone unless its own bounce is on, in which case it writes 1
        // over it.
        m.m_BounceCount = 2;
        m.hit = Registry().Get("EnemyHitSparks");
    });
    RegisterOnce("EnemyGuidedBolt", [](SceneObject& root) {
        ProjectileMover& m = Flying(root, "star", {0.42f, 0.42f}, Color(0.6f, 0.95f, 0.4f, 1), 0.18f, true, 5.f);
        m.m_UseGuiding = true;
        // Kept unless CastBuilder's guide is on, which sets the speed to 2.
        m.m_GuidingSpeed = 3.f;
        m.hit = Registry().Get("EnemyHitSparks");
    });
    RegisterOnce("EnemyLobSplat", [](SceneObject& root) {
        Sprite(root, "circle", {1.1f, 1.1f}, Color(0.55f, 0.2f, 0.5f, 0.6f), 6);
        root.AddComponent<Splat>()->m_SplatParticle = &AddBurst(root, {1.2f, 0.6f, 1.5f, 0.18f, Color(0.7f, 0.3f, 0.65f, 1), 14, 0.3f});
    });
    RegisterOnce("EnemyLob", [](SceneObject& root) {
        ProjectileMover& m = Flying(root, "circle", {0.46f, 0.46f}, Color(0.75f, 0.3f, 0.7f, 1), 0.22f, true, 9.f);
        root.GetComponent<engine::SpriteRenderer>()->m_ShowHeight = true;  // rises over its shadow
        m.m_UseParabola = true;
        // CastBuilder reads this flag and puts the copy on "EnemyAttackNoCollision", which meets
        // only "Ally", so walls and obstacles do not stop the arc.
        m.m_IgnoreCollision = true;
        m.hit = Registry().Get("EnemyHitSparks");
        // The landing has two effects: the mover's hit sparks and this splat, which is a template
        // of its own.
        root.AddComponent<ProjectileSplat>()->m_Splat = Registry().Get("EnemyLobSplat");
    });
}

void RegisterBossCasts() {
    // A hazard: an outline while it arms, a filled translucent disk once armed.
    RegisterOnce("GroundHazard", [](SceneObject& root) {
        auto* trigger = root.AddComponent<engine::CircleCollider>();
        // Half the 2.8 width of the two looks below, so the area that hurts matches the disk the
        // player sees. Change the three sizes together.
        trigger->SetRadius(1.4f);
        trigger->SetTrigger(true);
        // The two looks are separate children so that the hazard can swap them without touching
        // the trigger on the root.
        SceneObject& arming = root.CreateChild("Arming");
        auto& ring = Sprite(arming, "ring", {2.8f, 2.8f}, Color(0.95f, 0.35f, 0.2f, 0.9f), 5);
        ring.m_RingWidth = 0.08f;
        SceneObject& armed = root.CreateChild("Armed");
        Sprite(armed, "circle", {2.8f, 2.8f}, Color(0.95f, 0.3f, 0.15f, 0.45f), 5);
        // Starts hidden, so a fresh copy shows only the arming ring.
        armed.SetActive(false);
        auto* h = root.AddComponent<AttackMagicGround>();
        h->m_Trigger = trigger;
        h->m_ArmingLook = &arming;
        h->m_ArmedLook = &armed;
        h->m_AppearSound = "hazard_appear";
        h->m_ActiveSound = "hazard_arm";
        // The enemy side's area layer: it meets the allies' bodies.
        root.SetLayerRecursively(engine::Layers::NameToLayer("EnemyAttackArea"));
    });
    // A beam along the object's forward: bands, an end flash, a box reaching to the wall.
    RegisterOnce("BossLaser", [](SceneObject& root) {
        auto* line = root.AddComponent<engine::LineRenderer>();
        line->SetWidth(0.45f, 0.45f);
        line->m_StartColor = Color(1.f, 0.3f, 0.55f, 0.95f);
        line->m_EndColor = Color(1.f, 0.75f, 0.85f, 0.95f);
        line->m_TextureMode = engine::LineRenderer::TextureMode::Tile;
        // Two points, the start and the end of the beam.
        line->SetPositionCount(2);
        auto* box = root.AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        // Length 1 centred at 0.5 covers 0 to 1 along the forward axis, so the box starts at the
        // beam's origin. A longer box needs its centre moved too: length 8 goes with centre 4.
        box->SetSize({0.3f, 0.3f, 1.f});
        box->SetCenter({0.f, 0.f, 0.5f});
        SceneObject& end = Sparks(root, "HitEffect", Color(1.f, 0.85f, 0.95f, 1), 0.3f);
        // Turns the one-shot sparks into a lasting flash: the burst helper set the rate to 0, and
        // 30 a second keeps particles coming.
        end.GetComponent<engine::ParticleSystem>()->m_Loop = true;
        end.GetComponent<engine::ParticleSystem>()->m_RateOverTime = 30.f;
        Sprite(end, "star", {0.8f, 0.8f}, Color(1.f, 0.9f, 0.95f, 0.9f), 31);
        root.AddComponent<AttackMagicLaser>()->m_AppearSound = "laser_beam";
        auto* v = root.AddComponent<Vyr_Laser>();
        v->HitEffect = &end;
        v->MaxLength = 20.f;
        v->m_Collider = box;
        // Comes after the end flash is created, because the recursive call reaches only children
        // that already exist. On this layer the box meets allies but not walls.
        root.SetLayerRecursively(engine::Layers::NameToLayer("EnemyAttackArea"));
    });
    // Where a meteor will land: a marker shown at once that removes itself.
    RegisterOnce("MeteorMarker", [](SceneObject& root) {
        auto& ring = Sprite(root, "ring", {2.2f, 2.2f}, Color(1.f, 0.55f, 0.1f, 0.95f), 5);
        ring.m_RingWidth = 0.12f;
        // The cross sits on a child, which keeps one sprite renderer on each object.
        Sprite(root.CreateChild("Cross"), "cross", {0.8f, 0.8f}, Color(1.f, 0.55f, 0.1f, 0.8f), 5);
        root.AddComponent<AttackMeteosGround>()->m_RemoveDelay = 1.5f;
    });
    RegisterOnce("MeteorImpact", [](SceneObject& root) {
        Sprite(root, "circle", {1.8f, 1.8f}, Color(0.3f, 0.2f, 0.15f, 0.7f), 4);
        AddBurst(root, {0.6f, 0.5f, 4.f, 0.25f, Color(1.f, 0.6f, 0.2f, 1), 24});
    });
    // Falling rocks: particles that hurt allies and leave an impact where they hit the ground.
    RegisterOnce("MeteorRain", [](SceneObject& root) {
        // Start speed 0 leaves the fall to gravity alone. Under a gravity near 9.8, six units take
        // about 1.1 seconds, within the lifetime of 2.
        engine::ParticleSystem* ps = &AddBurst(root, {1.f, 2.f, 0.f, 0.5f, Color(0.95f, 0.45f, 0.15f, 1), 5, 0.8f});
        ps->m_GravityModifier = 1.f;
        ps->m_Collision = true;
        // The particles name ground, walls and obstacles in their own mask, since the collision
        // table lets this object's layer meet only "Ally".
        ps->m_CollidesWith = engine::Layers::GetMask({"Ally", "Ground", "Obstacles", "Wall"});
        ps->SetSortingOrder(45);
        // The height is part of the template's local position, so code that overwrites that
        // position on a copy also loses the drop.
        root.GetTransform().SetLocalPosition({0.f, 6.f, 0.f});
        auto* meteor = root.AddComponent<ParticleCollisionInstance>();
        meteor->EffectsOnCollision.emplace_back(Registry().Get("MeteorImpact"));
        meteor->UseWorldSpacePosition = true;
        meteor->DestroyTimeDelay = 1.5f;
        root.SetLayerRecursively(engine::Layers::NameToLayer("EnemyAttackNoCollision"));
    });
    // The golems' thrown punch: a heavy block that flies straight.
    RegisterOnce("GolemPunch", [](SceneObject& root) {
        // The circle of radius 0.35 touches the middles of the block's sides; the corners of the
        // sprite reach beyond it and do not hit.
        Flying(root, "box", {0.7f, 0.7f}, Color(0.6f, 0.5f, 0.4f, 1), 0.35f, true, 9.f).hit = Registry().Get("EnemyHitSparks");
    });
    // A meteor thrown in an arc at the hero's spot, bursting where it lands.
    RegisterOnce("BossMeteorLob", [](SceneObject& root) {
        // Flies like "EnemyLob", with the same arc and no-collision flags, but bursts with the
        // meteor's impact in place of sparks. Its splat comes from the enemy shots, so those have
        // to be registered as well.
        ProjectileMover& m = Flying(root, "star", {0.8f, 0.8f}, Color(1.f, 0.5f, 0.15f, 1), 0.4f, true, 8.f);
        root.GetComponent<engine::SpriteRenderer>()->m_ShowHeight = true;
        m.m_UseParabola = true;
        m.m_IgnoreCollision = true;
        m.hit = Registry().Get("MeteorImpact");
        root.AddComponent<ProjectileSplat>()->m_Splat = Registry().Get("EnemyLobSplat");
    });
    // Dust and stones thrown up where a golem's fist meets the ground; gone by itself.
    RegisterOnce("GolemGroundBurst", [](SceneObject& root) {
        Sprite(root, "ring", {3.f, 3.f}, Color(0.55f, 0.45f, 0.35f, 0.7f), 4).m_RingWidth = 0.15f;
        AddBurst(root, {0.6f, 0.7f, 3.5f, 0.3f, Color(0.6f, 0.5f, 0.4f, 1), 26, 0.8f}).SetSortingOrder(40);
        // The dust lives 0.7 seconds from a single burst, so it has faded before the object goes
        // at 1.5.
        root.AddComponent<AttackMeteosGround>()->m_RemoveDelay = 1.5f;
    });
    // The status effects' looks: a flame and a spark crown held on the fighter.
    RegisterOnce("BurnParticle", [](SceneObject& root) { AddStatusGlow(root, 0.5f, 0.8f, 0.18f, Color(1.f, 0.45f, 0.1f, 1), 20.f, 0.35f); });
    // Rate times lifetime gives the particles alive at once: 20 x 0.5 = 10 for the flame and 16 x
    // 0.6, also about 10, here.
    RegisterOnce("SlowParticle", [](SceneObject& root) { AddStatusGlow(root, 0.6f, 0.3f, 0.15f, Color(1.f, 0.85f, 0.1f, 1), 16.f, 0.45f); });
}

// The orbs' fever casts by element and grade (`Level` = grade), and one orb template per
// element holding them: fire burns, storm slows in a splash, ice and life cast the hero's
// shared skills, the plain orbs scatter more shots.
struct FeverKind {
    const char* orb;
    // Both the stem of the template names and the key AddFeverCast compares. A name changed only
    // here still registers, but its casts fall through to the scatter branch.
    const char* cast;
    Color color;
    const char* description;  // the texts "<key>_LV1" .. "<key>_LV4" by grade
};
const FeverKind kFever[] = {{"FireOrb", "FeverFire", Color(1.f, 0.45f, 0.1f, 1), "ORB_FIRE"},
                            {"StormOrb", "FeverStorm", Color(1.f, 0.9f, 0.2f, 1), "ORB_ELECTRIC"},
                            {"IceOrb", "FeverIce", Color(0.45f, 0.85f, 1.f, 1), "ORB_ICE"},
                            {"LifeOrb", "FeverLife", Color(0.35f, 1.f, 0.5f, 1), "ORB_HEAL"},
                            {"PoisonOrb", "FeverPoison", Color(0.6f, 0.9f, 0.2f, 1), "ORB_POISON"},
                            {"PlainOrb", "FeverScatter", Color(0.9f, 0.85f, 1.f, 1), "ORB_PLAIN"}};

// Adds the one cast component that suits the kind and gives it the grade. A new branch has to
// assign `cast`, as the last line writes through it without a test.
void AddFeverCast(SceneObject& root, const std::string& kind, int grade) {
    MagicCast* cast = nullptr;
    if (kind == "FeverFire") {
        auto* fire = root.AddComponent<MagicCastFireSpecial>();
        fire->m_EffectParticle = Registry().Get("BurnParticle");
        cast = fire;
    } else if (kind == "FeverStorm") {
        auto* volt = root.AddComponent<MagicCastVoltSplash>();
        // The splash has its own child and collider, apart from the small one that makes the shot
        // hit. The child starts inactive, and the cast keeps a reference to it in m_Triggers.
        SceneObject& splash = root.CreateChild("Triggers");
        auto* t = splash.AddComponent<engine::CircleCollider>();
        t->SetRadius(1.2f);
        t->SetTrigger(true);
        splash.AddComponent<MagicCastTrigger>()->m_ParticleRoot = volt;
        splash.SetActive(false);
        volt->m_Triggers = &splash;
        volt->m_EffectParticle = Registry().Get("SlowParticle");
        cast = volt;
    } else if (kind == "FeverIce") {
        cast = root.AddComponent<MagicCastFreeze>();
    } else if (kind == "FeverLife") {
        cast = root.AddComponent<MagicCastHeal>();
    } else {
        // Takes whatever the branches above did not name, here "FeverPoison" and "FeverScatter".
        // The count follows the grade: 1 for grade 0, 4 for grade 3.
        auto* scatter = root.AddComponent<MagicCastScatter>();
        scatter->m_ProjectileCount = grade + 1;
        scatter->UseWeaponProjectile = true;
        cast = scatter;
    }
    cast->Level = grade;
}

void RegisterFeverCasts() {
    for (const FeverKind& k : kFever) {
        std::vector<std::string> names;
        for (int g = 0; g < 4; ++g) {
            std::string name = std::string(k.cast) + std::to_string(g);
            // Collected even when the name was registered before, so the orb below still gets its
            // four casts.
            names.push_back(name);
            const float grow = 1.f + 0.2f * float(g);
            const std::string kind = k.cast;
            const Color c = k.color;
            // Does not use Flying, which would add a plain MagicCast beside the element's own.
            // Grade 3 grows by 1 + 0.2 x 3 = 1.6, to a 0.8 wide star with radius about 0.35.
            RegisterOnce(name, [=](SceneObject& root) {
                Sprite(root, "star", glm::vec2(0.5f, 0.5f) * grow, c, 30);
                auto* col = root.AddComponent<engine::CircleCollider>();
                col->SetRadius(0.22f * grow);
                col->SetTrigger(true);
                root.AddComponent<engine::Rigidbody>();
                AddFeverCast(root, kind, g);
                auto* m = root.AddComponent<ProjectileMover>();
                m->speed = 14.f;
                m->m_DestroyTime = 3.f;
                m->hit = Registry().Get("HitSparks");
            });
        }
        const std::string description = k.description;
        // The list is copied into the builder, since `names` ends with this pass of the loop.
        RegisterOnce(k.orb, [names, description](SceneObject& root) {
            auto* orb = root.AddComponent<Orb>();
            orb->m_SpecialAttackKey = description;
            // Pushed from grade 0 to 3, so a cast's index in the orb equals its grade.
            for (const std::string& n : names) orb->m_Projectiles.emplace_back(Registry().Get(n));
        });
    }
}

}  // namespace

// The order keeps looked-up names ahead of their users: the boss lob needs the enemy splat, and
// the fever casts need the weapons' hit sparks and the burn and slow particles.
void EnsureCastTemplates() {
    RegisterWeaponShots();
    RegisterEnemyShots();
    RegisterBossCasts();
    RegisterFeverCasts();
}
