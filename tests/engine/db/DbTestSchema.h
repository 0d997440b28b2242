/*
 * Holds a schema and three row files as JSON text, and builds a fresh in-memory database from them
 * on request. Databases built this way start with equal content but share no objects, so a test
 * can save one and load the block into another. Tests name columns and rows by the ids written
 * here, so an id has to change in both places.
 */
#pragma once
// A small schema with every value kind and a two-level nesting, for the database tests.
#include <memory>
#include <string>

#include "engine/db/TableDatabase.h"

namespace dbtest {

// A nested table is described from both ends: the owner has a "nested" column naming the child
// table, and the child names its "owner" and the relation column that points back, as with Group
// and Member. Some tests also search this text for exact pieces, such as the default 0.5 and the
// start of Item's icon column, or count on level being Item's second column.
inline const char* kSchema = R"({
  "tables": [
    { "name": "Kind", "id": "AAAAAAAAAAAAAAAAAAAAAQ", "save": false, "columns": [
      { "name": "name", "id": "AAAAAAAAAAAAAAAAAAABAQ", "kind": "name" },
      { "name": "power", "id": "AAAAAAAAAAAAAAAAAAABAg", "kind": "int", "default": 7 },
      { "name": "icon", "id": "AAAAAAAAAAAAAAAAAAABAw", "kind": "picture" },
      { "name": "prefab", "id": "AAAAAAAAAAAAAAAAAAABBA", "kind": "template" } ] },
    { "name": "Item", "id": "AAAAAAAAAAAAAAAAAAAAAg", "save": true, "columns": [
      { "name": "name", "id": "AAAAAAAAAAAAAAAAAAACAQ", "kind": "name" },
      { "name": "level", "id": "AAAAAAAAAAAAAAAAAAACAg", "kind": "int", "default": 1 },
      { "name": "ratio", "id": "AAAAAAAAAAAAAAAAAAACAw", "kind": "float", "default": 0.5 },
      { "name": "isNew", "id": "AAAAAAAAAAAAAAAAAAACBA", "kind": "bool", "default": true },
      { "name": "special", "id": "AAAAAAAAAAAAAAAAAAACBQ", "kind": "text", "default": "" },
      { "name": "note", "id": "AAAAAAAAAAAAAAAAAAACBg", "kind": "text" },
      { "name": "grades", "id": "AAAAAAAAAAAAAAAAAAACBw", "kind": "intList" },
      { "name": "tags", "id": "AAAAAAAAAAAAAAAAAAACCA", "kind": "textList" },
      { "name": "template", "id": "AAAAAAAAAAAAAAAAAAACCQ", "kind": "relation", "table": "Kind" },
      { "name": "icon", "id": "AAAAAAAAAAAAAAAAAAACCg", "kind": "picture" } ] },
    { "name": "Group", "id": "AAAAAAAAAAAAAAAAAAAAAw", "save": true, "columns": [
      { "name": "name", "id": "AAAAAAAAAAAAAAAAAAADAQ", "kind": "name" },
      { "name": "Member", "id": "AAAAAAAAAAAAAAAAAAADAg", "kind": "nested", "table": "Member" } ] },
    { "name": "Member", "id": "AAAAAAAAAAAAAAAAAAAABA", "save": true, "owner": "Group", "ownerColumn": "Group", "columns": [
      { "name": "name", "id": "AAAAAAAAAAAAAAAAAAAEAQ", "kind": "name" },
      { "name": "Group", "id": "AAAAAAAAAAAAAAAAAAAEAg", "kind": "relation", "table": "Group" },
      { "name": "value", "id": "AAAAAAAAAAAAAAAAAAAEAw", "kind": "int" },
      { "name": "Part", "id": "AAAAAAAAAAAAAAAAAAAEBA", "kind": "nested", "table": "Part" } ] },
    { "name": "Part", "id": "AAAAAAAAAAAAAAAAAAAABQ", "save": true, "owner": "Member", "ownerColumn": "Member", "columns": [
      { "name": "name", "id": "AAAAAAAAAAAAAAAAAAAFAQ", "kind": "name" },
      { "name": "Member", "id": "AAAAAAAAAAAAAAAAAAAFAg", "kind": "relation", "table": "Member" } ] }
  ]
})";

// Bow leaves out power, for which the schema gives the default 7.
inline const char* kRows = R"({ "table": "Kind", "rows": [
  { "$id": "AAAAAAAAAAAAAAAAAAAQAQ", "name": "Sword", "power": 10, "icon": "sword_icon", "prefab": "Sword" },
  { "$id": "AAAAAAAAAAAAAAAAAAAQAg", "name": "Bow", "icon": null } ] })";

// The two rows write their relation in different ways: the first by the name Sword, the second by
// an object with Bow's id. The level of 3 is what tests expect back after a reload.
inline const char* kItems = R"({ "table": "Item", "rows": [
  { "$id": "AAAAAAAAAAAAAAAAAAARAQ", "name": "first", "level": 3, "template": "Sword", "grades": [1, 2], "tags": [] },
  { "$id": "AAAAAAAAAAAAAAAAAAARAg", "name": "second", "template": { "$id": "AAAAAAAAAAAAAAAAAAAQAg" } } ] })";

// Member and Part rows are written inside their owner's row. Group B has no members, so a test
// that adds some knows the whole list.
inline const char* kGroups = R"({ "table": "Group", "rows": [
  { "$id": "AAAAAAAAAAAAAAAAAAASAQ", "name": "A", "Member": [
    { "$id": "AAAAAAAAAAAAAAAAAAATAQ", "name": "a1", "value": 1, "Part": [ { "$id": "AAAAAAAAAAAAAAAAAAAUAQ", "name": "p" } ] },
    { "$id": "AAAAAAAAAAAAAAAAAAATAg", "name": "a2", "value": 2 } ] },
  { "$id": "AAAAAAAAAAAAAAAAAAASAg", "name": "B" } ] })";

inline std::unique_ptr<engine::TableDatabase> Make() {
    auto db = engine::TableDatabase::FromJson(kSchema, {kRows, kItems, kGroups});
    // A fixed seed keeps runs repeatable.
    db->Ids().Seed(42);
    return db;
}

// Takes the same text form as the ids in the JSON above.
inline engine::EntityId Id(const char* text) { return engine::EntityId::FromText(text); }

}  // namespace dbtest
