#pragma once
// The two minion fighters the minion items name, "Warrior" and "Archer": the shared fighter
// body in the kind's colour, three weapon looks at the hand (dot, blade, star) and three
// armour looks (none, silver, gold outline), the gold aura of a main minion, a smoke puff
// for the removal and a card-use flash; the archer shoots arrows.
#include "engine/core/Scene.h"

// Registers both templates once (safe to call again).
void EnsureMinionTemplates();
// The revive strip's tile template ("MinionRegenIcon").
engine::SceneObject& MinionRegenIconTemplate();
