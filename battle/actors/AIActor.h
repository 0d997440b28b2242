#pragma once
// The computer-driven fighters' base (minions, enemies, bosses): walking on the navigation mesh
// through an agent that only steers (path requests limited in rate, chasing, patrol points
// drawn away from obstacles, a blocked-walker check), flying units that go straight without an
// agent, one special attack per fighter, attack and cast sounds by key, and the reaction to
// walls, obstacles and the next-stage door while a special attack runs.
#include <functional>
#include <memory>
#include <string>

#include "battle/actors/AISpecialAttack.h"
#include "battle/actors/Actor.h"
#include "battle/actors/SpecialAttackFactory.h"

class AIActor : public Actor {
public:
    // The special attack is the fighter's own clone, made at start: a copy starts without one.
    struct OwnSpecialAttack {
        std::unique_ptr<AISpecialAttack> p;
        OwnSpecialAttack() = default;
        OwnSpecialAttack(const OwnSpecialAttack&) {}
        OwnSpecialAttack& operator=(const OwnSpecialAttack&) { return *this; }
    };

    // Patrol paths longer than this are drawn again.
    static constexpr float kPatrolMaxRemaining = 8.f;

    using Actor::Move;
    using Actor::Attack;

    // ---- engine hooks ----
    void OnCreated() override;
    void StartUp() override;
    void Tick() override;
    void OnRemoved() override;
    void OnContactBegin(const engine::Collision& collision) override;
    void OnContactEnd(const engine::Collision& collision) override;
    void OnOverlapBegin(engine::Collider& other) override;
    void OnOverlapEnd(engine::Collider& other) override;
    bool OnAnimationEvent(const std::string& name, const std::string& argument) override;

    // ---- special attack ----
    virtual void TrySpeicalAttack();
    virtual bool IsSpeicalAttackAvailable();
    AISpecialAttack* SpecialAttack() const { return m_AISpecialAttack.p.get(); }
    void StopSpecialAttack();

    // ---- walking ----
    virtual void MoveToPosition();
    virtual void MoveToTarget() { MoveToTarget(true); }
    virtual void MoveToTarget(bool toAttack);
    virtual void MoveToPositionForFying(const glm::vec3& destination, bool toAttack);
    void UpdatePath(const glm::vec3& destination);
    bool IsBlocked();
    glm::vec3 FindNextPatrolPosition(const glm::vec3& current);
    void EnableAgent(bool value);
    bool CollideWithOpponent(const engine::Collider& other) const;
    bool CollideWithObstacle(const engine::Collider& other) const;
    int PathRequests() const { return m_PathRequests; }

    // ---- overrides of Actor ----
    void StateMovingAction() override;
    void StateAttackAction() override;
    void PlayAttackAnimation() override;
    void FocusTarget(Actor* target) override;
    void Move(const glm::vec3& direction, bool toAttack) override;
    void AutoMove() override;
    void Attack(Type attackerType) override;
    void Cast() override;
    void SpecialAttackStart() override;
    void SpecialAttackFinish() override;
    void HitStart();

    template <class V>
    void Fields(V& v) {
        Actor::Fields(v);
        v("m_SmokePrefab", m_SmokePrefab);
        v("m_IsFlyingUnit", m_IsFlyingUnit);
        v("m_SAType", m_SAType);
        v("m_UpdatePathRate", m_UpdatePathRate);
        v("m_AttackSoundId", m_AttackSoundId);
        v("m_CastSoundId", m_CastSoundId);
        v("m_DamagePerSecond", m_DamagePerSecond);
        v("m_BlockCheckInterval", m_BlockCheckInterval);
    }

    engine::Ref<engine::SceneObject> m_SmokePrefab;
    bool m_IsFlyingUnit = false;
    SpecialAttackFactory::Type m_SAType = SpecialAttackFactory::Type::NONE;
    OwnSpecialAttack m_AISpecialAttack;
    float m_UpdatePathRate = 0.2f;
    float m_UpdatePrevTime = 0;
    bool m_InCollider = false;
    float m_OriginalAgentSpeed = 0;
    glm::vec3 m_PrevDestination{-9999.f, -9999.f, 0.f};
    std::string m_AttackSoundId, m_CastSoundId;
    float m_DamagePerSecond = 0;
    glm::vec3 m_PatrolPosition{0.f};
    bool m_LockPatrol = false;
    float m_BlockCheckPrevTime = 0;
    float m_BlockCheckInterval = 0.3f;
    bool m_nowBlocked = false;
    glm::vec3 m_PrevPosition{0.f};
    std::function<void()> m_MoveToPostionFinishCallback;

private:
    // A path request waits one frame for the agent before it counts (and, on patrol, re-picks
    // points until the path is short). Stepped from Tick, so no routine is made per request.
    void StepPathRequest();
    bool m_PathPending = false;
    bool m_PathFirstStep = false;
    glm::vec3 m_PathDestination{0.f};
    uint64_t m_PathFrame = 0;
    void PlaySoundId(const std::string& id);
    static bool IsObstacleLayer(int layer);
    int m_PathRequests = 0;
};
