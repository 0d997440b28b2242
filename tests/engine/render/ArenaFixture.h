/*
 * Fills a scene with a fixed, repeatable battle field seen from above, with x running across and z
 * up the screen. Build places everything and hands back the counts and the hero; Unit and Sprite
 * are the helpers it uses for walkers and flat shapes. Positions, phases and colours are
 * constants, so the starting layout is the same on each run and changes afterwards only as frames
 * advance. The screenshot test checks exact draw counts and pixel places against this layout, so
 * adding, moving or removing something here can break it.
 */
#pragma once
// A battle-like arena for the world view: 11 x 19 cells of ground, walls, obstacles of the four
// map colours, 30 walking units with health bars (hero, minions, enemies, a boss), markers,
// particles and lines. Shared by the screenshot test and the render benchmark.
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"

namespace arena_fixture {

// Walks around a centre on a circle, facing where it goes.
class Walker : public engine::ComponentT<Walker> {
public:
    glm::vec3 center{0.f};
    float radius = 1.f;
    // A negative value walks the circle the other way.
    float speed = 1.f;  // radians per second
    float phase = 0.f;
    void Tick() override {
        phase += speed * engine::Time::deltaTime();
        glm::vec3 p = center + glm::vec3(std::cos(phase), 0.f, std::sin(phase)) * radius;
        GetTransform().SetPosition(p);
        // The heading is the direction of travel, the derivative of the circle position, with yaw
        // measured from +z. Speed stays in both terms for its sign: at phase 0 a speed of 1 gives
        // yaw 0, towards +z, and a speed of -1 gives 180.
        float yaw = glm::degrees(std::atan2(-std::sin(phase) * speed, std::cos(phase) * speed));
        GetTransform().SetEulerAngles({0.f, yaw, 0.f});
    }
};

inline engine::SpriteRenderer* Sprite(engine::SceneObject& o, const std::string& shape, glm::vec2 size, engine::Color color,
                                      int order) {
    auto* s = o.AddComponent<engine::SpriteRenderer>();
    s->m_Sprite = shape;
    s->m_Size = size;
    s->m_Color = color;
    s->SetSortingOrder(order);
    return s;
}

struct Arena {
    int units = 0;
    int obstacles = 0;
    // Owned by the scene, so it must not be used once the scene has dropped the object.
    engine::SceneObject* hero = nullptr;
};

// The side is read from the colour: more red than blue makes an enemy, anything else an ally. Tag,
// layer and bar colour all follow this test, so a new ally tint must not have more red than blue.
// Health is out of 100.
inline engine::SceneObject& Unit(engine::Scene& scene, const std::string& name, const std::string& label, engine::Color color,
                                 float size, glm::vec3 center, float radius, float speed, float phase, float health) {
    using namespace engine;
    auto& o = scene.CreateObject(name);
    o.SetTag(color.r > color.b ? "Enemy" : "Ally");
    // No position is set here; the walker places the unit on its circle at its first Tick.
    auto* w = o.AddComponent<Walker>();
    w->center = center;
    w->radius = radius;
    w->speed = speed;
    w->phase = phase;
    o.SetLayer(engine::Layers::NameToLayer(color.r > color.b ? "Enemy" : "Ally"));
    o.AddComponent<CapsuleCollider>()->SetRadius(size * 0.5f);
    auto* body = Sprite(o, "circle", {size, size}, color, 20);
    body->m_OutlineColor = Color(0.05f, 0.05f, 0.08f, 1);
    body->m_OutlineWidth = 2;
    body->m_ShowFacing = true;
    body->m_Label = label;
    body->m_LabelSize = size * 0.45f;
    // The bar sits on a child object so that it moves with the unit.
    auto& barObj = o.CreateChild("HealthBar");
    auto* bar = barObj.AddComponent<BarRenderer>();
    bar->m_MaxValue = 100;
    bar->m_Value = health;
    // Small units still get a readable bar: a 0.7 archer has one 0.9 wide, the 1.8 boss one of
    // 1.8.
    bar->m_Width = std::max(0.9f, size);
    bar->m_OffsetZ = size * 0.5f + 0.25f;
    bar->m_FillColor = color.r > color.b ? Color(0.9f, 0.2f, 0.2f, 1) : Color(0.25f, 0.85f, 0.3f, 1);
    return o;
}

// Expects a scene without an arena, since each call creates a full new set of objects.
inline Arena Build(engine::Scene& scene) {
    using namespace engine;
    Arena a;
    const int cols = 11, rows = 19;
    const float halfW = cols * 0.5f, halfH = rows * 0.5f;

    auto& camObj = scene.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    auto* cam = camObj.AddComponent<Camera>();
    // This is half the visible height, so the view is 21.2 units tall, enough for the 19 rows and
    // the walls. The screenshot test turns world positions into pixels with the same 21.2, and the
    // virtual camera below is given the same size.
    cam->SetOrthographicSize(10.6f);
    auto& rigObj = scene.CreateObject("CM vcam");
    auto* rig = rigObj.AddComponent<VirtualCamera>();
    rig->m_OrthographicSize = 10.6f;
    rig->m_FollowOffset = {0, 20, 0};
    rigObj.AddComponent<CameraNoise>();

    // Ground: two-tone cells.
    auto& ground = scene.CreateObject("Ground");
    auto* g = Sprite(ground, "box", {float(cols), float(rows)}, Color(0.33f, 0.45f, 0.30f, 1), 0);
    g->m_Pattern = "checker";
    g->m_PatternSpacing = 1.f;
    g->m_PatternColor = Color(0.f, 0.f, 0.f, 0.12f);

    // Walls around, with the door gap at the top.
    auto wall = [&](const char* name, glm::vec3 p, glm::vec2 size) {
        auto& w = scene.CreateObject(name);
        w.SetLayer(Layers::NameToLayer("Wall"));
        w.GetTransform().SetPosition(p);
        w.AddComponent<BoxCollider>()->SetSize({size.x, 1.f, size.y});
        auto* s = Sprite(w, "box", size, Color(0.35f, 0.30f, 0.26f, 1), 5);
        s->m_Pattern = "stripes";
        s->m_PatternSpacing = 0.3f;
        s->m_OutlineColor = Color(0.1f, 0.08f, 0.07f, 1);
    };
    // Walls are 0.5 thick and centred 0.25 outside the field, so their inner faces lie on its
    // edge: the left one spans -6 to -5.5. The extra unit of length closes the corners.
    wall("WallLeft", {-halfW - 0.25f, 0, 0}, {0.5f, rows + 1.f});
    wall("WallRight", {halfW + 0.25f, 0, 0}, {0.5f, rows + 1.f});
    wall("WallBottom", {0, 0, -halfH - 0.25f}, {cols + 1.f, 0.5f});
    // The two pieces span -6 to -1 and 1 to 6, leaving a gap of 2 that the door sprite fills
    // exactly. The door gets no collider.
    wall("WallTopL", {-3.5f, 0, halfH + 0.25f}, {5.f, 0.5f});
    wall("WallTopR", {3.5f, 0, halfH + 0.25f}, {5.f, 0.5f});
    auto& door = scene.CreateObject("Door");
    door.GetTransform().SetPosition({0, 0, halfH + 0.25f});
    auto* ds = Sprite(door, "box", {2.f, 0.5f}, Color(0.75f, 0.55f, 0.2f, 1), 5);
    ds->m_Label = "EXIT";
    ds->m_LabelSize = 0.35f;

    // Obstacles: the map colours, each with its own pattern so they differ without colour too.
    struct Ob {
        // Column and row of the cell, counted from 0 at the bottom left.
        int c, r;
        Color color;
        const char* pattern;
        const char* shape;
    };
    const Ob obs[] = {
        {1, 3, Color(0.1f, 0.8f, 0.85f, 1), "dots", "box"},     {2, 3, Color(0.1f, 0.8f, 0.85f, 1), "dots", "box"},
        {8, 5, Color(0.85f, 0.2f, 0.8f, 1), "grid", "box"},     {8, 6, Color(0.85f, 0.2f, 0.8f, 1), "grid", "box"},
        {5, 9, Color(0.95f, 0.85f, 0.15f, 1), "stripes", "circle"}, {3, 13, Color(0.12f, 0.12f, 0.14f, 1), "checker", "box"},
        {4, 13, Color(0.12f, 0.12f, 0.14f, 1), "checker", "box"}, {9, 15, Color(0.1f, 0.8f, 0.85f, 1), "dots", "circle"},
        {0, 10, Color(0.95f, 0.85f, 0.15f, 1), "stripes", "box"},
    };
    for (const Ob& o : obs) {
        auto& ob = scene.CreateObject("Obstacle");
        ob.SetLayer(Layers::NameToLayer("Obstacles"));
        // The half puts the object in the middle of its cell: cell (8, 5) lands at x = -5.5 + 8 +
        // 0.5 = 3 and z = -9.5 + 5 + 0.5 = -4.
        ob.GetTransform().SetPosition({-halfW + o.c + 0.5f, 0, -halfH + o.r + 0.5f});
        // The shape name picks the collider as well as the sprite, and any name but circle gets a
        // box. Both are 0.96 across, which leaves a thin gap between neighbouring cells.
        if (std::string(o.shape) == "circle")
            ob.AddComponent<CircleCollider>()->SetRadius(0.48f);
        else
            ob.AddComponent<BoxCollider>()->SetSize({0.96f, 1.f, 0.96f});
        auto* s = Sprite(ob, o.shape, {0.96f, 0.96f}, o.color, 10);
        s->m_Pattern = o.pattern;
        s->m_PatternSpacing = 0.24f;
        s->m_PatternColor = Color(0, 0, 0, 0.3f);
        s->m_OutlineColor = Color(0.05f, 0.05f, 0.05f, 0.9f);
        ++a.obstacles;
    }

    // Units: the hero, 3 warriors, 3 archers, 22 enemies of a few kinds, one boss.
    Color heroC(0.2f, 0.45f, 0.95f, 1), warriorC(0.3f, 0.7f, 0.95f, 1), archerC(0.45f, 0.85f, 0.75f, 1);
    a.hero = &Unit(scene, "Hero", "H", heroC, 0.9f, {0, 0, -6}, 0.6f, 1.2f, 0.f, 80);
    for (int i = 0; i < 3; ++i) Unit(scene, "Warrior", "W", warriorC, 0.7f, {-2.f + i * 2.f, 0, -7.5f}, 0.4f, 1.5f, i * 1.3f, 60 + i * 10);
    for (int i = 0; i < 3; ++i) Unit(scene, "Archer", "A", archerC, 0.7f, {-3.f + i * 3.f, 0, -4.5f}, 0.4f, -1.3f, i * 0.9f, 100 - i * 20);
    const char* kinds[] = {"S", "B", "G", "K"};
    Color enemyC[] = {Color(0.9f, 0.3f, 0.25f, 1), Color(0.85f, 0.5f, 0.2f, 1), Color(0.7f, 0.25f, 0.45f, 1), Color(0.95f, 0.4f, 0.5f, 1)};
    for (int i = 0; i < 22; ++i) {
        // Indexes both kinds and enemyC, so the two arrays must keep four entries each.
        int k = i % 4;
        // Six enemies to a row, 1.6 apart, with rows 2.6 apart. The last one, i = 21, is fourth in
        // the fourth row at x = 0.8, z = 6.8.
        float x = -4.f + float(i % 6) * 1.6f, z = -1.f + float(i / 6) * 2.6f;
        // Neighbours turn in opposite directions and start at different phases, so they do not
        // move in step. Health falls by 4 for each enemy, from 100 down to 16.
        Unit(scene, "Enemy", kinds[k], enemyC[k], 0.75f, {x, 0, z}, 0.35f + 0.05f * float(i % 3), (i % 2 ? 1.f : -1.f) * 0.9f,
             float(i), 100.f - float(i * 4 % 90));
    }
    auto& boss = Unit(scene, "Boss", "BOSS", Color(0.6f, 0.1f, 0.15f, 1), 1.8f, {2.5f, 0, 6.5f}, 0.3f, 0.5f, 0.f, 65);
    // Unit would size the label at 1.8 x 0.45 = 0.81, too large for four letters in the circle.
    boss.GetComponent<SpriteRenderer>()->m_LabelSize = 0.4f;
    // Added up by hand, so it has to change together with the loops above; the screenshot test
    // expects 30.
    a.units = 1 + 3 + 3 + 22 + 1;

    // Colliders nothing draws: the way to the next stage and a trap; they show in layer colours.
    auto& next = scene.CreateObject("ToNextStage");
    next.SetLayer(Layers::NameToLayer("ToNextStage"));
    next.GetTransform().SetPosition({0, 0, halfH - 0.4f});
    auto* nb = next.AddComponent<BoxCollider>();
    nb->SetSize({2.f, 1.f, 0.6f});
    // Only this collider is made a trigger; the trap below keeps its default.
    nb->SetTrigger(true);
    auto& trap = scene.CreateObject("Trap");
    trap.SetLayer(Layers::NameToLayer("Trap"));
    trap.GetTransform().SetPosition({4.f, 0, -1.5f});
    trap.AddComponent<CircleCollider>()->SetRadius(0.45f);

    // Markers: the hero's selection ring, an attack area, a sprint lane and a meteor target.
    auto& ring = a.hero->CreateChild("Selection");
    auto* rs = Sprite(ring, "ring", {1.3f, 1.3f}, Color(0.3f, 0.9f, 1.f, 0.9f), 15);
    rs->m_RingWidth = 0.08f;
    auto& area = scene.CreateObject("AttackArea");
    area.GetTransform().SetPosition({-2.5f, 0, 3.f});
    Sprite(area, "circle", {2.6f, 2.6f}, Color(1.f, 0.15f, 0.1f, 0.3f), 12)->m_OutlineColor = Color(1, 0.2f, 0.1f, 0.8f);
    auto& lane = scene.CreateObject("SprintArea");
    lane.GetTransform().SetPosition({2.5f, 0, 2.5f});
    lane.GetTransform().SetEulerAngles({0, 180, 0});
    // The arrow sprite is 1 x 1 and gets its real size, 0.9 wide and 3.5 long, from the scale.
    lane.GetTransform().SetLocalScale({0.9f, 1, 3.5f});
    auto* ls = Sprite(lane, "arrow", {1.f, 1.f}, Color(1.f, 0.3f, 0.2f, 0.45f), 12);
    ls->m_OutlineColor = Color(1, 0.3f, 0.2f, 0.9f);
    auto& meteor = scene.CreateObject("MeteoRange");
    meteor.GetTransform().SetPosition({-1.f, 0, -3.f});
    auto* ms = Sprite(meteor, "ring", {2.f, 2.f}, Color(1.f, 0.6f, 0.1f, 0.9f), 12);
    ms->m_RingWidth = 0.12f;
    auto& pickup = scene.CreateObject("Coin");
    pickup.GetTransform().SetPosition({3.5f, 0, -6.f});
    Sprite(pickup, "diamond", {0.45f, 0.45f}, Color(1.f, 0.85f, 0.2f, 1), 14)->m_OutlineColor = Color(0.4f, 0.3f, 0, 1);
    auto& heart = scene.CreateObject("Heart");
    heart.GetTransform().SetPosition({-3.5f, 0, -6.5f});
    Sprite(heart, "star", {0.6f, 0.6f}, Color(1.f, 0.35f, 0.5f, 1), 14);

    // Particles: a fever aura on the hero, sparks on a hit, and a falling meteor shower.
    auto& aura = a.hero->CreateChild("Fever");
    auto* ap = aura.AddComponent<ParticleSystem>();
    ap->m_Shape = ParticleSystem::EmitShape::Circle;
    ap->m_ShapeRadius = 0.5f;
    ap->m_Loop = true;
    ap->m_RateOverTime = 30;
    ap->m_StartSpeed = 0.8f;
    ap->m_StartLifetime = 0.8f;
    ap->m_StartSize = 0.18f;
    ap->m_StartColor = Color(1.f, 0.85f, 0.2f, 1);
    ap->SetSortingOrder(30);
    auto& sparks = scene.CreateObject("HitSparks");
    sparks.GetTransform().SetPosition({0.5f, 0, 1.5f});
    auto* sp = sparks.AddComponent<ParticleSystem>();
    sp->m_Shape = ParticleSystem::EmitShape::Sphere;
    sp->m_Loop = true;
    // With the rate over time at 0, the sparks come from this burst alone.
    sp->m_BurstCount = 20;
    sp->m_Duration = 0.5f;
    sp->m_RateOverTime = 0;
    sp->m_StartSpeed = 3.f;
    sp->m_StartLifetime = 0.45f;
    sp->m_StartSize = 0.15f;
    sp->m_StartColor = Color(1.f, 1.f, 0.7f, 1);
    sp->SetSortingOrder(30);
    auto& shower = scene.CreateObject("Meteo");
    // Starts 3 units above the centre of the meteor target ring, and gravity pulls the particles
    // down towards it.
    shower.GetTransform().SetPosition({-1.f, 3.f, -3.f});
    auto* mp = shower.AddComponent<ParticleSystem>();
    mp->m_Shape = ParticleSystem::EmitShape::Sphere;
    mp->m_ShapeRadius = 0.9f;
    mp->m_Loop = true;
    mp->m_RateOverTime = 40;
    mp->m_StartSpeed = 0.3f;
    mp->m_GravityModifier = 0.5f;
    mp->m_StartLifetime = 0.9f;
    mp->m_StartSize = 0.28f;
    mp->m_StartColor = Color(1.f, 0.45f, 0.1f, 1);
    mp->SetSortingOrder(30);

    // Lines: a laser with a banded texture, an aim trajectory, and a skill circle.
    auto& laser = scene.CreateObject("Laser");
    laser.GetTransform().SetPosition({2.5f, 0, 6.5f});
    auto* lr = laser.AddComponent<LineRenderer>();
    // The line starts at the centre of the boss's circle and does not follow the boss around it.
    lr->SetPositions({{2.5f, 0, 6.5f}, {-4.5f, 0, 8.f}});
    lr->SetWidth(0.35f, 0.2f);
    lr->m_StartColor = Color(0.6f, 0.3f, 1.f, 0.95f);
    lr->m_EndColor = Color(0.9f, 0.6f, 1.f, 0.8f);
    lr->GetMaterial().SetTextureScale("_MainTex", {6.f, 1.f});
    lr->SetSortingOrder(25);
    auto& aim = scene.CreateObject("Trajectory");
    auto* tr = aim.AddComponent<LineRenderer>();
    std::vector<glm::vec3> arc;
    for (int i = 0; i <= 16; ++i) {
        float t = float(i) / 16.f;
        // The bulge goes into z, not height, because a rise in y would not show from straight
        // above. Halfway, at t = 0.5, the point is x = -2.5, z = 5 - 2 + 2 = 5.
        arc.push_back({-4.f + 3.f * t, 0, 5.f - 4.f * t + 2.f * std::sin(t * float(M_PI))});
    }
    tr->SetPositions(arc);
    tr->SetWidth(0.08f, 0.08f);
    tr->m_StartColor = tr->m_EndColor = Color(1.f, 1.f, 1.f, 0.7f);
    tr->SetSortingOrder(25);
    auto& circle = a.hero->CreateChild("HealCircle");
    auto* cr = circle.AddComponent<LineRenderer>();
    // The points are laid out around the origin, so they must be read relative to the hero for the
    // circle to go along.
    cr->m_UseWorldSpace = false;
    std::vector<glm::vec3> pts;
    // Runs to 360 inclusive, so the last of the 361 points falls on the first and closes the
    // circle.
    for (int i = 0; i <= 360; ++i)
        pts.push_back({std::sin(glm::radians(float(i))) * 1.6f, 0, std::cos(glm::radians(float(i))) * 1.6f});
    cr->SetPositions(pts);
    cr->SetWidth(0.07f, 0.07f);
    cr->m_StartColor = cr->m_EndColor = Color(0.3f, 1.f, 0.5f, 0.9f);
    cr->SetSortingOrder(16);
    return a;
}

}  // namespace arena_fixture
