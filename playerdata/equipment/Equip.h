#pragma once
// Equipment components on the equipment templates. Part of each is set on the template (models,
// sounds, effects, projectile templates); the rest is written by the item record's
// `ConvertToEquip` just before battle or a lobby screen reads it. All items of one template
// share its component, so the last conversion wins and callers read it at once.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "playerdata/ActorInfo.h"

class Equip : public engine::Component {
public:
    enum class Type { WEAPON = 0, ARMOR = 1, HELMET = 2, ORB = 3, WARRIOR = 4, ARCHER = 5 };
    enum class Element { NONE = 0, FIRE = 1, ICE = 2, ELECTRONIC = 3, HEAL = 4, POISON = 5 };

    std::string Id;
    std::string Name;
    int Level = 0;
    int Exp = 0;
    int Uniqueness = 0;
    Element element = Element::NONE;

    // One-letter element keys of the tables ("F", "I", "E", "H", "P"; any case); anything else
    // is NONE, which is written "N".
    static Element FromKey(std::string_view key);
    static std::string ToKey(Element element);

    template <class V>
    void Fields(V& v) {
        v("Id", Id);
        v("Name", Name);
        v("Level", Level);
        v("Exp", Exp);
        v("Uniqueness", Uniqueness);
        v("element", element);
    }
};

// A weapon's swing trail: the colours it fades through and how long a trail point lives. The
// battle scene draws it; the weapon only sets its colour and life by grade.
class WeaponTrail : public engine::ComponentT<WeaponTrail> {
public:
    std::vector<engine::Color> m_Colors{engine::Color::White()};
    float m_LifeTime = 0.2f;  // seconds

    template <class V>
    void Fields(V& v) {
        v("m_LifeTime", m_LifeTime);
    }
};

class Weapon : public engine::ComponentT<Weapon, Equip> {
public:
    std::string m_AnimatorController;  // controller asset path the wielder switches to
    float damage = 0;                  // of one attack
    float attackSpeed = 0;             // attacks per second
    float attackRange = 0;
    float splashRange = 0;
    float splashRatio = 0;
    float criticalProb = 0;            // [0, 1]
    float criticalDamageRatio = 0;     // fraction a critical hit adds
    std::vector<engine::Ref<engine::SceneObject>> m_Projectiles;  // one template per grade
    std::string m_CastSound;           // clip key of an attack
    engine::Ref<WeaponTrail> m_WeaponTrail;

    std::vector<engine::Ref<engine::SceneObject>>& Projectiles() { return m_Projectiles; }
    // The projectile template of the weapon's grade (none when the list lacks it, logged).
    engine::SceneObject* Projectile() const;
    // The trail takes the grade colour with alpha 0 and a life of 0.2 / 0.4 / 0.5 / 0.5 s.
    void ApplyUniquenessEffect();
    // Shows or fades the trail: alpha = min(ratio, 0.6).
    void EnhanceColor(float ratio);

    template <class V>
    void Fields(V& v) {
        Equip::Fields(v);
        v("m_AnimatorController", m_AnimatorController);
        v("damage", damage);
        v("attackSpeed", attackSpeed);
        v("attackRange", attackRange);
        v("splashRange", splashRange);
        v("splashRatio", splashRatio);
        v("criticalProb", criticalProb);
        v("criticalDamageRatio", criticalDamageRatio);
        v("m_Projectiles", m_Projectiles);
        v("m_CastSound", m_CastSound);
        v("m_WeaponTrail", m_WeaponTrail);
    }

private:
    WeaponTrail* Trail();
};

class Armor : public engine::ComponentT<Armor, Equip> {
public:
    std::string prefabName;  // the armour model among the body's children
    float health = 0;
    float meleeDefense = 0;
    float ldDefence = 0;
    std::string special;

    template <class V>
    void Fields(V& v) {
        Equip::Fields(v);
        v("prefabName", prefabName);
        v("health", health);
        v("meleeDefense", meleeDefense);
        v("ldDefence", ldDefence);
        v("special", special);
    }
};

