#pragma once
// The ghost: it does not walk. Hidden for a while, it comes out of smoke, then drifts pushed
// along its heading and glances off walls; a parent splits into smaller ghosts when it dies.
// Its own per-frame step replaces the fighters' state machine.
#include "battle/actors/ActorStateBehaviours.h"
#include "battle/enemies/EnemyActor.h"
#include "engine/physics/Rigidbody.h"

class EnemyGhostActor : public engine::ComponentT<EnemyGhostActor, EnemyActor>, public IAppearable {
public:
    static constexpr float kAppearDelay = 3.f;
    static constexpr float kPush = 1000.f;  // per frame at 60 frames a second
    static constexpr float kWallRay = 300.f;

    void StartUp() override;
    void Tick() override;
    void Dead(Type attackerType) override;
    void RemoveFromScene() override;
    void OnOverlapBegin(engine::Collider& other) override;
    void OnOverlapEnd(engine::Collider& other) override;
    void AttackCharging(engine::Collider& other) override;
    void AfterAppear() override { blockUpdate = false; }

    void SetVisiable(bool visible);
    void SpawnChild();
    void SpawnChildren();
    // Turns to the heading mirrored on the wall found by a ray from 2 units behind; keeps the
    // heading when the ray finds none.
    void ReflectUsingRay();
    void Reflect(const glm::vec3& contactNormal);
    static bool IsWall(const engine::SceneObject& object);

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("m_IsParent", m_IsParent);
        v("m_ChildrenCount", m_ChildrenCount);
        v("m_Child", m_Child);
        v("m_RigidBody", m_RigidBody);
        v("blockUpdate", blockUpdate);
        v("appearImmediately", appearImmediately);
    }

    bool m_IsParent = false;
    int m_ChildrenCount = 0;
    engine::Ref<engine::SceneObject> m_Child;
    engine::Ref<engine::Rigidbody> m_RigidBody;
    bool blockUpdate = true;
    std::string m_InstanceID;  // never set: the contact windows are shared per collider
    bool appearImmediately = false;
    engine::LayerMask m_BounceMask = 0;
};
