#include "battle/RowTemplates.h"

#include "battle/actors/HeroTemplates.h"
#include "battle/actors/MinionTemplates.h"
#include "battle/combat/CastTemplates.h"
#include "battle/enemies/EnemyTemplate.h"

void RegisterRowTemplates() {
    // The equipment models the item tables name, for the battle and the lobby's preview.
    EnsureEquipmentTemplates();
    // The casts the weapons, enemies and bosses fire, named by the same tables.
    EnsureCastTemplates();
    // The minion fighters the minion items name.
    EnsureMinionTemplates();
    // The enemy kinds the stage rows name (their boss-stage copies are made when a map asks).
    EnemyTemplate::RegisterPlainKinds();
}
