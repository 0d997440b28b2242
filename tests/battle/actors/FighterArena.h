#pragma once
// A small fenced field with two sides of fighters that find, chase and hit each other through
// their animators: the ally side a hero-kind and two minion-kind warriors, the enemy side three
// melee enemies. Shared by the arena tests, the screenshot and the benchmark.
#include <string>
#include <vector>

#include "battle/actors/AIActor.h"
#include "battle/actors/FighterBody.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"

namespace fighter_arena {

struct Side {
    std::vector<Actor*> actors;
};

// A fighter of the arena: it fights whoever stands on the other side.
class ArenaFighter : public engine::ComponentT<ArenaFighter, AIActor> {
public:
    Side* opponents = nullptr;
    Side* allies = nullptr;
    const std::vector<Actor*>& GetOpponents() override { return opponents ? opponents->actors : m_None; }
    const std::vector<Actor*>& GetAllies() override { return allies ? allies->actors : m_None; }
    // Back in idle with a living target (an attack just ended) it goes after it again.
    void StateIdleAction() override {
        Actor::StateIdleAction();
        if (!m_IsDead && IsFoundTarget()) {
            MoveToTarget();
            TryAttack();
        }
    }
    // The enemy kinds' clips name their own damage hook; the arena's fighters have none.
    bool OnAnimationEvent(const std::string& name, const std::string& argument) override {
        if (name == "AssignDamageIfNotAssigned") return true;
        return AIActor::OnAnimationEvent(name, argument);
    }

private:
    std::vector<Actor*> m_None;
};

struct Arena {
    Side allies, enemies;
    std::vector<ArenaFighter*> all;
    engine::NavMeshSurface* surface = nullptr;
};

inline ArenaFighter& MakeFighter(engine::Scene& scene, Arena& arena, const std::string& name, bool ally, Actor::Type kind,
                                 const std::string& letter, glm::vec3 pos) {
    using engine::Color;
    engine::SceneObject& o = scene.CreateObject(name);
    o.SetLayer(engine::Layers::NameToLayer(ally ? "Ally" : "Enemy"));
    o.SetTag(ally ? "Ally" : "Enemy");
    o.GetTransform().SetPosition(pos);
    o.GetTransform().SetEulerAngles({0, ally ? 0.f : 180.f, 0});
    FighterBodyLook bodyLook;
    bodyLook.letter = letter;
    bodyLook.allySide = ally;
    bodyLook.color = !ally ? Color(0.85f, 0.3f, 0.3f, 1) : kind == Actor::Type::PLAYER ? Color(0.3f, 0.55f, 0.95f, 1) : Color(0.35f, 0.8f, 0.85f, 1);
    FighterParts parts = BuildFighterBody(o, bodyLook);
    engine::SceneObject& hitbox = o.CreateChild("Hitbox");
    hitbox.SetLayer(o.Layer());
    hitbox.SetTag(o.Tag());
    hitbox.AddComponent<engine::CircleCollider>()->SetRadius(bodyLook.radius);
    auto* anim = o.AddComponent<engine::Animator>();
    anim->SetController(ally ? "animators/minion_warrior" : "animators/enemy_melee");
    auto* agent = o.AddComponent<engine::NavAgent>();
    agent->SetRadius(0.4f);
    agent->SetSpeed(2.5f);
    agent->SetStoppingDistance(0.8f);
    auto* f = o.AddComponent<ArenaFighter>();
    parts.ApplyTo(*f);
    f->m_ActorType = kind;
    f->m_Info.MaxHealth = f->m_Info.Health = ally ? 120.f : 110.f;
    f->m_Info.Damage = kind == Actor::Type::PLAYER ? 14.f : 9.f;
    f->m_Info.CriticalProb = kind == Actor::Type::PLAYER ? 0.35f : 0.1f;
    f->m_Info.AttackRange = 1.3f;
    f->m_Info.AutoAttackRange = 30.f;
    f->m_Info.MoveSpeedRate = 1.f;
    f->opponents = ally ? &arena.enemies : &arena.allies;
    f->allies = ally ? &arena.allies : &arena.enemies;
    (ally ? arena.allies : arena.enemies).actors.push_back(f);
    arena.all.push_back(f);
    return *f;
}

// 9 x 15 units of ground between walls, seen as the battle camera sees its field.
// `a` must stay where it is: the fighters point at its sides.
inline void Build(engine::Scene& scene, Arena& a, int perSide = 3) {
    using namespace engine;
    auto& camObj = scene.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.AddComponent<Camera>()->SetOrthographicSize(11.f);
    auto& rigObj = scene.CreateObject("CM vcam");
    auto* rig = rigObj.AddComponent<VirtualCamera>();
    rig->m_OrthographicSize = 11.f;
    rig->m_FollowOffset = {0, 20, 0};
    rigObj.AddComponent<CameraNoise>();

    auto& ground = scene.CreateObject("Ground");
    ground.SetLayer(Layers::NameToLayer("Ground"));
    auto* gs = ground.AddComponent<SpriteRenderer>();
    gs->m_Sprite = "box";
    gs->m_Size = {9, 15};
    gs->m_Color = Color(0.33f, 0.45f, 0.3f, 1);
    gs->m_Pattern = "checker";
    gs->m_PatternSpacing = 1.f;
    gs->m_PatternColor = Color(0, 0, 0, 0.12f);
    auto* gc = ground.AddComponent<BoxCollider>();
    gc->SetSize({9, 1, 15});
    gc->SetTrigger(true);
    auto wall = [&](glm::vec3 pos, glm::vec3 size) {
        SceneObject& o = scene.CreateObject("Wall");
        o.SetLayer(Layers::NameToLayer("Wall"));
        o.GetTransform().SetPosition(pos);
        o.AddComponent<BoxCollider>()->SetSize(size);
        auto* s = o.AddComponent<SpriteRenderer>();
        s->m_Sprite = "box";
        s->m_Size = {size.x, size.z};
        s->m_Color = Color(0.45f, 0.33f, 0.22f, 1);
        s->SetSortingOrder(2);
    };
    wall({-5, 0, 0}, {1, 1, 17});
    wall({5, 0, 0}, {1, 1, 17});
    wall({0, 0, -8}, {11, 1, 1});
    wall({0, 0, 8}, {11, 1, 1});
    a.surface = scene.CreateObject("Surface").AddComponent<NavMeshSurface>();

    BuildFighterServices(scene);
    // Rows of up to five a side, the first row 7 units from the other side's.
    const int perRow = perSide < 5 ? perSide : 5;
    for (int i = 0; i < perSide; ++i) {
        int col = i % perRow, row = i / perRow;
        float x = perRow == 1 ? 0.f : -2.f - (perRow > 3 ? 1.f : 0.f) + (4.f + (perRow > 3 ? 2.f : 0.f)) * float(col) / float(perRow - 1);
        float z = 3.5f + 1.1f * float(row) + 0.3f * float(col % 2);
        MakeFighter(scene, a, "Ally" + std::to_string(i), true, i == 0 ? Actor::Type::PLAYER : Actor::Type::MINION,
                    i == 0 ? "H" : "W", {x, 0, -z});
        MakeFighter(scene, a, "Enemy" + std::to_string(i), false, Actor::Type::ENEMY, "E", {-x, 0, z});
    }
}

// The mesh is baked from the colliders once a physics step has put them in the world.
inline void BakeNavMesh(Arena& a) {
    if (a.surface) a.surface->BuildNavMesh();
}

}  // namespace fighter_arena
