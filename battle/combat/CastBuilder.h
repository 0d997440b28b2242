#pragma once
// The one way a ranged blow leaves its owner: the caller fills the builder (template, landing
// point, target, damage numbers, shot pattern) and calls Build, which works out the fire points
// (a front row, a back row and a fan) and spawns one copy of the cast template at each. Every
// value persists from one build to the next; each setter overwrites only its own.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/actors/Actor.h"
#include "engine/core/Component.h"

class CastBuilder : public engine::ComponentT<CastBuilder> {
public:
    // A fire point, local to the parent of the transform it was taken from.
    struct TR {
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    };

    CastBuilder& SetMultipleCount(int count) { m_MultipleCount = count; return *this; }
    CastBuilder& SetDegree(int deg) { m_Deg = float(deg); return *this; }
    CastBuilder& SetFrontShot(int count) { m_FrontShotCount = count; return *this; }
    CastBuilder& SetBackShot(engine::SceneObject* firePoint, int count) {
        m_BackShotFirePoint = firePoint;
        m_BackShotCount = count;
        return *this;
    }
    CastBuilder& UseHeadShotAttack(bool v) { m_HeadShotAttack = v; return *this; }
    CastBuilder& UseBounce(bool v) { m_UseBounce = v; return *this; }
    CastBuilder& UseGuide(bool v) { m_UseGuide = v; return *this; }
    CastBuilder& UsePiercing(bool v) { m_UsePiercing = v; return *this; }
    CastBuilder& SetOrb(Orb* orb) { m_Orb = orb; return *this; }
    CastBuilder& SetSpawnTransform(engine::SceneObject* spawn) { m_SpawnTransform = spawn; return *this; }
    CastBuilder& SetTargetPosition(const glm::vec3& p) { m_TargetPosition = p; return *this; }
    CastBuilder& SetTargetActor(Actor* target) { m_Target = target; return *this; }
    CastBuilder& SetDamage(float damage) { m_Damage = damage; return *this; }
    CastBuilder& SetCritical(float prob, float damageRate) {
        m_CriticalProb = prob;
        m_CriticalDamageRate = damageRate;
        return *this;
    }
    CastBuilder& IsSpecial(bool v) { m_IsSpecial = v; return *this; }
    CastBuilder& SetProjectile(engine::SceneObject* prefab) { m_ProjectilePrefab = prefab; return *this; }
    CastBuilder& SetCasterType(Actor::Type type) { m_CasterType = type; return *this; }

    // Spawns the casts. The number of builds so far is kept for the hud and tests.
    void Build();
    int BuildCount() const { return m_BuildCount; }

    // The fire points Build would use now: front row, back row, fan.
    std::vector<TR> GetAllFirePoints() const;
    std::vector<TR> FrontShotFirePoint(int count) const;
    std::vector<TR> BackShotFirePoint(int count) const;

    template <class V>
    void Fields(V& v) {
        v("m_ProjectilePrefab", m_ProjectilePrefab);
        v("m_SpawnTransform", m_SpawnTransform);
        v("m_BackShotFirePoint", m_BackShotFirePoint);
        v("m_FrontShotCount", m_FrontShotCount);
        v("m_BackShotCount", m_BackShotCount);
        v("m_MultipleCount", m_MultipleCount);
        v("m_Deg", m_Deg);
    }

    engine::Ref<Orb> m_Orb;
    engine::Ref<engine::SceneObject> m_ProjectilePrefab;
    engine::Ref<engine::SceneObject> m_SpawnTransform;
    engine::Ref<engine::SceneObject> m_BackShotFirePoint;
    glm::vec3 m_TargetPosition{0.f};
    engine::Ref<Actor> m_Target;
    int m_MultipleCount = 0;
    float m_Deg = 0;
    int m_FrontShotCount = 1;
    int m_BackShotCount = 0;
    float m_Damage = 0, m_CriticalProb = 0, m_CriticalDamageRate = 0;
    bool m_IsSpecial = false;
    Actor::Type m_CasterType = Actor::Type::PLAYER;
    bool m_HeadShotAttack = false, m_UseBounce = false, m_UseGuide = false, m_UsePiercing = false;

private:
    static std::vector<TR> Row(const engine::SceneObject* from, int count);
    int m_BuildCount = 0;
};
