#pragma once
// What a card's effect reaches: the hero, the minions and the minion limit, all served by the
// battle's actor manager. The cards see only this, so they stay below the actors and the
// effect table can be checked against a recording stand-in. The scene's actor manager installs
// itself as the current target while it lives; without one (the lobby, the shop's reveal)
// effects have nothing to act on and the card views ask no mana or availability.
#include "battle/actors/MinionUnitType.h"
#include "battle/cards/CardOption.h"

struct ActorSpecialInfo;
class ManaGauge;

class ICardEffectTarget {
public:
    virtual ~ICardEffectTarget() = default;

    // Adds the ratio to the hero's card-upgrade record and re-applies it.
    virtual void UpgradePlayer(PlayerUpgradeOption option, float ratio) = 0;
    virtual void UpgradeMinion(MinionUpgradeOption option, float ratio) = 0;
    // The hero recovers ratio x its maximum health.
    virtual void RecoverPlayerByRatio(float ratio) = 0;
    virtual void AddPlayerBackShotCount() = 0;
    virtual void AddPlayerFrontShotCount() = 0;
    virtual void AddPlayerMultiShotCount() = 0;
    // The hero's shot modifiers (flags, gold ratio); none without a hero.
    virtual ActorSpecialInfo* PlayerSpecialInfo() = 0;
    // Live minions heal fully, fallen ones come back near the hero.
    virtual void ReviveAllMinions() = 0;
    virtual void InstantiateMinion(MinionUnitType type) = 0;
    // The minion count is below the minion limit.
    virtual bool IsInstantiatable() = 0;
    // Every minion under the ally pool, fallen or not, heals min(ratio, 1) x its maximum.
    virtual void HealAllMinionsSelf(float ratio) = 0;
    // Every live minion heals ratio x its maximum and shows its shield for 2 s (the dodge button).
    virtual void HealAllMinionsByRatio(float ratio) = 0;
    // The hero's mana gauge, which the hand and the dodge button read; none without a hero.
    virtual ManaGauge* PlayerManaGauge() = 0;

    static ICardEffectTarget* Current() { return s_Current; }
    // The actor manager sets itself at creation and clears itself (passing itself) at removal;
    // a clear by anyone else than the current target is ignored.
    static void SetCurrent(ICardEffectTarget* target) { s_Current = target; }
    static void ClearCurrent(ICardEffectTarget* target) {
        if (s_Current == target) s_Current = nullptr;
    }

private:
    static inline ICardEffectTarget* s_Current = nullptr;
};
