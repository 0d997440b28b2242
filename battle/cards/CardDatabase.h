#pragma once
// The card service over the `CardList` table: turns rows into cards, lists the player's cards
// (owned, in the deck, uses left this run), draws unowned cards for the card boxes and marks
// cards in and out of the deck. Only `EquipCard` saves by itself; the use counts and the
// ownership flags it changes otherwise go out with the next save of any service.
#include <memory>
#include <string>

#include "battle/cards/Card.h"
#include "engine/ui/ObservableList.h"
#include "playerdata/Database.h"

namespace engine {
class DbTable;
}

using CardList = engine::ObservableList<CardPtr>;

class CardDatabase : public Database {
public:
    static CardDatabase& Instance();
    // Tests: the next Instance() makes a new service.
    static void ResetForTests();

    void Initialize() override { Database::Initialize(); }

    // The table "CardList", looked up by name on every use.
    engine::DbTable* CardListTable();
    static int MinCardCount() { return m_MinCardCount; }

    // A new card for the row, or none when its ability code is unusable (logged with the row).
    CardPtr ConvertEntityToCard(E_CardList& row);
    // A name ending in the digit d loses every "_d" in it, so the grades of a card share one
    // title key.
    static std::string RemoveUniquenessCharacter(const std::string& key);
    // Owned, deck flag equal to `isUsing`, and uses left this run.
    static bool IsSelectable(E_CardList& row, bool isUsing);

    // The selectable cards in table order, then sorted by grade within name (the battle's draw
    // pool with `isUsing` true).
    std::shared_ptr<CardList> GetCardDataSource(bool isUsing);
    // Every card in table order.
    std::shared_ptr<CardList> GetCardDataSourceAll();
    // A fresh run: every owned card's use count back to 0 (memory only).
    void ResetAllCurrUseCount();
    // One unowned card, made owned and put in the deck; none when the player owns them all.
    // While two or more are unowned the last of them in table order is never drawn.
    CardPtr GotchaRandomCard();
    // The first row whose name contains `key`.
    CardPtr GetCard(const std::string& key);
    CardPtr GetCardById(const std::string& id);
    CardPtr GetCardByName(const std::string& name);
    // Rows in the deck, owned or not.
    int GetEquipCardsCount();
    bool IsGotchaAvailable();
    bool IsGotcha5Available();
    // Sets the deck flag of the card's row and saves the whole database.
    void EquipCard(const Card& card, bool value);

private:
    CardDatabase() = default;
    int CountUnowned();
    static constexpr int m_MinCardCount = 20;
};
