#pragma once
// Fighters for the battle tests: a concrete Actor whose opponents are a list the test fills,
// a random source the test scripts, and a fixture that makes fighters on the two sides.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/actors/Actor.h"
#include "battle/combat/AttackLayers.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Random.h"
#include "foundation/SoundManager.h"
#include "tests/support/TestSupport.h"

namespace battle_test {

class TestActor : public engine::ComponentT<TestActor, Actor> {
public:
    std::vector<Actor*> opponents, allies;
    int focusCalls = 0, defocusCalls = 0, autoMoveCalls = 0, attackAnimations = 0, damagableCalls = 0;
    Actor* lastDefocused = nullptr;

    const std::vector<Actor*>& GetOpponents() override { return opponents; }
    const std::vector<Actor*>& GetAllies() override { return allies; }
    void FocusTarget(Actor* t) override {
        ++focusCalls;
        Actor::FocusTarget(t);
    }
    void DefocusTarget(Actor* t) override {
        ++defocusCalls;
        lastDefocused = t;
    }
    void AutoMove() override { ++autoMoveCalls; }
    void PlayAttackAnimation() override { ++attackAnimations; }
    void SetDamagable(bool v) override {
        if (v) ++damagableCalls;
    }
};

// Plays back listed uniform draws ([0, 1]); ints answer their minimum.
class ScriptedDraws : public engine::IRandomSource {
public:
    ScriptedDraws() { engine::Random::SetSource(this); }
    ~ScriptedDraws() override { engine::Random::SetSource(nullptr); }
    std::deque<float> values;
    int drawn = 0;
    int Range(int minInclusive, int) override { return minInclusive; }
    float Range(float a, float b) override { return a + (b - a) * Value(); }
    float Value() override {
        if (values.empty()) throw std::logic_error("no scripted draw left");
        float v = values.front();
        values.pop_front();
        ++drawn;
        return v;
    }
    // The two draws that make the spread land on its centre (cos(pi/2) = 0).
    void Centre() {
        values.push_back(0.5f);
        values.push_back(0.25f);
    }
};

class ActorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ApplyAttackLayers(engine::PhysicsSystem::Of(*engine));
        SoundManager::CreateInScene(Scene());
    }

    // A fighter on "Ally" or "Enemy" with a circle collider on a child (as the templates have).
    TestActor& Make(const std::string& name, bool ally, glm::vec3 pos = {0, 0, 0}) {
        engine::SceneObject& o = Scene().CreateObject(name);
        o.SetLayer(engine::Layers::NameToLayer(ally ? "Ally" : "Enemy"));
        o.SetTag(ally ? "Ally" : "Enemy");
        o.GetTransform().SetPosition(pos);
        engine::SceneObject& body = o.CreateChild("Collider");
        body.SetLayer(o.Layer());
        body.SetTag(o.Tag());
        body.AddComponent<engine::CircleCollider>();
        o.CreateChild("Numbers").AddComponent<DamageTextGenerator>();
        auto* a = o.AddComponent<TestActor>();
        a->m_ActorType = ally ? Actor::Type::PLAYER : Actor::Type::ENEMY;
        return *a;
    }
};

}  // namespace battle_test
