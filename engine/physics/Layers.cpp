/*
 * Translates between layer names and layer numbers through one table, built on first use and
 * shared by the functions here. A rename therefore shows in later lookups both ways.
 */
#include "engine/physics/Layers.h"

#include <array>

namespace engine {
namespace {
// The layers the game tests by name, in a fixed order so saved scene values keep meaning.
std::array<std::string, kLayerCount>& Table() {
    static std::array<std::string, kLayerCount> table = [] {
        std::array<std::string, kLayerCount> t;
        const char* names[] = {"Default",     "Ally",        "Enemy",  "AllyAttack", "AllyAttackNoCollision",
                               "EnemyAttack", "EnemyAttackNoCollision", "EnemyAttackArea", "Obstacles",
                               "Wall",        "Ground",      "ToNextStage", "GiveUp", "Continue", "Trap", "UI"};
        int i = 0;
        // The position in the list is the layer number: "Enemy" is 2, "Ground" is 10.
        for (const char* n : names) t[i++] = n;
        return t;
    }();
    return table;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Slots without a name hold empty strings, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    auto& t = Table();
    for (int i = 0; i < kLayerCount; ++i)
        if (t[i] == name) return i;
    return -1;
}

// The reference points into the table, so a later `SetName` on that layer changes the text it
// reads.
const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= kLayerCount) return empty;
    return Table()[layer];
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (auto n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

bool Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return false;
    Table()[layer] = std::move(name);
    return true;
}

}  // namespace engine
