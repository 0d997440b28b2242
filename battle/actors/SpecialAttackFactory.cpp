#include "battle/actors/SpecialAttackFactory.h"

#include <string>

#include "engine/core/Engine.h"
#include "foundation/LuDebugLog.h"

const char* SpecialAttackFactory::KindName(Type t) {
    switch (t) {
        case Type::NONE: return "NONE";
        case Type::SPRINT: return "SPRINT";
        case Type::MULTIPLE_SHOT: return "MULTIPLE_SHOT";
    }
    return "NONE";
}

SpecialAttackFactory* SpecialAttackFactory::Instance() {
    if (!s_Instance) s_Instance = engine::FindObjectOfType<SpecialAttackFactory>(true);
    return s_Instance.Get();
}

void SpecialAttackFactory::OnRemoved() {
    if (s_Instance.Get() == this) s_Instance.Reset();
}

std::unique_ptr<AISpecialAttack> SpecialAttackFactory::GetSpecialAttack(Type kind) const {
    if (kind == Type::NONE) return nullptr;
    auto it = m_SpecialAttackDic.find(kind);
    if (it == m_SpecialAttackDic.end() || !it->second) {
        LuDebugLog::LogError(std::string(KindName(kind)) + "에 해당하는 SpeicalSkill이 없음");
        return nullptr;
    }
    return it->second->Clone();
}

void SpecialAttackFactory::Register(Type kind, std::unique_ptr<AISpecialAttack> prototype) {
    m_SpecialAttackDic[kind] = std::move(prototype);
}
