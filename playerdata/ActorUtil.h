#pragma once
#include <string>
// Growth formulas of the level- and grade-dependent equipment stats. All arithmetic is single
// precision in the order written: the stats the game shows depend on float rounding.
class ActorUtil {
public:
    class Status {
    public:
        // (1 + (g - gN) x gD + ((level - 1) x g) / s) x start
        static float CalculateValue(float startValue, float gradeFactor, float gradeNFactor, float gradeDiffFactor,
                                    int level, float levelUpSuppFactor);

        // The minions' shares of the hero's damage and health, by level and grade. Both minion
        // kinds use the same constants; a grade outside 1..3 takes the N factor.
        class Warrior {
        public:
            static float CalculateDamageRatio(float startValue, int level, int uniqueness);
            static float GradeFactorRatio(int uniqueness);
            static float LevelUpSuppFactor(int uniqueness);
            static float CalculateHealthRatio(float startValue, int level, int uniqueness);
            static float GradeFactorHealthRatio(int uniqueness);
            static float LevelUpHealthSuppFactor(int uniqueness);

            // A warrior's numbers from the player's main weapon (W), armour (A) and helmet (H),
            // read afresh on every call:
            // W.damage x W.attackSpeed x ((H.AllMinionDamage + r) + H.MeleeMinionDamage)
            static float EquipAppliedDamage(float damageRatio);
            // A.health x ((H.AllMinionHealth + r) + H.MeleeMinionHealth)
            static float EquipAppliedHealth(float healthRatio);
            // H.AllMinionResistance + H.MeleeMinionResistance
            static float EquipAppliedDefense();
        };
        // The same ratio formulas; the helmet's long-range boosts instead of the melee ones.
        class Archer : public Warrior {
        public:
            static float EquipAppliedDamage(float damageRatio);
            static float EquipAppliedHealth(float healthRatio);
            static float EquipAppliedDefense();
        };
    };

    // Diagnostics of the equipment on a figure.
    class Debug {
    public:
        // The names of the listed equipment, one per line (shown nowhere; kept for a debugger).
        template <class List>
        static std::string PrintEquipList(const void* equipment, const List& list) {
            (void)equipment;
            std::string out;
            for (const auto& e : list)
                if (e) out += e->Name + "\n";
            return out;
        }
    };
};
