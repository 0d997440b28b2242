/*
 * Provides the arena pieces of each major stage as builder functions that the template registry
 * holds by name. RegisterAll hands over the builders, and objects, colliders and sprites are made
 * when a builder runs on a root. The helpers add single sprites or colliders, and the piece
 * builders combine them and give the made parts to Door, Torch and Props through their references.
 * Positions are local to the root, with x across the room and z rising toward the door. Sorting
 * orders stack the flat sprites: ground 0, walls and passage 6, door 7, boss mark 8, props 10,
 * torches 30 to 32.
 */
#include "battle/stage/StageTemplates.h"

#include <string>

#include "battle/map/Door.h"
#include "battle/map/Props.h"
#include "battle/stage/Torch.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/SpriteRenderer.h"

using engine::Color;
using engine::SceneObject;

namespace {

struct Palette {
    Color ground, wall, obstacle;
};

// One look per major stage: forest, gorge, snow, dunes, ruins, mire, quarry, keep, ...
const Palette kPalettes[StageTemplates::kMajorStages] = {
    {{0.30f, 0.44f, 0.28f, 1}, {0.36f, 0.27f, 0.20f, 1}, {0.80f, 0.76f, 0.62f, 1}},
    {{0.50f, 0.40f, 0.30f, 1}, {0.42f, 0.30f, 0.24f, 1}, {0.86f, 0.80f, 0.66f, 1}},
    {{0.72f, 0.78f, 0.84f, 1}, {0.40f, 0.46f, 0.56f, 1}, {0.36f, 0.52f, 0.78f, 1}},
    {{0.78f, 0.66f, 0.42f, 1}, {0.58f, 0.42f, 0.26f, 1}, {0.60f, 0.44f, 0.30f, 1}},
    {{0.34f, 0.46f, 0.48f, 1}, {0.30f, 0.34f, 0.38f, 1}, {0.82f, 0.84f, 0.74f, 1}},
    {{0.32f, 0.38f, 0.30f, 1}, {0.26f, 0.30f, 0.24f, 1}, {0.78f, 0.72f, 0.52f, 1}},
    {{0.46f, 0.44f, 0.42f, 1}, {0.32f, 0.30f, 0.30f, 1}, {0.86f, 0.76f, 0.50f, 1}},
    {{0.30f, 0.28f, 0.36f, 1}, {0.22f, 0.20f, 0.28f, 1}, {0.78f, 0.74f, 0.86f, 1}},
    {{0.42f, 0.24f, 0.22f, 1}, {0.30f, 0.16f, 0.14f, 1}, {0.88f, 0.74f, 0.56f, 1}},
    {{0.24f, 0.28f, 0.40f, 1}, {0.16f, 0.18f, 0.30f, 1}, {0.76f, 0.82f, 0.92f, 1}},
};

// The battle scene lays its grid out in square cells of one unit.
constexpr float kCellW = 1.f, kCellD = 1.f;

// Returns the renderer so that a caller can override single settings afterwards, as the ground,
// the flames and the passage do to clear the dark outline set here.
engine::SpriteRenderer* Sprite(SceneObject& o, const char* shape, glm::vec2 size, Color color, int order,
                               const char* pattern = "solid") {
    auto* s = o.AddComponent<engine::SpriteRenderer>();
    s->m_Sprite = shape;
    s->m_Size = size;
    s->m_Color = color;
    s->m_Pattern = pattern;
    s->m_OutlineColor = Color(0.05f, 0.05f, 0.06f, 0.9f);
    s->m_OutlineWidth = 1.5f;
    s->SetSortingOrder(order);
    return s;
}

// The layer is set on the object and not on the collider, so pieces with different roles, such as
// the door and the trigger behind it, need objects of their own.
engine::BoxCollider* Box(SceneObject& o, const char* layer, glm::vec3 size, bool trigger = false) {
    o.SetLayer(engine::Layers::NameToLayer(layer));
    auto* c = o.AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    if (trigger) c->SetTrigger(true);
    return c;
}

// The size is a footprint seen from above: its y becomes the collider's z, with a fixed height of
// 1. The same pair sizes the sprite, so the drawn wall matches the blocking box.
SceneObject& WallPiece(SceneObject& parent, const char* name, glm::vec3 at, glm::vec2 size, const Palette& p) {
    SceneObject& w = parent.CreateChild(name);
    w.GetTransform().SetLocalPosition(at);
    Box(w, "Wall", {size.x, 1.f, size.y});
    Sprite(w, "box", size, p.wall, 6, "stripes")->m_PatternSpacing = 0.3f;
    return w;
}

SceneObject& Fire(SceneObject& torch, const char* name, Color flame) {
    SceneObject& f = torch.CreateChild(name);
    f.GetTransform().SetLocalPosition({0, 0.5f, 0});
    auto* glow = Sprite(f, "circle", {0.5f, 0.5f}, flame, 31);
    glow->m_OutlineColor = Color::Clear();
    auto* ps = f.AddComponent<engine::ParticleSystem>();
    ps->m_Loop = true;
    ps->m_Duration = 1.f;
    ps->m_StartLifetime = 0.6f;
    ps->m_StartSpeed = 1.2f;
    ps->m_StartSize = 0.22f;
    ps->m_StartColor = flame;
    ps->m_RateOverTime = 24.f;
    ps->m_Shape = engine::ParticleSystem::EmitShape::Circle;
    ps->m_ShapeRadius = 0.15f;
    ps->m_GravityModifier = -0.05f;
    ps->SetSortingOrder(32);
    return f;
}

void BuildTop(SceneObject& root, const Palette& p) {
    // The door fills the gap in the middle of the far wall, two cells wide.
    WallPiece(root, "WallLeft", {-3.5f, 0, 0.3f}, {5.f, 0.6f}, p);
    // Centre 3.5 and width 5 cover x from 1 to 6, and the left piece mirrors this, leaving -1 to 1
    // for the door of width 2. Changing one of these widths means changing the others.
    WallPiece(root, "WallRight", {3.5f, 0, 0.3f}, {5.f, 0.6f}, p);

    SceneObject& doorObj = root.CreateChild("Door");
    doorObj.GetTransform().SetLocalPosition({0, 0, 0.3f});
    auto* door = doorObj.AddComponent<Kelvane::Door>();
    door->m_Collider.Reset(Box(doorObj, "Wall", {2.f, 1.f, 0.6f}));
    auto* animator = doorObj.AddComponent<engine::Animator>();
    animator->SetController("animators/door.json");
    door->m_Animator.Reset(animator);
    auto* leaf = Sprite(doorObj, "box", {2.f, 0.6f}, Color(0.55f, 0.33f, 0.16f, 1), 7, "stripes");
    leaf->m_LabelSize = 0.45f;
    door->m_Leaf.Reset(leaf);
    SceneObject& mark = doorObj.CreateChild("BossMark");
    mark.GetTransform().SetLocalPosition({0, 0, 1.1f});
    auto* star = Sprite(mark, "star", {1.2f, 1.2f}, Color(0.62f, 0.16f, 0.86f, 1), 8);
    star->m_Label = "!";
    star->m_LabelSize = 0.5f;
    mark.SetActive(false);
    door->m_BossMark.Reset(&mark);

    // Behind the door: walking in while it is open moves on to the next minor stage.
    SceneObject& next = root.CreateChild("ToNextStage");
    next.GetTransform().SetLocalPosition({0, 0, 0.95f});
    // The trigger covers z from 0.7 to 1.2 while the door's collider ends at 0.6, so a closed door
    // stands between the room and the trigger.
    Box(next, "ToNextStage", {2.f, 1.f, 0.5f}, true);
    // Drawn as the dark passage the open doorway leads into, from the door's far side to the
    // trigger's end, so the way on reads as one opening and not as a box lying beyond the wall.
    SceneObject& passage = next.CreateChild("Passage");
    // The parent is centred at z 0.95, so this offset gives 0.90, and a depth of 0.6 then runs
    // from 0.6 to 1.2.
    passage.GetTransform().SetLocalPosition({0, 0, -0.05f});
    Sprite(passage, "box", {2.f, 0.6f}, Color(0.08f, 0.08f, 0.1f, 1), 6)->m_OutlineColor = Color::Clear();

    for (auto [name, x] : {std::pair{"TorchLeft", -1.6f}, std::pair{"TorchRight", 1.6f}}) {
        SceneObject& t = root.CreateChild(name);
        t.GetTransform().SetLocalPosition({x, 0, 0.0f});
        Sprite(t, "circle", {0.45f, 0.45f}, Color(0.18f, 0.14f, 0.12f, 1), 30);
        auto* torch = t.AddComponent<Torch>();
        SceneObject& yellow = Fire(t, "YellowFire", Color(1.f, 0.82f, 0.2f, 1));
        SceneObject& blue = Fire(t, "BlueFire", Color(0.3f, 0.55f, 1.f, 1));
        // Torch switches the object that owns each particle system on and off, so each fire has to
        // be a separate child.
        torch->m_YellowFire.Reset(yellow.GetComponent<engine::ParticleSystem>());
        torch->m_BlueFire.Reset(blue.GetComponent<engine::ParticleSystem>());
    }
}

// The visible shape sits in a child while the collider stays on the root, so Props can be given
// the model alone.
SceneObject& PropModel(SceneObject& root, const char* shape, glm::vec2 size, Color color, const char* pattern, bool randomTurn) {
    SceneObject& model = root.CreateChild("Model");
    auto* s = Sprite(model, shape, size, color, 10, pattern);
    s->m_PatternColor = Color(0, 0, 0, 0.3f);
    s->m_PatternSpacing = 0.22f;
    auto* props = root.AddComponent<Kelvane::Props>();
    props->hasRandomRotation = randomTurn;
    props->m_Model.Reset(&model);
    return model;
}

// A name that is already taken keeps its first builder, so calling RegisterAll again changes
// nothing.
void Register(const std::string& name, const std::function<void(SceneObject&)>& builder) {
    auto& registry = engine::TemplateRegistry::Instance();
    if (!registry.Has(name)) registry.Register(name, builder);
}

}  // namespace

