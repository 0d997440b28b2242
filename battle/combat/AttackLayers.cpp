/*
 * Rewrites the collision row of five attack layers from one table, switching off whatever a row
 * does not list.
 */
#include "battle/combat/AttackLayers.h"

#include <initializer_list>
#include <string_view>

#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"

void ApplyAttackLayers(engine::PhysicsSystem& physics) {
    using engine::Layers;
    struct Rule {
        const char* layer;
        engine::LayerMask meets;
    };
    const Rule rules[] = {
        {"AllyAttack", Layers::GetMask({"Enemy", "Wall", "Obstacles"})},
        {"AllyAttackNoCollision", Layers::GetMask({"Enemy"})},
        {"EnemyAttack", Layers::GetMask({"Ally", "Wall", "Obstacles"})},
        {"EnemyAttackNoCollision", Layers::GetMask({"Ally"})},
        {"EnemyAttackArea", Layers::GetMask({"Ally"})},
    };
    for (const Rule& r : rules) {
        int a = Layers::NameToLayer(r.layer);
        // An unknown layer name gives a negative index, and its row is skipped.
        if (a < 0) continue;
        // Covers all layers, so settings made earlier for these layers do not survive.
        for (int b = 0; b < engine::kLayerCount; ++b) physics.IgnoreLayerCollision(a, b, (r.meets & Layers::Bit(b)) == 0);
    }
}
