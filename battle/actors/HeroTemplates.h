#pragma once
// The hero's template and the equipment models the item tables name: three weapons, three
// armours, four helmets and the orb. The battle wears them on the hero's bones; the lobby's
// equipment preview shows the same models.
namespace engine {
class SceneObject;
}

// Registers every equipment template that is not registered yet (safe to call again).
void EnsureEquipmentTemplates();
// The hero's template ("Hero"), registered on first use with the equipment templates.
engine::SceneObject& HeroTemplate();
