#pragma once
// The scene's keeper of the three shared skills. It builds them when created, so the hero's
// start-up (which asks for "Heal" and "Meteo") finds them whatever the start order.
#include <map>
#include <memory>
#include <string>

#include "battle/actors/Skill.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "foundation/SerializableMaps.h"

class SkillFactory : public engine::ComponentT<SkillFactory> {
public:
    static SkillFactory* Instance();

    void OnCreated() override;
    void StartUp() override { BuildSkills(); }
    void OnRemoved() override;

    // The stored skill with `owner` as its owner; an unknown key logs and gives none.
    Skill* GetSkill(const std::string& key, Actor* owner);
    // Builds the three skills from the circle map once (again does nothing).
    void BuildSkills();

    template <class V>
    void Fields(V& v) {
        v("m_Circles.keys", m_Circles.keys);
        v("m_Circles.values", m_Circles.values);
    }

    // Circle templates by key ("HealLoop", "Heal", "MeteoCast", "Meteo", "Freeze").
    StringObjectDictionary m_Circles;

private:
    struct Skills {
        std::map<std::string, std::shared_ptr<Skill>> map;
        Skills() = default;
        Skills(const Skills&) {}
        Skills& operator=(const Skills&) { return *this; }
    };
    Skills m_Skills;
    static inline engine::Ref<SkillFactory> s_Instance;
};

// The factory with its five circle templates, first in the scene so it is created before the hero.
SkillFactory& AddSkillFactory(engine::Scene& scene);
