// Each enemy kind's own component and the parts its behaviour needs on its template.
#include <functional>
#include <map>
#include <string>

#include "battle/actors/ActorAddOns.h"
#include "battle/enemies/EnemyBatActor.h"
#include "battle/enemies/EnemyDNKnightActor.h"
#include "battle/enemies/EnemyDaggerActor.h"
#include "battle/enemies/EnemyGhostActor.h"
#include "battle/enemies/EnemyGoblinActor.h"
#include "battle/enemies/EnemyGuardActor.h"
#include "battle/enemies/EnemyPlainKinds.h"
#include "battle/enemies/EnemyTemplate.h"
#include "battle/enemies/EnemyWolfActor.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/Material.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace EnemyTemplate {

namespace {

// Wraps AddComponent for one kind in a plain function, so that differently typed kinds fit the
// same pointer type in the table below.
template <class Kind>
EnemyActor* Add(SceneObject& root) {
    return root.AddComponent<Kind>();
}

// Maps a kind's name to the function that adds its component. Some names share a class, such as
// EnemyGhost and EnemyGhostChild; DressKind tells those apart by name. The table is built once, at
// the first call.
const std::map<std::string, EnemyActor* (*)(SceneObject&)>& Kinds() {
    static const std::map<std::string, EnemyActor* (*)(SceneObject&)> kinds = {
        {"EnemyArcher", &Add<EnemyArcherActor>},
        {"EnemyBat", &Add<EnemyBatActor>},
        {"EnemyBatChild", &Add<EnemyBatActor>},
        {"EnemyClub", &Add<EnemyClubActor>},
        {"EnemyDagger", &Add<EnemyDaggerActor>},
        {"EnemyDNCatapult", &Add<EnemyDNCatapultActor>},
        {"EnemyDNCrossbow", &Add<EnemyDNCrossbowActor>},
        {"EnemyDNKnight", &Add<EnemyDNKnightActor>},
        {"EnemyDNKnightBoss", &Add<EnemyDNKnightActor>},
        {"EnemyDNSorcerer", &Add<EnemyDNSorcererActor>},
        {"EnemyEvilMushroom", &Add<EnemyEvilMushroomActor>},
        {"EnemyGhost", &Add<EnemyGhostActor>},
        {"EnemyGhostChild", &Add<EnemyGhostActor>},
        {"EnemyGoblin", &Add<EnemyGoblinActor>},
        {"EnemyGuard", &Add<EnemyGuardActor>},
        {"EnemyNymph", &Add<EnemyNymphActor>},
        {"EnemyShade", &Add<EnemyShadeActor>},
        {"EnemyTarget", &Add<EnemyTargetActor>},
        {"EnemyWolf", &Add<EnemyWolfActor>},
    };
    return kinds;
}

// Makes a new material at each call, so a change to one marker's material does not reach
// another's.
std::shared_ptr<Material> SeeThrough(float alpha) {
    auto see = std::make_shared<Material>();
    see->SetColor(Color(1.f, 1.f, 1.f, alpha));
    return see;
}

// A trigger box on "EnemyAttackArea" that hurts the allies entering it with the owner's blow.
SceneObject& HitVolume(SceneObject& root, const char* name, glm::vec3 localPosition, glm::vec2 size) {
    SceneObject& volume = root.CreateChild(name);
    volume.SetLayer(Layers::NameToLayer("EnemyAttackArea"));
    volume.GetTransform().SetLocalPosition(localPosition);
    auto* box = volume.AddComponent<BoxCollider>();
    // size lies on the ground: its y becomes the depth along z, and the height is fixed at 1. A
    // size of {1.2, 2.6} makes a box of 1.2 by 1 by 2.6.
    box->SetSize({size.x, 1.f, size.y});
    box->SetTrigger(true);
    volume.AddComponent<AttackAreaEvent>();
    // Starts switched off, so it hurts nobody until something activates it for a blow.
    volume.SetActive(false);
    return volume;
}

// Registers the aim marker at the first call and returns the registered one after that, so the
// name is not registered twice.
SceneObject* ArcherAimTemplate() {
    TemplateRegistry& registry = TemplateRegistry::Instance();
    if (registry.Has("ArcherAim")) return registry.Get("ArcherAim");
    return &registry.Register("ArcherAim", [](SceneObject& root) {
        auto* ring = root.AddComponent<SpriteRenderer>();
        ring->m_Sprite = "ring";
        ring->m_Size = {1.3f, 1.3f};
        ring->m_RingWidth = 0.12f;
        ring->m_Color = Color(1.f, 0.2f, 0.15f, 1.f);
        ring->m_Label = "+";
        ring->m_LabelColor = Color(1.f, 0.2f, 0.15f, 1.f);
        ring->m_LabelSize = 0.6f;
        ring->SetSharedMaterial(SeeThrough(0.7f));
        ring->SetSortingOrder(6);
    });
}

// Adds the rigid body that the ghost's Tick pushes and the trigger ring whose overlaps turn it at
// walls. Without the body, Tick returns early and the ghost stays where it is.
void DressGhost(SceneObject& root, EnemyGhostActor& ghost, float radius) {
    // Pushed by its own force and stopped by walls; the drag holds it to a drifting pace.
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(32.f);
    body->SetDrag(10.f);
    ghost.m_RigidBody.Reset(body);
    // A ring just outside the body meets walls (to turn) and allies (to hurt) before the body.
    SceneObject& sensor = root.CreateChild("WallSensor");
    sensor.SetLayer(root.Layer());
    sensor.SetTag("Enemy");
    auto* ring = sensor.AddComponent<CircleCollider>();
    // A body radius of 0.5 gives a ring of 0.65.
    ring->SetRadius(radius + 0.15f);
    ring->SetTrigger(true);
}

// Builds the three parts of the breath: the volume that hurts, the flame that shows it and the
// marker on the ground. All three start off, and the wolf keeps a reference to each. Their reaches
// are separate numbers that agree with each other, so change them together.
void DressWolf(SceneObject& root, EnemyWolfActor& wolf) {
    // Centred 1.7 ahead and 2.6 long, the box covers 0.4 to 3.0 units in front of the wolf.
    wolf.m_Collider.Reset(&HitVolume(root, "Breath", {0.f, EnemyWolfActor::kBreathRest, 1.7f}, {1.2f, 2.6f}));
    SceneObject& plume = root.CreateChild("BreathParticle");
    plume.GetTransform().SetLocalPosition({0.f, 0.3f, 0.45f});
    auto* fire = plume.AddComponent<ParticleSystem>();
    fire->m_PlayOnAwake = false;
    fire->m_Loop = true;
    fire->m_Duration = 0.5f;
    fire->m_RateOverTime = 45.f;
    fire->m_StartLifetime = 0.45f;
    // At 6 units a second for 0.45 s a particle flies about 2.7 units, so from 0.45 ahead it fades
    // out near the far end of the box.
    fire->m_StartSpeed = 6.f;
    fire->m_StartSize = 0.35f;
    fire->m_EndSize = 0.9f;
    fire->m_ShapeAngle = 15.f;
    fire->m_StartColor = Color(1.f, 0.55f, 0.1f, 0.9f);
    fire->SetSortingOrder(30);
    wolf.m_BreathParticle.Reset(fire);
    // The ground marker of the breath's reach, copied while the wolf gets ready.
    SceneObject& range = root.CreateChild("AttackRange");
    SceneObject& shape = range.CreateChild("Sprite");
    auto* strip = shape.AddComponent<SpriteRenderer>();
    strip->m_Sprite = "box";
    strip->m_Size = {1.2f, 3.f};
    // Shifted by half its length, the strip runs from the wolf to 3 units ahead instead of being
    // centred on it.
    strip->m_Offset = {0.f, 1.5f};
    strip->m_Color = Color(1.f, 0.45f, 0.1f, 1.f);
    strip->SetSharedMaterial(SeeThrough(0.45f));
    strip->SetSortingOrder(5);
    range.SetActive(false);
    wolf.m_AttackRange.Reset(&range);
}

void DressDagger(SceneObject& root, EnemyDaggerActor& dagger) {
    SceneObject& path = root.CreateChild("Trajectory");
    auto* line = path.AddComponent<LineRenderer>();
    // The preview writes world positions; read as local ones, they would be moved and turned along
    // with the thrower.
    line->m_UseWorldSpace = true;
    line->SetWidth(0.09f, 0.05f);
    line->m_StartColor = Color(1.f, 0.35f, 0.3f, 0.85f);
    line->m_EndColor = Color(1.f, 0.8f, 0.3f, 0.6f);
    line->SetSortingOrder(7);
    line->SetEnabled(false);
    dagger.m_TrajRenderer.Reset(line);
    // Two bounces show up to three stretches: one to the first hit and one after each bounce.
    dagger.m_BounceCount = 2;
}

}  // namespace

