#pragma once
// What makes each boss template its own beyond the shared enemy dressing: its fighter class,
// its casts, hazards and markers, its add-ons and the enemies it calls up (the plain kinds of
// the boss's major stage, with that stage's numbers).
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

class EnemyActor;

namespace BossTemplates {

// Puts the boss's own fighter on `root` (before the shared dressing, which then uses it).
void AddFighter(engine::SceneObject& root, const std::string& kind);
// The boss's own parts, for the boss of major stage `major`.
void Dress(engine::SceneObject& root, EnemyActor& boss, const std::string& kind, int major);
// The kinds that fight the plain stages of that major stage (normal mode), as the tuning lists them.
std::vector<std::string> PlainKindsOf(int major);

}  // namespace BossTemplates
