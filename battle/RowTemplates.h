#pragma once
// The templates the data rows name, in one list: the equipment models, the casts the weapons
// and orbs fire, the minion fighters and the enemy kinds. The game registers them as it starts
// (RegisterGameScenes); the data check resolves every template reference of the rows against
// exactly what this registers, so a row naming anything else fails the check.
void RegisterRowTemplates();
