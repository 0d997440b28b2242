#pragma once
// The two minion fighters the minion items name, "Warrior" and "Archer": the shared fighter
// body in the kind's colour, three weapon looks at the hand (dot, blade, star) and three
// armour looks (none, silver, gold outline), the gold aura of a main minion, a smoke puff
// for the removal and a card-use flash; the archer shoots arrows. A minion's invincibility
// sparkle is not its own: it borrows one from the scene's pool for as long as it shows.
#include "engine/core/Scene.h"

// Registers both templates once (safe to call again).
void EnsureMinionTemplates();
// The revive strip's tile template ("MinionRegenIcon").
engine::SceneObject& MinionRegenIconTemplate();
// The invincibility sparkle the minions borrow ("MinionInvincibility").
engine::SceneObject& MinionInvincibilityTemplate();
// Gives the scene's object pool (made when there is none) its list of sparkles.
void AddMinionInvincibilityPool(engine::Scene& scene);
