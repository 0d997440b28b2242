#pragma once
// The numbers of one fighter and its shot modifiers. Battle reads and changes both throughout a
// run; the enemy stat source and the minion items fill them.
#include "engine/core/Object.h"
#include "engine/core/Component.h"  // SceneObject with its component lookups

struct ActorInfo {
    float Health = 100;              // current hit points
    float MaxHealth = 100;           // hit points when full
    float Damage = 1;                // damage of one attack
    float AttackSpeed = 1;           // attacks per second (1 / AttackSpeed s between attacks)
    float CriticalProb = 0.02f;      // [0, 1] chance that an attack is critical
    float CriticalDamageRate = 0.5f; // fraction of its damage a critical attack adds
    float AttackRange = 2;           // world units
    float MeleeDefense = 0;          // fraction of a melee hit's damage removed
    float LdDefense = 0;             // fraction of a long-range hit's damage removed
    int ProjectileCount = 0;         // multiple-shot count of the actor's casts
    int ProjectileDegree = 20;       // degrees between the projectiles of a multiple shot
    float AutoAttackRange = 100;     // world units within which the actor picks targets itself
    float MoveSpeed = 1;             // world units per second
    float MoveSpeedRate = 1;         // multiplier of movement and of its animation's speed
    float HealRange = 1.5f;
    engine::Ref<engine::SceneObject> Prefab;  // the actor's template

    ActorInfo() = default;
    // The base-stats copy: defences, projectile count and degree and move speed rate are not
    // carried and keep their defaults.
    static ActorInfo CopyOf(const ActorInfo& a) {
        ActorInfo c;
        c.Health = a.Health;
        c.MaxHealth = a.MaxHealth;
        c.Damage = a.Damage;
        c.AttackSpeed = a.AttackSpeed;
        c.CriticalProb = a.CriticalProb;
        c.CriticalDamageRate = a.CriticalDamageRate;
        c.AttackRange = a.AttackRange;
        c.AutoAttackRange = a.AutoAttackRange;
        c.MoveSpeed = a.MoveSpeed;
        c.HealRange = a.HealRange;
        c.Prefab = a.Prefab;
        return c;
    }
};

struct ActorSpecialInfo {
    int FrontShotCount = 1;   // projectiles fired forward per shot
    int BackShotCount = 0;    // projectiles fired backward per shot
    bool UseHeadShotAttack = false;
    bool UseVampire = false;  // enemy deaths heal the hero
    bool UseBounce = false;
    bool UseGuide = false;    // shots home in on targets
    bool UsePiercing = false;
    float AdditionalGoldRatio = 0;  // kill gold x (1 + ratio)
    float DodgeProbability = 0;
};
