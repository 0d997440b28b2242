#include "playerdata/Database.h"

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/db/TableDatabase.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "foundation/ScreenNotices.h"
#include "playerdata/DeferredSaveSystem.h"

bool Database::isAlreadyLoaded = false;

Database::~Database() = default;

namespace {
// Set when a save file that could not be loaded could not be moved aside either: saving would
// overwrite the player's only copy, so saves are refused for the rest of the process.
bool s_SavesBlocked = false;
// Changed since the last whole-database write (see SaveLater).
bool s_Dirty = false;
uint64_t s_WriteCount = 0;
// A failed write is told once, not at every change, until a write succeeds again.
bool s_FailureTold = false;

void TellSaveFailed() {
    if (s_FailureTold) return;
    s_FailureTold = true;
    ScreenNotices::ShowToastWithLocalizedKey("UI_NOTICE_SAVE_FAILED", 3.f);
}

// Moves an unloadable save file aside as "Inventory.dat.damaged-<seconds>" so that the next save
// does not destroy it. False when it could not be kept.
bool KeepDamagedFile(const std::string& path, std::string& keptAs) {
    auto seconds = static_cast<int64_t>(engine::Clock::UtcNow());
    std::string base = path + ".damaged-" + std::to_string(seconds);
    keptAs = base;
    for (int n = 2; engine::Files::Exists(keptAs); ++n) keptAs = base + "-" + std::to_string(n);
    if (engine::Files::Rename(path, keptAs)) return true;
    // Renaming may fail where copying works (a read-only folder entry is rare, but cheap to cover).
    if (auto bytes = engine::Files::ReadBytes(path))
        if (engine::Files::WriteAtomic(keptAs, *bytes)) return true;
    return false;
}
}  // namespace

void Database::Initialize() {
    SaveFileName = kSaveFileName;
    Load();
}

std::string Database::SaveFilePath() const {
    return engine::Files::DataPath(SaveFileName.empty() ? kSaveFileName : SaveFileName);
}

std::string Database::DefaultSaveFilePath() { return engine::Files::DataPath(kSaveFileName); }

bool Database::HasSaveFile() const { return engine::Files::Exists(SaveFilePath()); }

void Database::Load() {
    if (isAlreadyLoaded) return;
    isAlreadyLoaded = true;
    std::string path = SaveFilePath();
    if (!engine::Files::Exists(path)) return;
    LoadFile(path);
}

bool Database::LoadFile(const std::string& path) {
    engine::TableDatabase& db = engine::TableDatabase::Instance();
    std::string error;
    if (auto bytes = engine::Files::ReadBytes(path)) {
        try {
            db.Load(*bytes);
            return true;
        } catch (const engine::DbError& e) {
            error = e.what();
        }
    } else {
        error = "the file could not be read";
    }
    std::string keptAs;
    if (KeepDamagedFile(path, keptAs)) {
        engine::Log::Error("Database::Load - {0} was not loaded ({1}); kept as {2}, playing on with the default data",
                           path, error, keptAs);
        ScreenNotices::TellOnFirstScreen("UI_NOTICE_SAVE_DAMAGED", keptAs);
    } else {
        s_SavesBlocked = true;
        engine::Log::Error(
            "Database::Load - {0} was not loaded ({1}) and could not be kept aside; playing on with the default "
            "data and saving nothing, so the file stays as it is",
            path, error);
        ScreenNotices::TellOnFirstScreen("UI_NOTICE_SAVE_UNREADABLE", path);
    }
    return false;
}

bool Database::Save() {
    if (SaveFileName.empty()) SaveFileName = kSaveFileName;
    // This write holds every change so far, pending ones included; a failed one is logged once
    // and tried again with the next change.
    s_Dirty = false;
    if (s_SavesBlocked) {
        engine::Log::Error("Database::Save - not saved: the unreadable save file {0} is kept as it is", SaveFilePath());
        TellSaveFailed();
        return false;
    }
    ++s_WriteCount;
    std::vector<uint8_t> block = engine::TableDatabase::Instance().Save();
    engine::Files::EnsureDir(engine::Files::DataDir());
    if (!engine::Files::WriteAtomic(SaveFilePath(), block)) {
        // The atomic write leaves the last good file in place.
        engine::Log::Error("Database::Save - could not write {0}", SaveFilePath());
        TellSaveFailed();
        return false;
    }
    s_FailureTold = false;
    return true;
}

bool Database::SaveWholeDatabase() {
    struct Plain : Database {};
    Plain plain;
    plain.SaveFileName = kSaveFileName;
    return plain.Save();
}

void Database::SaveLater() {
    engine::Engine* engine = engine::Engine::TryGet();
    if (!engine) {
        SaveWholeDatabase();
        return;
    }
    s_Dirty = true;
    engine->EnsureSystem<DeferredSaveSystem>();
}

bool Database::HasUnsavedChanges() { return s_Dirty; }

bool Database::SavePending() {
    if (!s_Dirty) return true;
    return SaveWholeDatabase();
}

uint64_t Database::WriteCount() { return s_WriteCount; }

void Database::ResetLoadStateForTests() {
    isAlreadyLoaded = false;
    s_SavesBlocked = false;
    s_Dirty = false;
    s_FailureTold = false;
}
