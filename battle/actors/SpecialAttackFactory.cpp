/*
 * Hands out special attacks by cloning: creation stores one prototype per kind in the map, and
 * GetSpecialAttack copies the matching one, so each caller gets its own object. Instance looks the
 * factory up on first use and keeps it until that factory is removed.
 */
#include "battle/actors/SpecialAttackFactory.h"

#include <string>

#include "battle/actors/MultipleShot.h"
#include "battle/actors/SprintAttack.h"
#include "engine/core/Engine.h"
#include "foundation/LuDebugLog.h"

const char* SpecialAttackFactory::KindName(Type t) {
    switch (t) {
        case Type::NONE: return "NONE";
        case Type::SPRINT: return "SPRINT";
        case Type::MULTIPLE_SHOT: return "MULTIPLE_SHOT";
    }
    return nullptr;
}

void SpecialAttackFactory::OnCreated() {
    Register(Type::SPRINT, std::make_unique<SprintAttack>());
    Register(Type::MULTIPLE_SHOT, std::make_unique<MultipleShot>());
}

SpecialAttackFactory* SpecialAttackFactory::Instance() {
    if (!s_Instance) s_Instance = engine::FindObjectOfType<SpecialAttackFactory>(true);
    return s_Instance.Get();
}

void SpecialAttackFactory::OnRemoved() {
    // Only the cached factory clears the reference; removing another one leaves it in place.
    if (s_Instance.Get() == this) s_Instance.Reset();
}

std::unique_ptr<AISpecialAttack> SpecialAttackFactory::GetSpecialAttack(Type kind) const {
    if (kind == Type::NONE) return nullptr;
    auto it = m_SpecialAttackDic.find(kind);
    // A null prototype counts as missing, because Register stores whatever it is given.
    if (it == m_SpecialAttackDic.end() || !it->second) {
        // A value outside the enumeration is named by its number.
        const char* name = KindName(kind);
        LuDebugLog::LogError((name ? std::string(name) : std::to_string(int(kind))) + "에 해당하는 SpeicalSkill이 없음");
        return nullptr;
    }
    return it->second->Clone();
}

void SpecialAttackFactory::Register(Type kind, std::unique_ptr<AISpecialAttack> prototype) {
    // Registering a kind again replaces its prototype.
    m_SpecialAttackDic[kind] = std::move(prototype);
}
