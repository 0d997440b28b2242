#include "battle/combat/CastBuilder.h"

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
    // Spawning the copies arrives with the cast kinds; the numbers are already the caller's.
    ++m_BuildCount;
}
