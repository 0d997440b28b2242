/*
 * Maps element keys to elements, picks projectiles by grade, drives a weapon's trail and finds a
 * minion's info component. Uniqueness is the grade that selects both the projectile and the
 * trail's look. ApplyUniquenessEffect sets the trail's colour and lifetime with alpha 0 and
 * EnhanceColor changes only the alpha, so applying the effect again hides the colour until the
 * next EnhanceColor.
 */
#include "playerdata/equipment/Equip.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Log.h"
#include "playerdata/equipment/EquipUtil.h"

Equip::Element Equip::FromKey(std::string_view key) {
    if (key.size() != 1) return Element::NONE;
    // The cast is needed because toupper is undefined for a negative char; lower-case keys match
    // as well.
    switch (std::toupper(static_cast<unsigned char>(key[0]))) {
        case 'F': return Element::FIRE;
        case 'I': return Element::ICE;
        case 'E': return Element::ELECTRONIC;
        case 'H': return Element::HEAL;
        case 'P': return Element::POISON;
        default: return Element::NONE;
    }
}

std::string Equip::ToKey(Element element) {
    switch (element) {
        case Element::FIRE: return "F";
        case Element::ICE: return "I";
        case Element::ELECTRONIC: return "E";
        case Element::HEAL: return "H";
        case Element::POISON: return "P";
        // FromKey has no case for "N", and its default turns it back into NONE, so the round trip
        // holds.
        default: return "N";
    }
}

namespace {
engine::SceneObject* ByGrade(const std::vector<engine::Ref<engine::SceneObject>>& list, int grade, const char* who) {
    if (grade < 0 || static_cast<size_t>(grade) >= list.size()) {
        engine::Log::Error("{0}: no projectile for grade {1}", who, grade);
        return nullptr;
    }
    return list[static_cast<size_t>(grade)].Get();
}
}  // namespace

engine::SceneObject* Weapon::Projectile() const { return ByGrade(m_Projectiles, Uniqueness, "Weapon"); }
engine::SceneObject* Orb::Projectile() const { return ByGrade(m_Projectiles, Uniqueness, "Orb"); }

WeaponTrail* Weapon::Trail() {
    if (!m_WeaponTrail) m_WeaponTrail = Owner().GetComponent<WeaponTrail>();
    return m_WeaponTrail.Get();
}

void Weapon::ApplyUniquenessEffect() {
    WeaponTrail* trail = Trail();
    if (!trail) {
        engine::Log::Error("Weapon '{0}' has no trail", Owner().Name());
        return;
    }
    if (trail->m_Colors.empty()) trail->m_Colors.push_back(engine::Color::White());
    engine::Color c = EquipUtil::ColorOf(Uniqueness);
    c.a = 0.f;
    trail->m_Colors[0] = c;
    static constexpr float kLife[] = {0.2f, 0.4f, 0.5f, 0.5f};
    // Grades outside the table use its ends: 5 takes 0.5, -1 takes 0.2.
    trail->m_LifeTime = kLife[std::clamp(Uniqueness, 0, 3)];
}

void Weapon::EnhanceColor(float ratio) {
    // Looked up afresh: the trail may have been replaced on the object.
    m_WeaponTrail = Owner().GetComponent<WeaponTrail>();
    WeaponTrail* trail = m_WeaponTrail.Get();
    if (!trail) return;
    if (trail->m_Colors.empty()) trail->m_Colors.push_back(engine::Color::White());
    // Capped at 0.6: a ratio of 0.3 is kept, 1 becomes 0.6.
    trail->m_Colors[0].a = std::min(ratio, 0.6f);
}

IMinionInfo* EquipMinion::Minion() {
    // The cast gives null both for an empty reference and for an object without the interface, so
    // either falls through to the search, which remembers the first match.
    if (auto* set = dynamic_cast<IMinionInfo*>(m_Minion.Get())) return set;
    for (auto& c : Owner().Components()) {
        if (auto* minion = dynamic_cast<IMinionInfo*>(c.get())) {
            m_Minion = c.get();
            return minion;
        }
    }
    return nullptr;
}
