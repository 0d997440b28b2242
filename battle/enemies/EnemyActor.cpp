/*
 * Runs an enemy's life from start-up to removal: whom it hunts, how it patrols, how it takes and
 * deals damage, and what its death pays. Hits come in from physics callbacks, pass through
 * DamagedByProjectile and end in Damaged, which lets the base settle the health and then updates
 * bars, push and squash. Contact damage goes the other way, through a shared time window to
 * DamagedByCollision. Patrol runs on a lock: idling schedules one move, and the move releases the
 * lock. Dead pays the rewards once, and RemoveFromScene leaves the body lying for three seconds.
 */
#include "battle/enemies/EnemyActor.h"

#include <cmath>

#include "battle/actors/ActorManager.h"
#include "battle/actors/PlayerActor.h"
#include "battle/combat/ExEffect.h"
#include "battle/combat/MagicCast.h"
#include "battle/enemies/EnemyWorld.h"
#include "battle/stage/LootSpawner.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/TransformTweens.h"
#include "foundation/EventManager.h"
#include "foundation/ResourceManager.h"
#include "foundation/SoundManager.h"
#include "foundation/Utility.h"
#include "foundation/services/AnalyticsManager.h"
#include "foundation/views/ProgressBar.h"

using namespace engine;

namespace {
// The manager's hero comes first, the singleton is the fallback. Both can be missing, so callers
// test for null.
PlayerActor* Hero() {
    ActorManager* manager = ActorManager::Instance();
    PlayerActor* hero = manager ? manager->m_PlayerActor.Get() : nullptr;
    return hero ? hero : PlayerActor::Instance();
}
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}  // namespace

// ---------------------------------------------------------------------------------------------
// start-up

void EnemyActor::StartUp() {
    AIActor::StartUp();
    m_ActorType = Type::ENEMY;
    if (ActorManager* manager = ActorManager::Instance()) {
        m_OpponentsPool = manager->m_AllyPool;
        // An allies pool set before start-up is kept, whereas the opponents' pool is taken from
        // the manager whenever there is one.
        if (!m_AlliesPool) m_AlliesPool = manager->m_EnemyPool;
    }
    Lumbra::ProgressBar* bar = m_HealthBar.Get();
    if (bar) bar->Owner().SetActive(false);
    if (SceneObject* collider = m_AttackCollider.Get()) collider->SetActive(false);
    // The resting scale that every squash starts from and returns to. Code that resizes the model
    // later must store the new scale here too, or the next hit undoes it.
    if (SceneObject* model = m_Model.Get()) m_ModelLocalScale = model->GetTransform().LocalScale();
    m_AttackPlayerOnly = AttackOnlyPlayerRandomly();
    ActiveSelection(false);
    if (ResourceManager* resources = ResourceManager::Instance()) {
        m_Flash = resources->m_Flash;
        m_SmokePrefab = resources->m_Smoke;
    }
    if (bar) bar->SetSize(50, 13);
    else AnalyticsManager::Instance().CrashLog("HealthBar is null : " + Owner().Name());
    // Drawn once per enemy, so the checks of a crowd spread out.
    const float period = Random::Range(2.f, 4.f);
    // The first check comes after 10 s, then one every 2 to 4 s at the period drawn for this
    // enemy.
    InvokeRepeating("CheckActorInValidPosition", 10.f, period, [this] { CheckActorInValidPosition(); });
}

bool EnemyActor::AttackOnlyPlayerRandomly() {
    // A boss keeps the value it was given, and so does an enemy already set to hunt only the hero;
    // the rest flip an even coin.
    if (m_IsBoss || m_AttackPlayerOnly) return m_AttackPlayerOnly;
    return Utility::CheckProbability(0.5f);
}

void EnemyActor::ActiveSelection(bool value) {
    if (SceneObject* ring = m_Selection.Get()) ring->SetActive(value);
}

void EnemyActor::AssignBossHealthBar(Lumbra::ProgressBar* progressBar, bool showOwnHealthBar) {
    // Finds the bar itself if it is not set yet. StartUp switches the enemy's own bar off, so a
    // call made before it does not keep that bar showing.
    if (!m_HealthBar) m_HealthBar = Owner().GetComponentInChildren<Lumbra::ProgressBar>(true);
    m_BossHealthBar = progressBar;
    if (Lumbra::ProgressBar* own = m_HealthBar.Get()) own->Owner().SetActive(showOwnHealthBar);
    // Damaged reads this flag, so a bar hidden here is not brought back by the first hit.
    m_UseBossHealthBarOnly = !showOwnHealthBar;
}

