/*
 * Runs the damage timers of hazards and beams, the arming of ground hazards and the per-frame
 * shape of a beam. An overlap begins a repeating damage sequence on the ally and files it in the
 * zone's list under the id of the fighter's object; the end of the overlap looks up that id and
 * stops the sequence. Removal of the zone stops what is still listed. The beam object does no
 * damage here: it casts a ray each frame, stretches its line and hit box to the wall found, and
 * leaves the damage to the overlaps.
 */
#include "battle/combat/GroundAttacks.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectQueries.h"
#include "engine/fx/Material.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/TextFormat.h"
#include "foundation/LuDebugLog.h"
#include "foundation/SoundManager.h"
#include "foundation/services/AnalyticsManager.h"

namespace {

// An empty key means no sound, and a scene without a sound manager stays silent.
void PlayClip(const std::string& key) {
    if (key.empty()) return;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemyImpact(engine::AudioClips::Get(key));
}

// The fighter a collider belongs to (a hitbox may sit on a child of it).
Actor* ActorOf(engine::SceneObject& o) {
    // Looks at the object and one level up, no further: an `Actor` two levels above the collider
    // is not found, and the zone then ignores that collider on entry.
    if (Actor* a = o.GetComponent<Actor>()) return a;
    return o.Parent() ? o.Parent()->GetComponent<Actor>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// AllyDamageZone

bool AllyDamageZone::IsAlly(const engine::SceneObject& o) {
    static const int ally = engine::Layers::NameToLayer("Ally");
    return o.Layer() == ally;
}

// The timer is filed under the fighter's object and not under the collider, so a second collider
// of the same fighter finds the entry and starts no second timer.
void AllyDamageZone::Enter(engine::Collider& other) {
    engine::SceneObject& o = other.Owner();
    if (!IsAlly(o)) return;
    Actor* actor = ActorOf(o);
    if (!actor) return;
    // Set even when the timer already exists, so it names the ally that entered last; `StopAll`
    // reaches an `Actor` through it.
    m_Target = &actor->Owner();
    int64_t id = engine::InstanceId(actor->Owner());
    if (FindTimer(id) != m_SeqMap.end()) return;
    engine::Sequence seq = engine::Tweens::NewSequence();
    actor->ActivateContinuousDamage(seq, kInterval, m_Damage, Actor::Type::ENEMY);
    m_SeqMap.emplace_back(id, seq);
}

std::vector<std::pair<int64_t, engine::Sequence>>::iterator AllyDamageZone::FindTimer(int64_t id) {
    return std::find_if(m_SeqMap.begin(), m_SeqMap.end(), [id](const auto& timer) { return timer.first == id; });
}

// Mirrors `Enter`: the same layer test and the same id. Without an `Actor` the collider's own
// object gives the id, which may match no timer.
void AllyDamageZone::Exit(engine::Collider& other, const char* who) {
    engine::SceneObject& o = other.Owner();
    if (!IsAlly(o)) return;
    Actor* actor = ActorOf(o);
    int64_t id = engine::InstanceId(actor ? actor->Owner() : o);
    auto it = FindTimer(id);
    // An exit without a timer is logged and reported, and the list stays untouched.
    if (it == m_SeqMap.end()) {
        std::string line = engine::Format("{0} - {1}에 대한 trigger가 등록 되지 않음.", who, other.Name());
        LuDebugLog::LogWarning(line);
        AnalyticsManager::Instance().CrashLog(line);
        return;
    }
    // The fighter stops its own damage where it can be reached; otherwise the sequence is killed
    // directly. Either way the entry goes, so the ally can start a new timer when it steps in
    // again.
    if (actor) actor->InactivateContinuousDamage(it->second);
    else it->second.Kill();
    m_SeqMap.erase(it);
}

// With `needsActor` false the listed timers are killed whatever became of the last target, so none
// of them outlives a ground hazard.
void AllyDamageZone::StopAll(bool needsActor) {
    if (engine::SceneObject* t = m_Target.Get()) {
        Actor* a = ActorOf(*t);
        if (a) a->InactivateContinuousDamage(engine::Sequence{});
        else if (needsActor) return;
    } else if (needsActor) {
        return;
    }
    for (auto& [id, seq] : m_SeqMap) seq.Kill();
    m_SeqMap.clear();
}

// ---------------------------------------------------------------------------------------------
// AttackMagicGround

void AttackMagicGround::StartUp() {
    // The trigger goes off before the wait begins, so nobody is hurt during the warning. Removal
    // counts from here and not from the arming: with the defaults of 6 s and 1 s the hazard is
    // armed for about 5 s.
    PlayClip(m_AppearSound);
    if (engine::Collider* t = m_Trigger.Get()) t->SetEnabled(false);
    if (engine::SceneObject* o = m_ArmingLook.Get()) o->SetActive(true);
    if (engine::SceneObject* o = m_ArmedLook.Get()) o->SetActive(false);
    ActivateDelayedTrigger(m_TriggerActivationDelay);
    engine::Destroy(&Owner(), m_RemoveDelay);
}

void AttackMagicGround::ActivateDelayedTrigger(float seconds) { StartRoutine(Arm(seconds)); }

// Each part is fetched again after the wait, because it may have been destroyed meanwhile; a part
// that is gone is skipped.
engine::Routine AttackMagicGround::Arm(float seconds) {
    co_await engine::WaitSeconds{seconds};
    PlayClip(m_ActiveSound);
    if (engine::Collider* t = m_Trigger.Get()) t->SetEnabled(true);
    if (engine::SceneObject* o = m_ArmingLook.Get()) o->SetActive(false);
    if (engine::SceneObject* o = m_ArmedLook.Get()) o->SetActive(true);
}

// ---------------------------------------------------------------------------------------------
// AttackMagicLaser, AttackMeteosGround

void AttackMagicLaser::StartUp() { PlayClip(m_AppearSound); }

void AttackMeteosGround::StartUp() { engine::Destroy(&Owner(), m_RemoveDelay); }

// ---------------------------------------------------------------------------------------------
// Vyr_Laser

void Vyr_Laser::StartUp() {
    // `Effects` takes the particles under the laser and `Hit` those under the end effect. An end
    // effect that is a child of the laser has its particles in both lists. The line gets two
    // points: 0 is the muzzle, 1 the far end.
    Laser = GetComponent<engine::LineRenderer>();
    for (auto* p : Owner().GetComponentsInChildren<engine::ParticleSystem>(true)) Effects.emplace_back(p);
    if (engine::SceneObject* h = HitEffect.Get())
        for (auto* p : h->GetComponentsInChildren<engine::ParticleSystem>(true)) Hit.emplace_back(p);
    if (engine::LineRenderer* l = Laser.Get()) l->SetPositionCount(2);
}

void Vyr_Laser::Tick() {
    engine::LineRenderer* line = Laser.Get();
    if (line) {
        static const int mainTex = engine::Material::PropertyToID("_MainTex");
        static const int noise = engine::Material::PropertyToID("_Noise");
        engine::Material& m = line->GetMaterial();
        // Uses the lengths worked out in the last frame, since `Length` is written further down;
        // the first frame uses its initial ones. Only x and z follow the beam, y and w keep their
        // values.
        m.SetTextureScale(mainTex, {Length.x, Length.y});
        m.SetTextureScale(noise, {Length.z, Length.w});
    }
    // After `DisablePrepare` the beam is frozen: no ray, no new end point, and no switching the
    // line back on below.
    if (!line || UpdateSaver) return;
    const engine::Transform& t = GetTransform();
    glm::vec3 from = t.Position();
    glm::vec3 forward = t.Forward();
    line->SetPosition(0, from);
    // Only walls stop the beam; fighters and other obstacles do not shorten it.
    static const engine::LayerMask wall = engine::Layers::GetMask({"Wall"});
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(from, forward, hit, MaxLength, wall)) {
        line->SetPosition(1, hit.point);
        if (engine::SceneObject* h = HitEffect.Get()) {
            h->GetTransform().SetPosition(hit.point + hit.normal * HitOffset);
            h->GetTransform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        }
        for (auto& ref : Effects)
            if (engine::ParticleSystem* p = ref.Get(); p && !p->IsPlaying()) p->Play();
        // The tiling grows with the beam so the texture is not stretched: at `MainTextureLength` 1
        // a wall 8 units away gives 8 repeats.
        float d = glm::distance(from, hit.point);
        Length.x = MainTextureLength * d;
        Length.z = NoiseTextureLength * d;
        // Set every frame; an unchanged box keeps its pairs (no hit again).
        if (engine::BoxCollider* box = m_Collider.Get()) {
            // A box is centred on its middle, so it is pushed forward by half its length: for d =
            // 8 it is 8 long around z = 4 and covers 0 to 8 in front of the laser.
            box->SetSize({0.3f, 0.3f, d});
            box->SetCenter({0.f, 0.f, d / 2.f});
        }
    } else {
        // No wall in reach: the beam ends in the air at full length, and the particles of the end
        // effect stop because nothing is struck.
        glm::vec3 end = from + forward * MaxLength;
        line->SetPosition(1, end);
        if (engine::SceneObject* h = HitEffect.Get()) h->GetTransform().SetPosition(end);
        for (auto& ref : Hit)
            if (engine::ParticleSystem* p = ref.Get(); p && p->IsPlaying()) p->Stop();
        float d = glm::distance(from, end);
        Length.x = MainTextureLength * d;
        Length.z = NoiseTextureLength * d;
    }
    // The line is first shown after both its ends were set, so it never appears with stale points.
    // `LaserSaver` limits this to one time.
    if (!line->Enabled() && !LaserSaver) {
        LaserSaver = true;
        line->SetEnabled(true);
    }
}

// Ends the beam's look ahead of its removal. `UpdateSaver` has to be set as well, or the next
// `Tick` could restart the particles.
void Vyr_Laser::DisablePrepare() {
    if (engine::LineRenderer* l = Laser.Get()) l->SetEnabled(false);
    UpdateSaver = true;
    for (auto& ref : Effects)
        if (engine::ParticleSystem* p = ref.Get(); p && p->IsPlaying()) p->Stop();
}
