/*
 * Turns rows of the card table into card objects and answers questions about ownership, deck and
 * use limits by scanning that table. The table holds the state: cards are built anew for each
 * request, and changes go to the row. The list, draw and lookup methods all end in
 * ConvertEntityToCard, which splits the ability code, picks the card class and fills in the
 * localized texts. A row it cannot read gives a null card, which the lists leave out and the
 * single lookups pass on to their caller.
 */
#include "battle/cards/CardDatabase.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "battle/cards/ComparersCardTile.h"
#include "engine/db/TableDatabase.h"
#include "engine/platform/Culture.h"
#include "engine/platform/Random.h"
#include "foundation/LocalizationManager.h"
#include "foundation/LuDebugLog.h"
#include "tables/E_CardList.h"
#include "tables/RowFactories.h"

namespace {
CardDatabase* s_Instance = nullptr;

// Keeps empty fields: "a__b" gives "a", "" and "b". Text without a separator comes back as one
// field, so the result always has at least one entry.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at = text.find(sep); at != std::string::npos; at = text.find(sep, start)) {
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

// Stored text is invariant: "." is the decimal point whatever the player's language, and there
// is no digit grouping ("0,15" is not a number here, not fifteen).
bool ParseRatio(const std::string& text, float& out) {
    // The scan lets through one leading sign, digits and at most one point. It shuts out forms
    // that from_chars would take, such as "1e3" or "inf", and a lone "-" fails for want of a
    // digit.
    size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    bool digits = false, point = false;
    for (size_t k = i; k < text.size(); ++k) {
        if (text[k] >= '0' && text[k] <= '9') digits = true;
        else if (text[k] == '.' && !point) point = true;
        else return false;
    }
    if (!digits) return false;
    // from_chars does not accept a leading plus, so it is stepped over. Reading text[0] is fine
    // here because empty text has already left for lack of digits.
    const char* b = text.c_str() + (text[0] == '+' ? 1 : 0);
    auto [ptr, ec] = std::from_chars(b, text.c_str() + text.size(), out);
    // A number too large for a float fails through the error code, and the end check demands that
    // the whole text was used.
    return ec == std::errc() && ptr == text.c_str() + text.size();
}

// ratio x 100 in single precision, seven significant digits: 0.1 shows "10".
std::string Percent(float ratio) {
    // The rounding hides float noise: 0.15 times 100 comes to about 15.000001, which seven digits
    // bring back to 15. The result is for display only, in the player's culture, and must not go
    // back into ParseRatio.
    float percent = ratio * 100.f;
    return engine::Culture::Current().FormatNumber(static_cast<double>(percent), "G7");
}
}  // namespace

CardDatabase& CardDatabase::Instance() {
    tables::EnsureRowFactories();
    if (!s_Instance) {
        // The pointer is set before Initialize runs, so a call to Instance() from inside it would
        // get this object instead of building a second one.
        s_Instance = new CardDatabase();
        s_Instance->Initialize();
    }
    return *s_Instance;
}

void CardDatabase::ResetForTests() {
    // References kept from an earlier Instance() are dead after this.
    delete s_Instance;
    s_Instance = nullptr;
}

engine::DbTable* CardDatabase::CardListTable() { return engine::TableDatabase::Instance().TableByName("CardList"); }

std::string CardDatabase::RemoveUniquenessCharacter(const std::string& key) {
    if (key.empty()) return key;
    char last = key.back();
    if (last < '0' || last > '9') return key;
    // Only an underscore directly before the digit counts. "Shot_2" becomes "Shot", while
    // "Shot_12" looks for "_2", finds none and stays whole.
    const std::string pair{'_', last};
    std::string out = key;
    for (size_t at = out.find(pair); at != std::string::npos; at = out.find(pair, at)) out.erase(at, 2);
    return out;
}

