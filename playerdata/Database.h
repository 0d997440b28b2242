#pragma once
// Base of the database services: the one save file "Inventory.dat" in the data folder, read at
// most once per process by the first service made, and rewritten whole by every save of any
// service. The services are views over the one in-memory table database.
#include <cstdint>
#include <string>

class Database {
public:
    virtual ~Database() = 0;

    // Sets the file name, then loads the file once per process. An override calls this first,
    // then binds its rows.
    virtual void Initialize();
    // Writes the whole database to the save file, replacing it atomically. False, with the reason
    // logged, when nothing could be written (the old file is then untouched).
    virtual bool Save();
    void Load();

    bool HasSaveFile() const;
    std::string SaveFilePath() const;

    std::string SaveFileName;
    // Set by the first load step of any service, whether or not a file exists or could be read.
    static bool isAlreadyLoaded;

    static constexpr const char* kSaveFileName = "Inventory.dat";
    // The whole database to the save file, for the stores that save without deriving from this
    // class (timers, stat points, the cloud restore).
    static bool SaveWholeDatabase();
    static std::string DefaultSaveFilePath();

    // For setters that change the database often (balances, counters, timers, missions): marks
    // it changed; the whole database is written once at the end of the frame (or at once on going
    // to the background, on quit, and when no engine runs). A save that must be on disk before
    // the game goes on (after a paid draw, a purchase) calls Save() and reads its result.
    static void SaveLater();
    static bool HasUnsavedChanges();
    // Writes a pending change now. True when nothing was pending or it was written.
    static bool SavePending();
    // Whole-database writes attempted since the process started (benchmarks and tests count them).
    static uint64_t WriteCount();

    // Tests: forget that the file was read in this process.
    static void ResetLoadStateForTests();

private:
    static bool LoadFile(const std::string& path);
};
