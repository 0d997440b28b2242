/*
 * Runs a pickup from pop-out to collection. Appear resets the pooled copy, starts the spin and
 * hop, and lets AppearEvent dress it; Tick does nothing until m_MoveToPlayer is set, then flies it
 * to the hero and calls GetLoot within reach. Each GetLoot applies its effect and ends the copy's
 * use through Release.
 */
#include "battle/stage/FieldLoot.h"

#include <cmath>
#include <glm/glm.hpp>

#include "battle/stage/LootHero.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Haptics.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPool.h"
#include "foundation/SoundManager.h"
#include "foundation/StaticParams.h"
#include "playerdata/UserInfoDatabase.h"
#include "playerdata/equipment/EquipUtil.h"

using namespace engine;

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

void FieldLoot::OnCreated() {
    // Pooled copies stay registered while they wait; Appear clears what a broadcast set then.
    EventManager::Instance().Listen("COLLECT_ALL_ITEMS", AnyRef(this),
                                    [this](const std::string&, const AnyRef&, const BoxedValue&) { m_MoveToPlayer = true; });
}

void FieldLoot::OnRemoved() { EventManager::Instance().Unlisten("COLLECT_ALL_ITEMS", AnyRef(this)); }

void FieldLoot::StartUp() {
    if (!m_PlayerActor) m_PlayerActor.Reset(LootHero::Object());
}

// The hop runs on the owner and the spin on the model, so each needs its own kill.
void FieldLoot::KillOwnTweens() {
    Tweens::Kill(&Owner());
    if (SceneObject* model = m_Model.Get()) Tweens::Kill(model);
}

void FieldLoot::Appear() {
    KillOwnTweens();  // a reused copy must not keep the last run's spin or hop
    AppearEvent();
    // Cleared after AppearEvent, so a kind that flies by itself must set the flag from the landing
    // callback, as the heart does.
    m_MoveToPlayer = false;
    if (!m_PlayerActor) m_PlayerActor.Reset(LootHero::Object());
    if (SceneObject* model = m_Model.Get()) {
        glm::vec3 e = model->GetTransform().LocalEulerAngles();
        e.y = Random::Range(0.f, 360.f);
        model->GetTransform().SetLocalEulerAngles(e);
        // Each loop adds a half turn to where the last one ended: from 40 degrees to 220, then
        // 400.
        Tweens::RotateLocal(*model, {0.f, 180.f, 0.f}, 1.f)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
    }
    const glm::vec3 p = GetTransform().Position();
    // The two angles are independent, so x and z each shift by up to 1 and the landing spot lies
    // in a 2 by 2 square around the drop.
    const float a = Random::Range(0.f, 360.f) * kDegToRad;
    const float b = Random::Range(0.f, 360.f) * kDegToRad;
    const float h = Random::Range(1.f, 4.f);
    const glm::vec3 end{p.x + std::cos(a), p.y, p.z + std::sin(b)};
    // Higher hops take longer: height 1 lasts 0.15 and height 4 lasts 0.6.
    Tweens::Jump(Owner(), end, h, 1, h * 0.15f).OnComplete([this] {
        if (m_AppearFinishCallback) m_AppearFinishCallback();
    });
}

void FieldLoot::Tick() {
    if (!m_MoveToPlayer) return;
    SceneObject* hero = m_PlayerActor.Get();
    if (!hero) {
        m_PlayerActor.Reset(LootHero::Object());
        hero = m_PlayerActor.Get();
        if (!hero) return;
    }
    Transform& t = GetTransform();
    const glm::vec3 d = hero->GetTransform().Position() - t.Position();
    const float sq = glm::dot(d, d);
    // At the default speed of 0.6 this is 30 units a second, or 0.5 in a 60 fps tick. The test
    // avoids dividing by zero when the pickup sits exactly on the hero.
    if (sq > 0.f) t.SetPosition(t.Position() + d / std::sqrt(sq) * m_Speed * Time::deltaTime() * 50.f);
    // The speed doubles as the squared reach: 0.6 takes the pickup within about 0.77 units, so
    // changing the speed changes the reach too.
    if (sq < m_Speed) {
        if (StaticParams::GetValue("VIBRATION", true).AsBool()) Haptics::Light();
        GetLoot();
    }
}

void FieldLoot::Release() {
    // The spin loops without end and would otherwise go on while the copy waits in the pool.
    KillOwnTweens();
    m_MoveToPlayer = false;
    if (ObjectPool* pool = ObjectPool::Instance(); pool && m_Prefab) pool->Release(m_Prefab.Get(), &Owner());
    else Owner().SetActive(false);
}

// ---------------------------------------------------------------- coin

void FieldCoin::AppearEvent() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayPlayerEffect("coin", 3, false);
}

void FieldCoin::GetLoot() {
    m_MoveToPlayer = false;
    if (SoundManager* s = SoundManager::Instance()) s->PlayPlayerEffect("coin_get", 2);
    EventManager::Instance().Broadcast("INCREASE_GOLD_INGAME", ValuePerItem);
    Release();
}

// ---------------------------------------------------------------- heart

void FieldHeart::AppearEvent() {
    m_AppearFinishCallback = [this] { m_MoveToPlayer = true; };
}

void FieldHeart::GetLoot() {
    m_MoveToPlayer = false;
    if (SoundManager* s = SoundManager::Instance()) s->PlayPlayerEffect("heart_heal", 2);
    // Read before Release, because the minions are healed after the copy has gone back to the
    // pool.
    const int value = ValuePerItem;
    LootHero::Recover(float(value));
    Release();
    // Integer division rounds down: a heart worth 10 gives minions 6 before the heal stat is
    // added.
    LootHero::HealAllMinion(float(value * 2 / 3), float(UserInfoDatabase::Instance().Stat().GetStatHeal()));
}

// ---------------------------------------------------------------- equipment

void FieldItem::AppearEvent() {
    m_Uniqueness = EquipUtil::GetRandomUniqueness();
    Color c = EquipUtil::ColorOf(m_Uniqueness);
    c.a = 0.1f;
    if (ParticleSystem* p = m_RadialParticle.Get()) p->SetStartColor(c);
    if (ParticleSystem* p = m_ColumnParticle.Get()) {
        // Set both ways, since a reused copy may still have the column state of its previous
        // grade.
        p->Owner().SetActive(m_Uniqueness != 0);
        if (m_Uniqueness != 0) p->SetStartColor(c);
    }
    // The box itself wears the grade colour, so the grade reads at a glance.
    if (SceneObject* model = m_Model.Get())
        if (SpriteRenderer* r = model->GetComponentInChildren<SpriteRenderer>(true)) {
            Color g = EquipUtil::ColorOf(m_Uniqueness);
            g.a = 1.f;
            r->SetColor(g);
        }
}

void FieldItem::GetLoot() {
    m_MoveToPlayer = false;
    if (SoundManager* s = SoundManager::Instance()) s->PlayPlayerEffect("heart_heal", 2);
    EventManager::Instance().Broadcast("ITEM_ADD_EQUIP_UNIQUNESS", m_Uniqueness);
    Release();
}