CardPtr CardDatabase::ConvertEntityToCard(E_CardList& row) {
    LocalizationManager& text = LocalizationManager::Instance();
    std::string title = text.LocalizedText(RemoveUniquenessCharacter(row.f_name()));
    std::string code = row.f_abilityCode().value_or("");
    std::vector<std::string> fields = Split(code, '_');
    // The shared exit for a bad code: it logs the row's name, id and code, and gives the empty
    // card that the caller returns.
    auto malformed = [&] {
        LuDebugLog::LogErrorFormat("CardList row {0} ({1}): the ability code \"{2}\" is not kind_option_value",
                                   row.f_name(), row.IdText(), code);
        return CardPtr();
    };
    // A missing code splits into one empty field and ends here. Fields after the third are
    // ignored.
    if (fields.size() < 3) return malformed();
    const std::string& kind = fields[0];
    const std::string& option = fields[1];
    const std::string& valueField = fields[2];

    CardPtr card;
    // Starts as the raw field, which suits counts; the branches whose value is shown as a share
    // replace it with a percentage. "MinionGen" with 2 shows "2", "PlayerUp" with 0.1 shows "10".
    std::string valueText = valueField;
    float ratio = 0;
    if (kind == "PlayerUp") {
        if (!ParseRatio(valueField, ratio)) return malformed();
        card = std::make_shared<PlayerUpgradeCard>(CardOption::GetPlayerUpgradeOption(option), ratio);
        valueText = Percent(ratio);
    } else if (kind == "PlayerUse") {
        if (!ParseRatio(valueField, ratio)) return malformed();
        auto use = CardOption::GetPlayerUseOption(option);
        card = std::make_shared<PlayerUseCard>(use, ratio);
        if (use == PlayerUseOption::Heal) valueText = Percent(ratio);
    } else if (kind == "MinionGen") {
        // A summon needs a whole number, so this branch uses the integer parser where the others
        // read a ratio.
        auto count = CardOption::ParseInteger(valueField);
        if (!count) return malformed();
        card = std::make_shared<MinionGenCard>(CardOption::GetMinionUnitType(option), *count);
    } else if (kind == "MinionUp") {
        if (!ParseRatio(valueField, ratio)) return malformed();
        card = std::make_shared<MinionUpgradeCard>(CardOption::GetMinionUpgradeOption(option), ratio);
        valueText = Percent(ratio);
    } else if (kind == "MinionUse") {
        if (!ParseRatio(valueField, ratio)) return malformed();
        card = std::make_shared<MinionUseCard>(CardOption::GetMinionUseOption(option), ratio);
    } else {
        LuDebugLog::LogError("DB에 잘못 된 cardType 입력 됨. : " + kind);
        return nullptr;
    }
    card->Name = title;
    card->Id = row.IdText();
    // A count of one takes its language's wording for one where the table has it ("Summons 1
    // warrior minion", not "minions").
    const std::string description = text.LocalizedText(text.CountedKey(row.f_descriptionKey().value_or(""), valueText == "1"));
    card->Description = Parser::ParseCardDescription(description, valueText);
    card->Icon = row.f_icon().name;
    card->MaxUseCount = row.f_maxUseCount();
    card->Price = row.f_price();
    card->Uniqueness = row.f_uniqueness();
    card->IsUsing = row.f_isUsing();
    card->IsHaving = row.f_isHaving();
    // The fields above are copies taken now, but this reference leads to the live row. Use counts
    // go through it, while a later change of the row's flags does not show in a card already made.
    card->CardDBEntity.Reset(&row);
    return card;
}

bool CardDatabase::IsSelectable(E_CardList& row, bool isUsing) {
    if (!row.f_isHaving() || row.f_isUsing() != isUsing) return false;
    int max = row.f_maxUseCount();
    // A limit of 0 means no limit. With a limit of 3, counts 0 to 2 pass and 3 does not.
    return max == 0 || row.f_currUseCount() < max;
}

std::shared_ptr<CardList> CardDatabase::GetCardDataSource(bool isUsing) {
    std::vector<CardPtr> cards;
    if (engine::DbTable* table = CardListTable()) {
        for (engine::DbEntity* entity : table->Rows()) {
            E_CardList* row = engine::EntityCast<E_CardList>(entity);
            if (!IsSelectable(*row, isUsing)) continue;
            if (CardPtr card = ConvertEntityToCard(*row)) cards.push_back(std::move(card));
        }
    }
    // The stable sort keeps table order between cards the comparison treats as equal.
    std::stable_sort(cards.begin(), cards.end(), ComparersCardTile::UniquenessBefore);
    return std::make_shared<CardList>(std::move(cards));
}

std::shared_ptr<CardList> CardDatabase::GetCardDataSourceAll() {
    std::vector<CardPtr> cards;
    if (engine::DbTable* table = CardListTable())
        for (engine::DbEntity* entity : table->Rows())
            if (CardPtr card = ConvertEntityToCard(*engine::EntityCast<E_CardList>(entity))) cards.push_back(std::move(card));
    return std::make_shared<CardList>(std::move(cards));
}

