#pragma once
// Which layers the casts' layers meet. "AllyAttack" and "EnemyAttack" meet the other side's
// fighters, walls and obstacles; their "...NoCollision" twins only the other side's fighters;
// "EnemyAttackArea" (hazards and beams) only "Ally". No attack layer meets another attack
// layer, the ground, doors, waypoints or traps: a flying cast takes whatever else it touches
// for a fighter.
namespace engine {
class PhysicsSystem;
}

void ApplyAttackLayers(engine::PhysicsSystem& physics);
