#pragma once
// The kind of a minion, and of the minion-summon cards: `Revive` is a card kind only (the card
// that brings every fallen minion back), never a fighter's kind.
enum class MinionUnitType { Warrior = 0, Archer = 1, Revive = 2 };
