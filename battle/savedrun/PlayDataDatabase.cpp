/*
 * Keeps the current run in one record in memory and moves it to and from at most one stored row.
 * The Update methods pull live scene state into the record, and Save then replaces the row with it
 * and writes the file. On a resume, Restore copies the row into the record first, and
 * RestoreMyCards then rebuilds the hand from the record.
 */
#include "battle/savedrun/PlayDataDatabase.h"

#include <memory>

#include "battle/actors/ActorManager.h"
#include "battle/actors/PlayerActor.h"
#include "battle/cards/CardManager.h"
#include "battle/stage/Loot.h"
#include "engine/db/TableDatabase.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateText.h"
#include "foundation/LuDebugLog.h"
#include "tables/E_PlayData.h"
#include "tables/RowFactories.h"

namespace {
PlayDataDatabase* s_Instance = nullptr;

// A row's list may be null, which reads as an empty list. The copy is deep, so cards added to the
// record later don't change the row.
template <class T>
std::vector<T> Copy(const std::shared_ptr<std::vector<T>>& list) {
    return list ? *list : std::vector<T>();
}
template <class T>
std::shared_ptr<std::vector<T>> Own(const std::vector<T>& list) {
    return std::make_shared<std::vector<T>>(list);
}
}  // namespace

PlayDataDatabase& PlayDataDatabase::Instance() {
    tables::EnsureRowFactories();
    if (!s_Instance) {
        // The pointer is set before Initialize runs, so a nested Instance() call during loading
        // gets this object instead of building a second one.
        s_Instance = new PlayDataDatabase();
        s_Instance->Initialize();
    }
    return *s_Instance;
}

void PlayDataDatabase::ResetForTests() {
    delete s_Instance;
    s_Instance = nullptr;
}

void PlayDataDatabase::Initialize() {
    Database::Initialize();
    engine::DbTable* table = PlayDataTable();
    if (table && table->Count() > 1) LuDebugLog::LogError("PlayData는 2개 이상이 될 수 없음");
}

engine::DbTable* PlayDataDatabase::PlayDataTable() { return engine::TableDatabase::Instance().TableByName("PlayData"); }

bool PlayDataDatabase::HasPreviousPlayData() {
    engine::DbTable* table = PlayDataTable();
    return table && table->Count() > 0;
}

PlayData& PlayDataDatabase::Restore() {
    engine::DbTable* table = PlayDataTable();
    // No table, no row and a row of another type all end as null here, and the throw comes before
    // the first assignment, so a failed restore leaves the record as it was.
    auto* row = table ? dynamic_cast<E_PlayData*>(table->First()) : nullptr;
    if (!row) throw NoSavedPlayDataError();
    PlayData& r = m_PlayData;
    r.usedCardList = Copy(row->f_usedCardList());
    r.myCardList = Copy(row->f_myCardList());
    r.lastClearMajorStage = row->f_lastClearMajorStage();
    r.lastClearMinorStage = row->f_lastClearMinorStage();
    r.lootExp = row->f_lootExp();
    r.lootCoin = row->f_lootCoin();
    r.lootItemUniquenessList = Copy(row->f_lootItemUniquenessList());
    r.lastPlayerHealth = row->f_lastHealth();
    r.lastMinionPlayDataList = Copy(row->f_lastMinionPlayDataList());
    r.isLegendMode = row->f_isLegendMode();
    r.mana = row->f_mana();
    return r;
}

void PlayDataDatabase::Clear() {
    m_PlayData = PlayData();
    if (HasPreviousPlayData()) {
        LuDebugLog::Log("Clear Save Data");
        PlayDataTable()->DeleteAll();
    }
    // The base Save is named on purpose: the record's minor stage is now 0, so this class's own
    // Save would return false without writing the deletion to the file.
    Database::Save();
}

void PlayDataDatabase::DeleteSavedRow() {
    if (HasPreviousPlayData()) {
        LuDebugLog::Log("Clear Save Data");
        PlayDataTable()->DeleteAll();
    }
    // The override would put the row straight back from the record once a minor stage was cleared,
    // hence the base call.
    Database::Save();
}

bool PlayDataDatabase::Save() {
    // Checked before the old row is deleted, so a refused save leaves a stored row in place.
    if (m_PlayData.lastClearMinorStage <= 0) {
        LuDebugLog::Log("minorStage 0에서 게임을 종료. PlayData를 저장하지 않는다.");
        return false;
    }
    engine::DbTable* table = PlayDataTable();
    if (!table) {
        LuDebugLog::LogError("PlayDataDatabase - the database has no PlayData table");
        return false;
    }
    // Deleting before adding keeps the table at one row.
    table->DeleteAll();
    auto* row = engine::EntityCast<E_PlayData>(table->NewRow());
    const PlayData& r = m_PlayData;
    row->f_name(engine::FormatGeneralDateTime(engine::Clock::LocalNow()));
    row->f_usedCardList(Own(r.usedCardList));
    row->f_myCardList(Own(r.myCardList));
    row->f_lastClearMajorStage(r.lastClearMajorStage);
    row->f_lastClearMinorStage(r.lastClearMinorStage);
    row->f_lootExp(r.lootExp);
    row->f_lootCoin(r.lootCoin);
    row->f_lootItemUniquenessList(Own(r.lootItemUniquenessList));
    row->f_lastHealth(r.lastPlayerHealth);
    row->f_lastMinionPlayDataList(Own(r.lastMinionPlayDataList));
    row->f_isLegendMode(r.isLegendMode);
    row->f_mana(r.mana);
    LuDebugLog::Log("Save Game Data");
    return Database::Save();
}

void PlayDataDatabase::UpdateActorPlayData() {
    UpdatePlayerPlayData();
    UpdateMinionPlayData();
}

// Without a hero (a scene without fighters) the record keeps what it holds.
void PlayDataDatabase::UpdatePlayerPlayData() {
    PlayerActor* hero = PlayerActor::Instance();
    if (!hero) return;
    m_PlayData.lastPlayerHealth = hero->GetInfo().Health;
    // A missing gauge or loot leaves the record's last value. Grades aren't read here; they arrive
    // one by one through AddLootItemUniqueness.
    if (ManaGauge* mana = hero->m_ManaGauge.Get()) m_PlayData.mana = mana->Value();
    Loot* loot = hero->m_Loot.Get();
    if (!loot) loot = Loot::Instance();
    if (loot) {
        m_PlayData.lootCoin = loot->Coin();
        m_PlayData.lootExp = loot->Exp();
    }
}

void PlayDataDatabase::UpdateMinionPlayData() {
    if (ActorManager* actors = ActorManager::Instance()) m_PlayData.lastMinionPlayDataList = actors->GetAllMinionsPlayDataString();
}

void PlayDataDatabase::UpdateMyCardList() {
    if (CardManager* hand = CardManager::Instance()) m_PlayData.myCardList = hand->GetMyCardsIdList();
}

void PlayDataDatabase::RestoreMyCards() {
    if (CardManager* hand = CardManager::Instance()) hand->RestoreMyCardsFromId(m_PlayData.myCardList);
}
