#include "battle/combat/CastBuilder.h"

#include "battle/combat/MagicCast.h"
#include "battle/combat/ProjectileMover.h"
#include "engine/core/Engine.h"
#include "engine/physics/Layers.h"

std::vector<CastBuilder::TR> CastBuilder::Row(const engine::SceneObject* from, int count) {
    std::vector<TR> out;
    if (!from || count <= 0) return out;
    const auto& t = from->GetTransform();
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        TR tr;
        tr.position = {-0.3f * float(count - 1) + 0.6f * float(i), 0.f, t.LocalPosition().z};
        tr.rotation = t.LocalRotation();
        out.push_back(tr);
    }
    return out;
}

std::vector<CastBuilder::TR> CastBuilder::FrontShotFirePoint(int count) const { return Row(m_SpawnTransform.Get(), count); }

std::vector<CastBuilder::TR> CastBuilder::BackShotFirePoint(int count) const { return Row(m_BackShotFirePoint.Get(), count); }

std::vector<CastBuilder::TR> CastBuilder::GetAllFirePoints() const {
    std::vector<TR> all = FrontShotFirePoint(m_FrontShotCount);
    for (auto& tr : BackShotFirePoint(m_BackShotCount)) all.push_back(tr);
    const engine::SceneObject* spawn = m_SpawnTransform.Get();
    if (spawn && m_MultipleCount > 0 && m_Deg != 0.f) {
        float r = spawn->GetTransform().LocalPosition().z;
        int c = m_MultipleCount;
        for (int i = 0; i <= 2 * c; ++i) {
            if (float(i) * m_Deg == float(c) * m_Deg) continue;  // the straight shot is the front row's
            float a = float(i) * m_Deg - float(c) * m_Deg;
            TR tr;
            tr.rotation = engine::Transform::AngleAxis(a, {0.f, 1.f, 0.f});
            tr.position = tr.rotation * glm::vec3(0.f, 0.f, r);
            all.push_back(tr);
        }
    }
    return all;
}

void CastBuilder::Build() {
    ++m_BuildCount;
    engine::SceneObject* prefab = m_ProjectilePrefab.Get();
    engine::SceneObject* spawn = m_SpawnTransform.Get();
    if (!prefab || !spawn) return;
    static const int enemyLayer = engine::Layers::NameToLayer("Enemy");
    const bool enemySide = Owner().Layer() == enemyLayer;
    for (const TR& tr : GetAllFirePoints()) {
        // The fire point is applied local to the spawn transform itself, so a shot starts its
        // local z ahead of the fire point.
        engine::SceneObject* copy = engine::Instantiate(*prefab, spawn);
        if (!copy) continue;
        copy->GetTransform().SetLocalPosition(tr.position);
        copy->GetTransform().SetLocalRotation(tr.rotation);
        copy->SetParent(nullptr, true);
        // The caster's numbers go with the cast.
        if (MagicCast* cast = copy->GetComponent<MagicCast>()) {
            cast->Damage = m_Damage;
            cast->CriticalProb = m_CriticalProb;
            cast->CriticalDamageRate = m_CriticalDamageRate;
            cast->CasterType = m_CasterType;
            cast->UseHeadShotAttack = m_HeadShotAttack;
            cast->Activate();
        }
        // The landing point moves half a unit along each copy and stays moved.
        const engine::Transform& ct = copy->GetTransform();
        m_TargetPosition += ct.Rotation() * (ct.LossyScale() * glm::vec3(0.f, 0.f, 0.5f));
        // The flight: from here to the landing point, with the builder's bounce, guide and pierce.
        ProjectileMover* mover = copy->GetComponent<ProjectileMover>();
        if (mover) {
            mover->startPosition = ct.Position();
            mover->endPosition = m_TargetPosition;
            mover->m_Target = m_Target;
            if (m_UseBounce) mover->m_BounceCount = 1;
            if (m_UseGuide) {
                mover->m_GuidingSpeed = 2;
                mover->m_UseGuiding = true;
            }
            mover->m_UsePiercing = m_UsePiercing;
        }
        // The copy and everything below it go on the side's attack layer.
        bool noCollision = mover && mover->m_IgnoreCollision;
        const char* layer = enemySide ? (noCollision ? "EnemyAttackNoCollision" : "EnemyAttack")
                                      : (noCollision ? "AllyAttackNoCollision" : "AllyAttack");
        copy->SetLayerRecursively(engine::Layers::NameToLayer(layer));
    }
}