void EnemyActor::CheckActorInValidPosition() {
    if (m_IsDead) return;
    const bool outside = !EnemyWorld::IsInBound(GetTransform().Position(), 1.f);
    // Either test is enough: a body at a local height of 0.9 is killed even inside the bounds.
    if (outside || GetTransform().LocalPosition().y > 0.85f) Kill();
}

// ---------------------------------------------------------------------------------------------
// per frame, targets and patrol

void EnemyActor::Tick() {
    // The body stays in the scene for a while after death, and this keeps it from thinking or
    // walking.
    if (m_IsDead) return;
    AIActor::Tick();
}

void EnemyActor::OnCreated() {
    AIActor::OnCreated();
    // The side lists' room on the spawn frame, not on a first search frames later.
    m_Opponents.reserve(kSideRoom);
    m_Allies.reserve(kSideRoom);
}

const std::vector<Actor*>& EnemyActor::GetOpponents() {
    // Each call fills the same member list again, so the returned reference should be used at once
    // and not kept past the next call.
    CollectActors(m_OpponentsPool.Get(), m_Opponents);
    return m_Opponents;
}

const std::vector<Actor*>& EnemyActor::GetAllies() {
    CollectActors(m_AlliesPool.Get(), m_Allies);
    return m_Allies;
}

void EnemyActor::FindTarget() {
    if (!m_AttackPlayerOnly) {
        Actor::FindTarget();
        return;
    }
    PlayerActor* hero = Hero();
    // Set even when the hero is dead or null: a dead hero stays the target but is not walked to.
    m_Target = hero;
    if (hero && !hero->IsDead()) AutoMove();
}

void EnemyActor::StateIdleAction() {
    Actor::StateIdleAction();
    // Idling may come here many times; the patrol lock turns the repeats away.
    TryAssignPatrolPosition();
}

// The same sum as in TryAssignPatrolPosition, but asking does not use up the first patrol.
float EnemyActor::GetPatrolNextMoveWaitTime() {
    float delay = m_IsFirstPatrol ? 0.f : m_PatrolNextMoveWaitTime;
    return delay + Random::Range(0.f, m_PatrolNextMoveWaitTimeRange);
}

void EnemyActor::TryAssignPatrolPosition() {
    if (!m_UsePatrolAttack || m_LockPatrol) return;
    float delay = m_IsFirstPatrol ? 0.f : m_PatrolNextMoveWaitTime;
    // Only the first wait skips the fixed part. With a wait of 2 and a range of 1, the first move
    // comes within 1 s and later ones after 2 to 3 s.
    m_IsFirstPatrol = false;
    delay += Random::Range(0.f, m_PatrolNextMoveWaitTimeRange);
    Invoke("SetPatrolPosition", delay, [this] { SetPatrolPosition(); });
    // Holds while the timer is pending, otherwise each idle step would schedule another move.
    m_LockPatrol = true;
}

void EnemyActor::SetPatrolPosition() {
    // Busy attacking: the lock stays until a special attack or an animation event clears it.
    if (m_State == State::PREPARE_ATTACK || m_State == State::ATTACK) return;
    NavAgent* agent = m_Agent.Get();
    // An enemy that can walk gets a new point. One whose agent has speed 0 can't patrol, so it
    // goes straight to preparing an attack.
    if (!agent || agent->speed() > 0.f) {
        m_PatrolPosition = FindNextPatrolPosition(GetTransform().Position());
        SetState(State::MOVING);
    } else {
        SetState(State::PREPARE_ATTACK);
    }
    m_LockPatrol = false;
}

void EnemyActor::StateMovingAction() {
    // The search step of the base; the walk is chosen here, once a frame (the AI base's own
    // chase would walk the enemy twice).
    Actor::StateMovingAction();
    if (m_IsDead) return;
    // A patrolling kind keeps to its patrol point even when it has a target; the others chase the
    // target and use the point only when there is none.
    if (!m_Target || m_UsePatrolAttack) MoveToPosition();
    else MoveToTarget();
}