// These names must match the ones DressKind looks up in the registry for the parents.
bool IsChildKind(const std::string& kind) { return kind == "EnemyBatChild" || kind == "EnemyGhostChild"; }

// Returns null for a name the table does not hold, so the caller must check before passing the
// result to DressKind.
EnemyActor* AddKind(SceneObject& root, const std::string& kind) {
    auto it = Kinds().find(kind);
    return it == Kinds().end() ? nullptr : it->second(root);
}

// Fills in the parts and numbers a kind needs, once AddKind has given it a component. The first
// cast that succeeds decides the branch, so a class derived from another one listed here would
// have to be tested before its base. Kinds without a branch, such as the guard and the goblin, get
// nothing extra here.
void DressKind(SceneObject& root, EnemyActor& enemy, const std::string& kind) {
    TemplateRegistry& registry = TemplateRegistry::Instance();
    // Sizes the parts placed around the body; a root without a circle collider counts as 0.5.
    const float radius = [&] {
        auto* body = root.GetComponent<CircleCollider>();
        return body ? body->ShapeRadius() : 0.5f;
    }();
    if (auto* archer = dynamic_cast<EnemyArcherActor*>(&enemy)) {
        archer->m_AttackAreaPrefab.Reset(ArcherAimTemplate());
    } else if (auto* bat = dynamic_cast<EnemyBatActor*>(&enemy)) {
        if (kind == "EnemyBat") {
            bat->m_IsParent = true;
            bat->m_ChildrenCount = 3;
            // The child's template has to be registered before the parent is dressed, otherwise
            // m_ChildBat stays empty.
            if (registry.Has("EnemyBatChild")) bat->m_ChildBat.Reset(registry.Get("EnemyBatChild"));
        }
    } else if (auto* club = dynamic_cast<EnemyClubActor*>(&enemy)) {
        // With a radius of 0.5 the box is centred 0.95 ahead and covers 0.45 to 1.45, so it begins
        // just inside the body's edge and leaves no gap in front.
        club->m_Collider.Reset(&HitVolume(root, "Club", {0.f, 0.f, radius + 0.45f}, {1.1f, 1.f}));
    } else if (auto* catapult = dynamic_cast<EnemyDNCatapultActor*>(&enemy)) {
        catapult->attackDelay = 0.6f;
    } else if (auto* knight = dynamic_cast<EnemyDNKnightActor*>(&enemy)) {
        auto* run = root.AddComponent<AudioSource>();
        run->SetClip(AudioClips::Get("enemy_run"));
        run->SetLoop(true);
        // The clip loops, so it must not start by itself: a knight stays silent until its source
        // is played.
        run->SetPlayOnAwake(false);
        knight->m_RunAudioSource.Reset(run);
        if (kind == "EnemyDNKnightBoss") knight->m_IsBoss = true;
    } else if (auto* dagger = dynamic_cast<EnemyDaggerActor*>(&enemy)) {
        DressDagger(root, *dagger);
    } else if (auto* ghost = dynamic_cast<EnemyGhostActor*>(&enemy)) {
        DressGhost(root, *ghost, radius);
        // Only the parent kind gets these values. A child keeps m_IsParent false, so it dies
        // without splitting again. With 2 children each gets half of the parent's damage and
        // health.
        if (kind == "EnemyGhost") {
            ghost->m_IsParent = true;
            ghost->m_ChildrenCount = 2;
            // If the child is not registered yet, m_Child stays empty and SpawnChild returns null,
            // so the parent dies without children.
            if (registry.Has("EnemyGhostChild")) ghost->m_Child.Reset(registry.Get("EnemyGhostChild"));
        }
    } else if (auto* nymph = dynamic_cast<EnemyNymphActor*>(&enemy)) {
        nymph->m_UsePatrolAttack = true;
        nymph->m_PatrolNextMoveWaitTime = 1.2f;
        nymph->m_PatrolNextMoveWaitTimeRange = 1.f;
    } else if (auto* wolf = dynamic_cast<EnemyWolfActor*>(&enemy)) {
        DressWolf(root, *wolf);
    } else if (dynamic_cast<EnemyTargetActor*>(&enemy)) {
        // A dummy hurts nobody, not even by contact.
        enemy.m_AttackByCollision = false;
    }
}

}  // namespace EnemyTemplate
