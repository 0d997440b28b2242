#pragma once
// A skill card: a short-lived view of one `CardList` row (the row is the state; two cards of one
// row share its use count). Five kinds, chosen by the first field of the row's ability code,
// each with its own effect on the hero or the minions; `MiniCard` is the display copy the
// used-card list shows.
#include <memory>
#include <string>

#include "battle/actors/MinionUnitType.h"
#include "battle/cards/CardOption.h"
#include "engine/core/Object.h"

class E_CardList;

class Card {
public:
    virtual ~Card() = default;

    // Applies the effect. `fromSaveData`: replayed while a saved run is restored, so no
    // announcement and no one-shot effect.
    virtual void Use(bool fromSaveData) = 0;
    virtual bool IsAvailable() { return true; }

    // The row's use count for this run + 1 (memory only).
    void AddCurrUseCount();
    void ResetCurrUseCount();
    E_CardList* Row() const;

    std::string Id;
    int Index = 0;
    std::string Name;
    std::string Description;
    std::string Icon;  // picture name; empty when the row has none
    int Uniqueness = 0;
    int Price = 0;
    bool IsUsing = false;
    bool IsHaving = false;
    int MaxUseCount = 0;
    engine::Ref<E_CardList> CardDBEntity;
};

using CardPtr = std::shared_ptr<Card>;

class PlayerUpgradeCard : public Card {
public:
    PlayerUpgradeCard(PlayerUpgradeOption option, float ratio) : m_Option(option), m_Ratio(ratio) {}
    void Use(bool fromSaveData) override;
    PlayerUpgradeOption m_Option;
    float m_Ratio;
};

class PlayerUseCard : public Card {
public:
    PlayerUseCard(PlayerUseOption option, float ratio) : m_Option(option), m_Ratio(ratio) {}
    void Use(bool fromSaveData) override;
    PlayerUseOption m_Option;
    float m_Ratio;
};

class MinionGenCard : public Card {
public:
    MinionGenCard(MinionUnitType type, int count) : m_UnitType(type), m_Count(count) {}
    // The same whether played or replayed: summoning cannot be told apart from its replay, which
    // is why the resume leaves the summon cards out.
    void Use(bool fromSaveData) override;
    // Revive always; a summon only while the minion count is below the limit.
    bool IsAvailable() override;
    void ReviveAndRecoverAllMinions();
    void SummonMinions();
    MinionUnitType m_UnitType;
    int m_Count;
};

class MinionUpgradeCard : public Card {
public:
    MinionUpgradeCard(MinionUpgradeOption option, float ratio) : m_Option(option), m_Ratio(ratio) {}
    void Use(bool fromSaveData) override;
    MinionUpgradeOption m_Option;
    float m_Ratio;
};

class MinionUseCard : public Card {
public:
    MinionUseCard(MinionUseOption option, float ratio) : m_Option(option), m_Ratio(ratio) {}
    void Use(bool fromSaveData) override;
    MinionUseOption m_Option;
    float m_Ratio;
};

// The used-card list's copy: the texts, picture, grade and use limit; no id, price or row.
class MiniCard : public Card {
public:
    explicit MiniCard(const Card& card);
    void Use(bool) override {}
};

// No card is made at random: the factory answers none.
class CardFactory {
public:
    static CardPtr CreateRandomCard() { return nullptr; }
};