// ---------------------------------------------------------------------------------------------
// forwarded so kinds can change them

void EnemyActor::PlayAttackAnimation() { AIActor::PlayAttackAnimation(); }
void EnemyActor::Move(const glm::vec3& direction) { AIActor::Move(direction); }
void EnemyActor::Stop() { AIActor::Stop(); }
void EnemyActor::Attack(Type attackerType) { AIActor::Attack(attackerType); }
void EnemyActor::AttackEnd() { AIActor::AttackEnd(); }

// ---------------------------------------------------------------------------------------------
// attack events

bool EnemyActor::OnAnimationEvent(const std::string& name, const std::string& argument) {
    // Both event names lead to the same method. Names handled here do not reach the base, and the
    // footstep names are taken without any effect.
    if (name == "AssignDamageIfNotAssigned" || name == "TryAssignDamage") AssignDamageIfNotAssigned();
    else if (name == "UnlockPatrolFlag") UnlockPatrolFlag();
    else if (name == "HideAttackArea") HideAttackArea();
    else if (name == "SFootR" || name == "SFootL") {
        // The big bodies' steps: the heavy walk has no sound of its own yet.
    } else return AIActor::OnAnimationEvent(name, argument);
    return true;
}

void EnemyActor::AttackStart() {
    AIActor::AttackStart();
    if (m_ShowAttackArea) ShowAttackArea();
}

void EnemyActor::ShowAttackArea() {
    SceneObject* marker = m_AttackRange.Get();
    if (!marker) return;
    SceneObject* made = Instantiate(*marker);
    if (!made) return;
    SceneObject& copy = *made;
    // The world position, rotation and scale are copied over, so the mark matches the marker
    // without hanging under the enemy and stays put when the enemy moves.
    copy.GetTransform().SetPosition(marker->GetTransform().Position());
    copy.GetTransform().SetRotation(marker->GetTransform().Rotation());
    copy.GetTransform().SetLocalScale(marker->GetTransform().LossyScale());
    copy.SetActive(true);
    if (SpriteRenderer* sprite = copy.GetComponentInChildren<SpriteRenderer>(true)) {
        Color c = sprite->color();
        c.a = 0;
        sprite->SetColor(c);
        // The tween holds a handle, not a pointer, so a sprite destroyed in mid-fade is skipped.
        Ref<SpriteRenderer> ref(sprite);
        auto alphaTo = [ref](float a) {
            return Tweens::To(
                       [ref] { return ref ? ref->color().a : 0.f; },
                       [ref](float v) {
                           if (SpriteRenderer* r = ref.Get()) {
                               Color k = r->color();
                               k.a = v;
                               r->SetColor(k);
                           }
                       },
                       a, 0.5f)
                .SetEase(Ease::InOutQuart);
        };
        Tweens::NewSequence().Append(alphaTo(1.f)).AppendInterval(0.1f).Append(alphaTo(0.f)).SetTarget(&copy);
    }
    // The fade takes 1.1 s (0.5 in, 0.1 held, 0.5 out), so the copy is already invisible when it
    // is removed.
    Destroy(&copy, 1.5f);
}

void EnemyActor::Hit() {
    AIActor::Hit();
    if (UseAttackCollider()) StartRoutine(AttackColliderPulse());
}

Routine EnemyActor::AttackColliderPulse() {
    if (SceneObject* c = m_AttackCollider.Get()) c->SetActive(true);
    co_await WaitSeconds{0.1f};
    // The collider is looked up again after the wait, because it may have been destroyed in the
    // meantime.
    if (SceneObject* c = m_AttackCollider.Get()) c->SetActive(false);
}

void EnemyActor::AssignDamageIfNotAssigned() {
    if (m_IsDamageAssigned) return;
    Animator* animator = m_Animator.Get();
    if (!animator) return;
    const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    const std::vector<AnimatorClipInfo> clips = animator->GetCurrentAnimatorClipInfo(0);
    if (clips.empty() || clips[0].length <= 0.f) {
        Log::Warning("Clip Info List is NULL");
        return;
    }
    // While another state plays, the flag stays down, so a later event can try again.
    if (!state.IsName("Attack")) return;
    m_IsDamageAssigned = true;
    m_Info.Damage = m_DamagePerSecond * (state.speed * state.speedMultiplier) / clips[0].length;
}

