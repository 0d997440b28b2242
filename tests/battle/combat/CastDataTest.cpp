// The data names casts the game has: every weapon's shot by grade and every orb's template
// with one fever cast per grade of its element's kind.
#include <fstream>

#include <nlohmann/json.hpp>

#include "battle/actors/HeroTemplates.h"
#include "battle/combat/MagicCast.h"
#include "engine/assets/TemplateRegistry.h"
#include "playerdata/equipment/Equip.h"
#include "tests/support/TestSupport.h"

namespace {

// Reads the game's row tables straight from the asset folder and holds them against the template
// registry that the equipment setup fills. A weapon's projectile prefab must resolve to a
// registered template with a cast on it; an orb's prefab must resolve to an Orb whose four entries
// are checked for level and concrete class. Registration has to come before the lookups, and the
// registry is a shared singleton, so teardown empties it for the next test.
nlohmann::json Rows(const std::string& table) {
    std::ifstream in(std::string(STAGEWALKER_ASSETS_DIR) + "/data/rows/" + table + ".json");
    return nlohmann::json::parse(in)["rows"];
}

class CastDataTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        engine::TemplateRegistry::Instance().Clear();
        EngineTest::TearDown();
    }
};

TEST_F(CastDataTest, EveryProjectileRowAndOrbGradeHasItsCast) {
    EnsureEquipmentTemplates();
    auto& reg = engine::TemplateRegistry::Instance();
    int shots = 0;
    for (auto& row : Rows("WeaponTemplate"))
        for (auto& p : row["projectiles"]) {
            std::string name = p["prefab"];
            ASSERT_TRUE(reg.Has(name)) << name;
            EXPECT_NE(reg.Get(name)->GetComponent<MagicCast>(), nullptr) << name;
            ++shots;
        }
    // Without this, a table that lists no projectiles would pass, since the loops above would have
    // checked nothing.
    EXPECT_GT(shots, 0);
    struct {
        const char* element;
        const std::type_info& kind;
    } kinds[] = {{"F", typeid(MagicCastFireSpecial)}, {"E", typeid(MagicCastVoltSplash)}, {"I", typeid(MagicCastFreeze)},
                 {"H", typeid(MagicCastHeal)}, {"N", typeid(MagicCastScatter)}};
    for (auto& row : Rows("OrbTemplate")) {
        std::string prefab = row["prefab"], element = row["element"];
        ASSERT_TRUE(reg.Has(prefab)) << prefab;
        Orb* orb = reg.Get(prefab)->GetComponent<Orb>();
        ASSERT_NE(orb, nullptr);
        ASSERT_EQ(orb->m_Projectiles.size(), 4u) << prefab;
        // The index in m_Projectiles is the grade itself: entry 0 must carry Level 0 and entry 3
        // must carry Level 3.
        for (int g = 0; g < 4; ++g) {
            MagicCast* cast = orb->m_Projectiles[size_t(g)]->GetComponent<MagicCast>();
            ASSERT_NE(cast, nullptr);
            EXPECT_EQ(cast->Level, g);
            // Only the entry with the orb's own letter is compared, so an "E" orb must hold
            // MagicCastVoltSplash at all four grades.
            for (auto& k : kinds)
                if (element == k.element) {
                    EXPECT_TRUE(cast->TypeInfo() == k.kind) << prefab << " " << g;
                }
        }
    }
}

}  // namespace
