#pragma once
// The scene's keeper of special-attack prototypes: every AI fighter takes its own clone of its
// kind at start.
#include <map>
#include <memory>

#include "battle/actors/AISpecialAttack.h"
#include "engine/core/Component.h"

class SpecialAttackFactory : public engine::ComponentT<SpecialAttackFactory> {
public:
    enum class Type { NONE = 0, SPRINT = 1, MULTIPLE_SHOT = 2 };
    // The enumeration's name; none for a value outside it.
    static const char* KindName(Type t);

    static SpecialAttackFactory* Instance();

    // None for NONE; a fresh clone of a registered kind; an error and none for any other.
    std::unique_ptr<AISpecialAttack> GetSpecialAttack(Type kind) const;
    void Register(Type kind, std::unique_ptr<AISpecialAttack> prototype);

    // One sprint and one volley, with their constructor defaults.
    void OnCreated() override;
    void OnRemoved() override;

    // Shared by every copy of the factory: the prototypes hold no scene state.
    std::map<Type, std::shared_ptr<AISpecialAttack>> m_SpecialAttackDic;

private:
    static inline engine::Ref<SpecialAttackFactory> s_Instance;
};