// ---------------------------------------------------------------------------------------------
// hits taken

void EnemyActor::OnContactBegin(const Collision& collision) {
    AIActor::OnContactBegin(collision);
    // Solid casts arrive here and trigger casts through OnOverlapBegin. Both end in
    // DamagedByProjectile, whose once-per-cast test covers the two routes together.
    if (collision.gameObject) DamagedByProjectile(*collision.gameObject);
}

void EnemyActor::OnOverlapBegin(Collider& other) {
    if (m_IsPaused) return;
    AIActor::OnOverlapBegin(other);
    DamagedByProjectile(other.Owner());
    AttackCharging(other);
}

void EnemyActor::DamagedByProjectile(SceneObject& object) {
    // Looked up once and shared by all enemies, since this runs on every contact.
    static const int allyAttack = Layers::NameToLayer("AllyAttack");
    static const int allyAttackNoCollision = Layers::NameToLayer("AllyAttackNoCollision");
    if (object.Layer() != allyAttack && object.Layer() != allyAttackNoCollision) return;
    MagicCast* cast = object.GetComponent<MagicCast>();
    if (!cast)
        if (MagicCastTrigger* trigger = object.GetComponent<MagicCastTrigger>()) cast = trigger->m_ParticleRoot.Get();
    if (!cast) return;
    // Once per cast: a piercing shot also meets the sensor ring some kinds wear round the body.
    if (!cast->Hurt.First(*this)) return;
    m_DamagedProjectile.Reset(&cast->Owner());
    // Runs before the damage and the head-shot roll, so the effect starts whichever way the hit
    // goes.
    if (cast->ExtraEffect) cast->ExtraEffect->Activate(this);
    // The head-shot chance is rolled once per enemy, by the first hero cast able to.
    if (cast->UseHeadShotAttack && !m_AttackedByPlayer && cast->CasterType == Type::PLAYER) {
        m_AttackedByPlayer = true;
        if (cast->IsHeadShotActivate()) {
            // Deals the whole maximum health at once. This overload passes a zero direction, so
            // the body isn't pushed, and the return skips the impact sound.
            Damaged(m_Info.MaxHealth, 1, 1, Type::PLAYER, false);
            return;
        }
    }
    if (!cast->m_HitAudio.empty())
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayEnemyImpact(cast->m_HitAudio, 5);
    glm::vec3 direction{0.f};
    if (!m_IsBoss) {
        // The way the cast flies, on the ground.
        const float yaw = cast->GetTransform().EulerAngles().y;
        // Yaw counts from +z, the cosine from +x, hence 90 minus yaw: yaw 0 gives (0, 0, 1) and
        // yaw 90 gives (1, 0, 0). A boss keeps the zero vector and is not pushed.
        direction = {std::cos((90.f - yaw) * kDegToRad), 0.f, std::sin((90.f - yaw) * kDegToRad)};
    }
    Damaged(cast->Damage, cast->CriticalProb, cast->CriticalDamageRate, cast->CasterType, direction, false);
}

void EnemyActor::Damaged(float damage, float criticalProb, float criticalDamageRate, Type attackerType, bool isMeleeAttack) {
    Damaged(damage, criticalProb, criticalDamageRate, attackerType, glm::vec3(0.f), isMeleeAttack);
}

void EnemyActor::Damaged(float damage, float criticalProb, float criticalDamageRate, Type attackerType,
                         const glm::vec3& attackDirection, bool isMeleeAttack) {
    Flash();
    Lumbra::ProgressBar* own = m_HealthBar.Get();
    // The base settles how much a hit really takes, so the loss is measured as the difference
    // before and after. The bar's value is used where there is one, the health field otherwise.
    const float before = own ? own->Value() : m_Info.Health;
    Actor::Damaged(damage, criticalProb, criticalDamageRate, attackerType, isMeleeAttack);
    const float after = own ? own->Value() : m_Info.Health;
    // The length is tested first because normalizing a zero vector gives no valid direction. The
    // push is 0.2 whatever the damage.
    if (!m_IsBoss && glm::dot(attackDirection, attackDirection) > 0.f) {
        // Moved from outside: the agent follows the transform.
        Transform& t = GetTransform();
        t.SetPosition(t.Position() + glm::normalize(attackDirection) * 0.2f);
    }
    KnockBack();
    // The enemy's own bar stays hidden until the first hit it survives.
    if (!m_IsDead && own && !own->Owner().ActiveSelf() && !m_UseBossHealthBarOnly) own->Owner().SetActive(true);
    // The boss bar loses what the enemy lost: a fall from 300 to 260 takes 40 off it, and it stops
    // at 0.
    if (Lumbra::ProgressBar* boss = m_BossHealthBar.Get()) boss->SetValue(std::max(0.f, boss->Value() - (before - after)));
}

