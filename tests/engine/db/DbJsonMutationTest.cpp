// Damaged database assets: a schema or rows file that is wrong in any way is refused with a
// DbError that says where, never another exception and never a crash.
#include <gtest/gtest.h>

#include "engine/db/TableDatabase.h"
#include "tests/engine/db/DbTestSchema.h"
#include "tests/support/Mutation.h"

using namespace engine;

TEST(DbJsonMutationTest, MutatedSchemasAndRowsAreRefusedWithADbError) {
    const std::vector<std::string> files = {dbtest::kSchema, dbtest::kRows, dbtest::kItems, dbtest::kGroups};
    std::vector<nlohmann::json> docs;
    for (const auto& f : files) docs.push_back(nlohmann::json::parse(f));
    RandomGenerator random(51);
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> texts = files;
        size_t which = static_cast<size_t>(random.Range(0, static_cast<int>(files.size())));
        texts[which] = testing_support::MutateJsonText(docs[which], files[which], random);
        try {
            auto db = TableDatabase::FromJson(texts[0], {texts[1], texts[2], texts[3]});
            ASSERT_TRUE(db);
            // A database that loads saves and loads back.
            auto again = TableDatabase::FromJson(texts[0], {texts[1], texts[2], texts[3]});
            again->Load(db->Save());
        } catch (const DbError& e) {
            ++refused;
            EXPECT_GT(std::string(e.what()).size(), 5u);
        }
    }
    EXPECT_GT(refused, 100);
}

// Numbers a 32-bit float cannot hold are refused, not turned into infinity.
TEST(DbJsonMutationTest, FloatsOutOfRangeAreRefused) {
    auto items = nlohmann::json::parse(dbtest::kItems);
    items["rows"][0]["ratio"] = 1e300;
    EXPECT_THROW(TableDatabase::FromJson(dbtest::kSchema, {dbtest::kRows, items.dump(), dbtest::kGroups}), DbError);
    std::string schema = dbtest::kSchema;
    schema.replace(schema.find("\"default\": 0.5"), 14, "\"default\": -1e39");
    EXPECT_THROW(TableDatabase::FromJson(schema, {dbtest::kRows, dbtest::kItems, dbtest::kGroups}), DbError);
    // What a float holds still loads.
    items["rows"][0]["ratio"] = 3e38;
    auto db = TableDatabase::FromJson(dbtest::kSchema, {dbtest::kRows, items.dump(), dbtest::kGroups});
    EXPECT_FLOAT_EQ(db->TableByName("Item")->ColumnAs<FloatColumn>(EntityId::FromText("AAAAAAAAAAAAAAAAAAACAw")).Get(0), 3e38f);
}