namespace StageTemplates {

void RegisterAll() {
    for (int major = 1; major <= kMajorStages; ++major) {
        // Major stage 1 reads entry 0. The builders capture this palette by reference, which stays
        // valid after the loop because kPalettes has static lifetime; a local copy would not.
        const Palette& p = kPalettes[major - 1];
        const std::string n = "Stage" + std::to_string(major) + "_";
        Register(n + "Up", [&p](SceneObject& root) { BuildTop(root, p); });
        // The wall covers z from -1.1 to -0.5, ending where the ground begins. Its width of 12.2
        // reaches x 6.1 on both sides, the outer faces of the side walls, which closes the
        // corners.
        Register(n + "Down", [&p](SceneObject& root) { WallPiece(root, "Wall", {0, 0, -0.8f}, {12.2f, 0.6f}, p); });
        // Centre 5.8 and width 0.6 put the inner face 5.5 from the middle, exactly at the edge of
        // the ground, which is 11 wide.
        Register(n + "Left", [&p](SceneObject& root) { WallPiece(root, "Wall", {-5.8f, 0, 9.6f}, {0.6f, 21.4f}, p); });
        Register(n + "Right", [&p](SceneObject& root) { WallPiece(root, "Wall", {5.8f, 0, 9.6f}, {0.6f, 21.4f}, p); });
        Register(n + "Ground", [&p](SceneObject& root) {
            SceneObject& g = root.CreateChild("Ground");
            // A depth of 20 around 9.5 gives z from -0.5 to 19.5, so cells of one unit have their
            // centres on whole numbers: rows from z 0 and columns from x -5 to 5.
            g.GetTransform().SetLocalPosition({0, 0, 9.5f});
            Box(g, "Ground", {11.f, 0.1f, 20.f});
            auto* s = Sprite(g, "box", {11.f, 20.f}, p.ground, 0, "checker");
            s->m_PatternSpacing = kCellW;
            s->m_PatternColor = Color(0, 0, 0, 0.1f);
            s->m_OutlineColor = Color::Clear();
        });
        // Entry 0 of the map builder's list (never placed) and the wall that blocks moves and shots.
        for (const char* wall : {"Wall1", "Wall2"})
            Register(n + wall, [&p](SceneObject& root) {
                // At 0.96 of a cell, walls in neighbouring cells keep a gap of 0.04 between them.
                Box(root, "Wall", {kCellW * 0.96f, 1.f, kCellD * 0.96f});
                PropModel(root, "box", {kCellW * 0.96f, kCellD * 0.96f}, p.wall * Color(1.25f, 1.25f, 1.25f, 1), "grid", false);
            });
        // A low obstacle: blocks moves, shots pass over it.
        Register(n + "Obstacle", [&p](SceneObject& root) {
            root.SetLayer(engine::Layers::NameToLayer("Obstacles"));
            // The diameter of 0.9 equals the diamond's size. Box would add a square collider, so
            // the layer is set separately above.
            root.AddComponent<engine::CircleCollider>()->SetRadius(0.45f);
            PropModel(root, "diamond", {0.9f, 0.9f}, p.obstacle, "dots", true);
        });
        Register(n + "Trap1", [](SceneObject& root) {
            // As a trigger the trap does not block movement. At 0.8 of a cell it leaves a margin
            // of 0.1 on each side that does not set it off.
            Box(root, "Trap", {kCellW * 0.8f, 1.f, kCellD * 0.8f}, true);
            PropModel(root, "cross", {0.8f, 0.8f}, Color(0.92f, 0.36f, 0.16f, 1), "solid", true);
        });
        Register(n + "Trap2", [](SceneObject& root) {
            Box(root, "Trap", {kCellW * 0.8f, 1.f, kCellD * 0.8f}, true);
            auto& model = PropModel(root, "ring", {0.85f, 0.85f}, Color(0.15f, 0.12f, 0.18f, 1), "solid", false);
            model.GetComponent<engine::SpriteRenderer>()->m_RingWidth = 0.2f;
        });
    }
}

}  // namespace StageTemplates
