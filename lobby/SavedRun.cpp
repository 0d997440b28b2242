/*
 * Counts the stored run's rows and deletes them, going straight to the E_PlayData table.
 */
#include "lobby/SavedRun.h"

#include "engine/db/Table.h"
#include "playerdata/Database.h"
#include "tables/E_PlayData.h"

namespace SavedRun {

bool HasPreviousPlayData() { return E_PlayData::CountEntities() > 0; }

void Clear() {
    if (engine::DbTable* table = E_PlayData::MetaDefault()) table->DeleteAll();
    // Runs even when there was no table to empty.
    Database::SaveWholeDatabase();
}

}  // namespace SavedRun