class Helmet : public engine::ComponentT<Helmet, Equip> {
public:
    // The nine minion boosts of a helmet; damage and health add to a minion's ratios,
    // resistances are its defence. "All" counts for both kinds, "Long" for archers, "Melee"
    // for warriors.
    struct SpecialProperty {
        float AllMinionDamage = 0;
        float AllMinionHealth = 0;
        float AllMinionResistance = 0;
        float LongMinionDamage = 0;
        float LongMinionHealth = 0;
        float LongMinionResistance = 0;
        float MeleeMinionDamage = 0;
        float MeleeMinionHealth = 0;
        float MeleeMinionResistance = 0;
        SpecialProperty Copy() const { return *this; }
        friend bool operator==(const SpecialProperty&, const SpecialProperty&) = default;
    };

    std::string Property;  // the item's minion-boost list
    std::string Special;
    SpecialProperty m_SpecialProperty;  // boosts scaled for the item's level and grade

    template <class V>
    void Fields(V& v) {
        Equip::Fields(v);
        v("Property", Property);
        v("Special", Special);
    }
};

class Orb : public engine::ComponentT<Orb, Equip> {
public:
    std::vector<engine::Ref<engine::SceneObject>> m_Projectiles;  // special-attack projectile per grade
    float m_DamageRatio = 0;       // special attack damage as a ratio of the weapon damage
    std::string m_SpecialAttackKey;
    bool m_ShakingCamera = true;

    engine::SceneObject* Projectile() const;
    float DamageRatio() const { return m_DamageRatio; }
    void SetDamageRatio(float ratio) { m_DamageRatio = ratio; }
    const std::string& SpecialAttackKey() const { return m_SpecialAttackKey; }
    bool IsShakingCamera() const { return m_ShakingCamera; }

    template <class V>
    void Fields(V& v) {
        Equip::Fields(v);
        v("m_Projectiles", m_Projectiles);
        v("m_DamageRatio", m_DamageRatio);
        v("m_SpecialAttackKey", m_SpecialAttackKey);
        v("m_ShakingCamera", m_ShakingCamera);
    }
};

class Shield : public engine::ComponentT<Shield, Equip> {
public:
    float DefenseRate = 0;
    template <class V>
    void Fields(V& v) {
        Equip::Fields(v);
        v("DefenseRate", DefenseRate);
    }
};

class Arrow : public engine::ComponentT<Arrow, Equip> {
public:
    int MagazineCapacity = 0;
    template <class V>
    void Fields(V& v) {
        Equip::Fields(v);
        v("MagazineCapacity", MagazineCapacity);
    }
};

// What the minion items need of the battle's minion fighter: its stat record. Battle's
// `MinionActor` (a component on the minion template) implements it.
class IMinionInfo {
public:
    virtual ~IMinionInfo() = default;
    virtual ActorInfo& MinionInfo() = 0;
};

// Base of the two minion equipment components: holds the minion fighter of its own object.
class EquipMinion : public Equip {
public:
    // The fighter set on the template, else the first component of the object that is one.
    IMinionInfo* Minion();
    void SetMinion(engine::Component* minion) { m_Minion = minion; }

    template <class V>
    void Fields(V& v) {
        Equip::Fields(v);
        v("m_Minion", m_Minion);
    }

protected:
    engine::Ref<engine::Component> m_Minion;
};

class EquipWarrior : public engine::ComponentT<EquipWarrior, EquipMinion> {
public:
    IMinionInfo* MinionWarrior() { return Minion(); }
    void SetMinionWarrior(engine::Component* minion) { SetMinion(minion); }
};

class EquipArcher : public engine::ComponentT<EquipArcher, EquipMinion> {
public:
    IMinionInfo* MinionArcher() { return Minion(); }
    void SetMinionArcher(engine::Component* minion) { SetMinion(minion); }
};
