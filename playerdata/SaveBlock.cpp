#include "playerdata/SaveBlock.h"

#include "engine/db/TableDatabase.h"

namespace SaveBlock {

std::vector<uint8_t> Encode() { return engine::TableDatabase::Instance().Save(); }

bool Restore(const std::vector<uint8_t>& block, std::string* why) {
    try {
        // The database's load reads and checks the whole block before it touches a table.
        engine::TableDatabase::Instance().Load(block);
        return true;
    } catch (const engine::DbError& e) {
        if (why) *why = e.what();
        return false;
    }
}

}  // namespace SaveBlock
