#pragma once
// The whole database as the one byte block the save file and the cloud copy hold.
#include <cstdint>
#include <string>
#include <vector>

namespace SaveBlock {
// Every saved table of the database in memory, unsaved edits included.
std::vector<uint8_t> Encode();
// Puts `block` into the database in memory. The whole block is checked before anything
// changes: a block that fails a check is refused (false, with the reason in `why`) and the
// database stays exactly as it was. Nothing is written to the save file.
bool Restore(const std::vector<uint8_t>& block, std::string* why = nullptr);
}  // namespace SaveBlock
