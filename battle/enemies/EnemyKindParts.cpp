/*
 * Gives enemy kinds shared steps as free functions that take the fighter as an argument. ShowSmoke
 * and ChargePerPair hand over code that may run later, so they capture Ref handles and look the
 * objects up again before use. SpawnChild and SetVisible act at once.
 */
#include "battle/enemies/EnemyKindParts.h"

#include <charconv>

#include "battle/actors/ActorManager.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectQueries.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "foundation/SoundManager.h"
#include "foundation/Utility.h"

using namespace engine;

namespace EnemyKindParts {

EnemyActor* SpawnChild(EnemyActor& parent, SceneObject* child, int count) {
    // count divides the parent's numbers below, so zero or less is refused.
    if (!child || count <= 0) return nullptr;
    const glm::vec3 at = parent.GetTransform().Position();
    SceneObject* made = nullptr;
    if (ActorManager* manager = ActorManager::Instance()) {
        made = manager->InstantiateEnemy(child, at, 1.f);
    } else {
        // With no manager the child lands exactly on the parent's position, beside it in the scene
        // tree.
        made = Instantiate(*child, parent.Owner().Parent());
        if (made) made->GetTransform().SetPosition(at);
    }
    EnemyActor* enemy = made ? made->GetComponent<EnemyActor>() : nullptr;
    if (!enemy) return nullptr;
    const ActorInfo& from = parent.GetInfo();
    // With count 3, a parent with MaxHealth 90 makes children of 30. The share comes from the
    // maximum, not from the health the parent has left.
    enemy->m_Info.Damage = from.Damage / float(count);
    enemy->m_Info.MaxHealth = enemy->m_Info.Health = from.MaxHealth / float(count);
    enemy->UpdateHealthBar();
    return enemy;
}

void SetVisible(EnemyActor& enemy, bool visible) {
    if (SceneObject* model = enemy.m_Model.Get()) model->SetActive(visible);
    // Changed together with the model, so nobody targets a body that cannot be seen.
    enemy.SetTargetable(visible);
}

void ShowSmoke(EnemyActor& enemy, float delay, std::function<void()> callback) {
    Ref<EnemyActor> self(&enemy);
    Tweens::NewSequence()
        .AppendInterval(delay)
        .AppendCallback([self, callback = std::move(callback)] {
            EnemyActor* e = self.Get();
            if (!e) return;
            if (Animator* animator = e->m_Animator.Get()) animator->SetTrigger("Appear");
            if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemyEffect("smoke_appear", 3);
            if (SceneObject* smoke = e->m_SmokePrefab.Get())
                if (SceneObject* puff = Instantiate(*smoke)) {
                    puff->GetTransform().SetPosition(e->GetTransform().Position() + glm::vec3(0, 0.5f, 0));
                    puff->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
                    puff->SetActive(true);
                    Destroy(puff, 2.f);
                }
            // Reached only while the fighter still exists, but even when it has no animator, sound
            // or smoke prefab.
            if (callback) callback();
        })
        .SetTarget(&enemy);
}

void ChargePerPair(EnemyActor& enemy, const std::string& id, Collider& other, float interval) {
    // Only opponents can pay; a window keyed by every shot that brushes past would grow the
    // throttle table by one entry a shot.
    if (!enemy.CollideWithOpponent(other)) return;
    Ref<Collider> ref(&other);
    Ref<EnemyActor> self(&enemy);
    // The key is built in one kept buffer: contacts come every frame and must not allocate.
    static thread_local std::string key;
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, InstanceId(other));
    // to_chars writes no terminating zero, so the end of the digits has to come from written.ptr.
    key.assign(id).append(digits, written.ptr);
    Utility::CheckTimeExecuter(key, interval, [self, ref] {
        EnemyActor* e = self.Get();
        Collider* c = ref.Get();
        // Checked again here, because the collider or the fighter's settings may have changed
        // before the throttle runs this.
        if (e && c && e->m_AttackByCollision && e->CollideWithOpponent(*c)) e->DamagedByCollision(*c);
    });
}

}  // namespace EnemyKindParts