void CardDatabase::ResetAllCurrUseCount() {
    if (engine::DbTable* table = CardListTable())
        for (engine::DbEntity* entity : table->Rows()) {
            E_CardList* row = engine::EntityCast<E_CardList>(entity);
            // Rows the player does not own keep whatever count they have.
            if (row->f_isHaving()) row->f_currUseCount(0);
        }
}

int CardDatabase::CountUnowned() {
    int n = 0;
    if (engine::DbTable* table = CardListTable())
        for (engine::DbEntity* entity : table->Rows())
            if (!engine::EntityCast<E_CardList>(entity)->f_isHaving()) ++n;
    return n;
}

CardPtr CardDatabase::GotchaRandomCard() {
    // The candidates are gathered first, so the roll picks among unowned rows alone and needs no
    // retry.
    std::vector<E_CardList*> unowned;
    if (engine::DbTable* table = CardListTable())
        for (engine::DbEntity* entity : table->Rows()) {
            E_CardList* row = engine::EntityCast<E_CardList>(entity);
            if (!row->f_isHaving()) unowned.push_back(row);
        }
    int n = static_cast<int>(unowned.size());
    if (n == 0) return nullptr;
    int index = n == 1 ? 0 : engine::Random::Range(0, n - 1);
    E_CardList* row = unowned[static_cast<size_t>(index)];
    // Both flags are set before the conversion, because the card copies them; the other order
    // would return a card marked as not owned. Nothing is saved here.
    row->f_isUsing(true);
    row->f_isHaving(true);
    return ConvertEntityToCard(*row);
}

CardPtr CardDatabase::GetCard(const std::string& key) {
    engine::DbTable* table = CardListTable();
    // Part of a name is enough, so a key that fits several rows gives the first in table order.
    // Use GetCardByName for an exact match.
    engine::DbEntity* row =
        table ? table->Find([&key](engine::DbEntity& r) { return r.Name().find(key) != std::string::npos; }) : nullptr;
    if (!row) {
        LuDebugLog::LogErrorFormat("{0}에 해당하는 카드가 리스트에 없음", key);
        return nullptr;
    }
    return ConvertEntityToCard(*engine::EntityCast<E_CardList>(row));
}

CardPtr CardDatabase::GetCardById(const std::string& id) {
    engine::DbTable* table = CardListTable();
    engine::DbEntity* row = nullptr;
    if (table)
        if (auto parsed = engine::EntityId::TryFromText(id)) row = table->RowById(*parsed);
    if (!row) {
        LuDebugLog::LogErrorFormat("id: {0}에 해당하는 카드가 리스트에 없음", id);
        return nullptr;
    }
    return ConvertEntityToCard(*engine::EntityCast<E_CardList>(row));
}

CardPtr CardDatabase::GetCardByName(const std::string& name) {
    engine::DbTable* table = CardListTable();
    engine::DbEntity* row = table ? table->Find([&name](engine::DbEntity& r) { return r.Name() == name; }) : nullptr;
    if (!row) {
        LuDebugLog::LogErrorFormat("name: {0}에 해당하는 카드가 리스트에 없음", name);
        return nullptr;
    }
    return ConvertEntityToCard(*engine::EntityCast<E_CardList>(row));
}

int CardDatabase::GetEquipCardsCount() {
    int n = 0;
    if (engine::DbTable* table = CardListTable())
        for (engine::DbEntity* entity : table->Rows())
            if (engine::EntityCast<E_CardList>(entity)->f_isUsing()) ++n;
    return n;
}

// True from two unowned cards upwards; the check for five needs at least five.
bool CardDatabase::IsGotchaAvailable() { return CountUnowned() > 1; }
bool CardDatabase::IsGotcha5Available() { return CountUnowned() > 4; }

void CardDatabase::EquipCard(const Card& card, bool value) {
    engine::DbTable* table = CardListTable();
    if (!table) return;
    // The row is found by the card's id text, so a card without a usable id, such as a MiniCard,
    // changes nothing. The passed card's own IsUsing stays as it was.
    auto id = engine::EntityId::TryFromText(card.Id);
    engine::DbEntity* row = id ? table->RowById(*id) : nullptr;
    if (!row) return;
    engine::EntityCast<E_CardList>(row)->f_isUsing(value);
    // Written with the frame's other changes (and at once on leaving the scene, going to the
    // background or quitting): switching cards in the deck screen is no reason for a write each.
    SaveLater();
}