void EnemyActor::Flash() { Flick(Color::White(), Color{1, 0, 0, 1}, 0.1f, 0.05f); }

void EnemyActor::KnockBack() {
    SceneObject* model = m_Model.Get();
    if (!model) return;
    // One punch at a time, from the stored scale, so quick hits never shrink or grow the body:
    // squashed along z and back once in 0.1 s. The tween holds only a handle to this enemy, so
    // a hit allocates nothing.
    m_Punch.Kill();
    model->GetTransform().SetLocalScale(m_ModelLocalScale);
    engine::Ref<EnemyActor> self(this);
    m_Punch = Tweens::FromTo([] { return 0.f; },
                             [self](float t) {
                                 if (EnemyActor* e = self.Get()) e->PunchModel(t);
                             },
                             0.f, 1.f, 0.1f)
                  .SetEase(Ease::Linear)
                  .SetTarget(model);
}

void EnemyActor::PunchModel(float t) {
    const glm::vec3 kPunch(0.f, 0.f, -0.5f);
    constexpr float kPi = 3.14159265358979f;
    if (SceneObject* model = m_Model.Get())
        model->GetTransform().SetLocalScale(m_ModelLocalScale + kPunch * (std::sin(t * kPi) * (1.f - t)));
}

// ---------------------------------------------------------------------------------------------
// contact damage dealt

void EnemyActor::AttackCharging(Collider& other) {
    // The callback tests this handle, so a collider that is gone by then does no damage.
    Ref<Collider> ref(&other);
    // One window for the whole scene: at most one contact check per 0.5 s, whatever it touched.
    Utility::CheckTimeExecuter("Charging", 0.5f, [this, ref] {
        Collider* c = ref.Get();
        if (c && m_AttackByCollision && CollideWithOpponent(*c)) DamagedByCollision(*c);
    });
}

// The same contact check under the caller's own key: enemies using different keys do not use up
// each other's half second, while those sharing a key do.
void EnemyActor::ChargeThrottled(const std::string& key, Collider& other) {
    Ref<Collider> ref(&other);
    Utility::CheckTimeExecuter(key, 0.5f, [this, ref] {
        Collider* c = ref.Get();
        if (c && m_AttackByCollision && CollideWithOpponent(*c)) DamagedByCollision(*c);
    });
}

void EnemyActor::DamagedByCollision(Collider& target) {
    Actor* actor = target.Owner().GetComponent<Actor>();
    if (!actor) return;
    // Raised before the blow, so ForceAttack already finds the hero's flag set.
    if (auto* hero = dynamic_cast<PlayerActor*>(actor)) hero->m_Damagable = true;
    ForceAttack(actor, Type::ENEMY, m_CollisionDamageGain, false);
}

// ---------------------------------------------------------------------------------------------
// death, rewards and drops

int EnemyActor::KillGold(float maxHealth, float additionalGoldRatio) {
    // The division drops its remainder before doubling: a maximum health of 100 gives 7 * 2 = 14,
    // and anything below 13 gives 0. The bonus is rounded up, so a ratio of 0.1 makes 15.4 into
    // 16.
    const int base = int(maxHealth) / 13 * 2;
    return int(std::ceil((1.f + additionalGoldRatio) * float(base)));
}

