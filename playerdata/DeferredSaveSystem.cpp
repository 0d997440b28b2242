#include "playerdata/DeferredSaveSystem.h"

#include "engine/db/TableDatabase.h"
#include "playerdata/Database.h"

DeferredSaveSystem::~DeferredSaveSystem() {
    // The engine is going (the game quits or a run ends): nothing changed may be lost.
    if (Database::HasUnsavedChanges() && engine::TableDatabase::HasInstance()) Database::SavePending();
}

void DeferredSaveSystem::EndOfFrame() {
    if (Database::HasUnsavedChanges()) Database::SavePending();
}

void DeferredSaveSystem::OnApplicationPause(bool paused) {
    if (paused && Database::HasUnsavedChanges()) Database::SavePending();
}

void DeferredSaveSystem::OnSceneUnloading(engine::Scene&) {
    if (Database::HasUnsavedChanges()) Database::SavePending();
}
