#pragma once
// What the lobby asks of the battle's saved run: whether one waits to be resumed, and dropping
// it. Kept this small so the lobby depends on nothing else of the saved-run service.
namespace SavedRun {

// True when the "PlayData" table holds a row.
bool HasPreviousPlayData();
// Deletes the stored run and writes the save file.
void Clear();

}  // namespace SavedRun