void EnemyActor::Dead(Type attackerType) {
    if (m_IsDead) return;  // one death, one reward
    // Must come before the grey tint below, which it would otherwise wipe off.
    RestoreOriginalColor();
    Actor::Dead(attackerType);  // the dead flag is up before anyone hears of the kill
    PlayerActor* hero = Hero();
    // Paid for every enemy death, whoever dealt it: a hero with a maximum health of 500 asks for
    // 10 back.
    if (hero && hero->GetSpecialInfo().UseVampire) hero->Recover(0.02f * hero->GetInfo().MaxHealth);
    for (auto& ref : m_Renderers)
        if (Renderer* r = ref.Get()) r->GetMaterial().SetColor(TintColorId(), Color{0.4f, 0.4f, 0.4f, 1.f});
    const int gold = KillGold(m_Info.MaxHealth, hero ? hero->GetSpecialInfo().AdditionalGoldRatio : 0.f);
    EventManager& bus = EventManager::Instance();
    // Any attacker type other than PLAYER is reported as a minion's kill, with the same gold.
    bus.Broadcast(attackerType == Type::PLAYER ? "KILL_ENEMY_PLAYER" : "KILL_ENEMY_MINION", gold);
    bus.Broadcast("KILL_ENEMY_COUNT", 1);
    // Summoned enemies have this off: their death still sends both events but leaves nothing on
    // the ground.
    if (IsDropItem) {
        if (m_IsBoss) SpawnBossItems(gold);
        else SpawnItems(gold);
    }
}

void EnemyActor::SpawnBossItems(int gold) {
    PlayerActor* hero = Hero();
    const float heroMax = hero ? hero->GetInfo().MaxHealth : 0.f;
    SceneObject& at = Owner();
    // For a hero with a maximum health of 1000 the hearts get 700; with no hero they get 0.
    if (HeartSpawner* hearts = HeartSpawner::Instance()) hearts->Spawn(at, 3, int(0.7f * heroMax));
    const int coins = Random::Range(8, 12);
    // The number of coins is drawn apart from the gold, so more coins do not mean a higher sum.
    if (CoinSpawner* spawner = CoinSpawner::Instance()) spawner->Spawn(at, coins, gold);
    ItemSpawner* items = ItemSpawner::Instance();
    if (items && items->IsSpawnable() && Utility::CheckProbability(0.05f)) items->Spawn(at, 1, 0);
}

void EnemyActor::SpawnItems(int gold) {
    PlayerActor* hero = Hero();
    const float heroMax = hero ? hero->GetInfo().MaxHealth : 0.f;
    SceneObject& at = Owner();
    // Hearts are rare here, 1 death in 200 on average, while coins come every time there is a
    // spawner.
    if (Utility::CheckProbability(0.005f)) {
        const int hearts = Random::Range(1, 3);
        if (HeartSpawner* spawner = HeartSpawner::Instance()) spawner->Spawn(at, hearts, int(0.33f * heroMax));
    }
    const int coins = Random::Range(2, 4);
    if (CoinSpawner* spawner = CoinSpawner::Instance()) spawner->Spawn(at, coins, gold);
    ItemSpawner* items = ItemSpawner::Instance();
    // The chance is rolled only while the spawner allows an item.
    if (items && items->IsSpawnable() && Utility::CheckProbability(0.01f)) items->Spawn(at, 1, 0);
}

void EnemyActor::RemoveFromScene() {
    Destroy(&Owner(), 3.f);
    Ref<EnemyActor> self(this);
    // The smoke comes 0.1 s before the body goes, which hides its vanishing. The puff is an object
    // of its own and outlasts the enemy, so it gets its own 2 s limit.
    m_KillSmokeSequence = Tweens::NewSequence().AppendInterval(2.9f).AppendCallback([self] {
        EnemyActor* e = self.Get();
        if (!e) return;
        SceneObject* smoke = e->m_SmokePrefab.Get();
        SceneObject* puff = smoke ? Instantiate(*smoke) : nullptr;
        if (!puff) return;
        puff->GetTransform().SetPosition(e->GetTransform().Position() + glm::vec3(0, 0.5f, 0));
        puff->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        puff->SetActive(true);
        Destroy(puff, 2.f);
    });
}

void EnemyActor::OnRemoved() {
    AIActor::OnRemoved();
    // An enemy can be removed before its smoke is due or in mid-squash. Both tweens would
    // otherwise run on with an empty handle.
    if (m_KillSmokeSequence.IsActive()) m_KillSmokeSequence.Kill();
    m_Punch.Kill();
}
