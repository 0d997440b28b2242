// The step's shortcuts through Box2D (no opening contact update while the contacts are as the
// last update left them; round bodies turned without SetTransform) must change nothing: a busy
// scene played with and without them gives the same events with the same numbers, and the
// same bodies in the same places, bit for bit.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

std::vector<std::string>* g_Trace = nullptr;

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%a", double(v));
    return buf;
}
std::string Vec(const glm::vec3& v) { return Num(v.x) + "," + Num(v.z); }

class Recorder : public ComponentT<Recorder> {
public:
    void Add(const std::string& s) {
        if (g_Trace) g_Trace->push_back(Owner().Name() + " " + s);
    }
    void OnOverlapBegin(Collider& other) override { Add("overlap+ " + other.Owner().Name()); }
    void OnOverlapEnd(Collider& other) override { Add("overlap- " + other.Owner().Name()); }
    void OnContactBegin(const Collision& c) override {
        Add("contact+ " + c.gameObject->Name() + " " + Vec(c.point) + " " + Vec(c.normal) + " " + Vec(c.relativeVelocity));
    }
    void OnContactEnd(const Collision& c) override { Add("contact- " + c.gameObject->Name()); }
};

// Walks a random zigzag and faces where it goes; now and then jumps (a teleport).
class Zigzag : public ComponentT<Zigzag> {
public:
    glm::vec3 dir{1, 0, 0};
    float speed = 0.06f;
    int steps = 0;
    void PhysicsTick() override {
        ++steps;
        if (Random::Value() < 0.08f) {
            const float x = Random::Range(-1.f, 1.f);
            dir = glm::vec3(x, 0, Random::Range(-1.f, 1.f));
            if (glm::length(dir) > 1e-3f) GetTransform().LookAt(GetTransform().Position() + dir);
        }
        glm::vec3 p = GetTransform().Position() + dir * speed;
        if (steps % 97 == 0) p = {Random::Range(-4.f, 4.f), 0, Random::Range(0.f, 12.f)};
        p.x = glm::clamp(p.x, -5.f, 5.f);
        p.z = glm::clamp(p.z, -1.f, 13.f);
        GetTransform().SetPosition(p);
    }
};

class PhysicsShortcutTest : public testing_support::EngineTest {
protected:
    SceneObject& Make(const std::string& name, const char* layer, glm::vec3 pos) {
        SceneObject& o = Scene().CreateObject(name);
        o.SetLayer(Layers::NameToLayer(layer));
        o.GetTransform().SetPosition(pos);
        o.AddComponent<Recorder>();
        return o;
    }
    template <typename C>
    C& Add(SceneObject& o, bool trigger = false) {
        C* c = o.AddComponent<C>();
        c->SetTrigger(trigger);
        return *c;
    }

    // Plays the scene for `steps` fixed steps; the trace holds every event and, every few
    // steps, where each body stands and its Box2D angle.
    std::vector<std::string> Play(bool shortcuts, int steps) {
        engine = std::make_unique<Engine>();
        Random::InitState(77);
        std::vector<std::string> trace;
        g_Trace = &trace;
        PhysicsSystem& physics = PhysicsSystem::Of(*engine);
        physics.SetStepShortcuts(shortcuts);

        Add<BoxCollider>(Make("Ground", "Ground", {0, 0, 6})).SetSize({11, 1, 15});
        Add<BoxCollider>(Make("WallL", "Wall", {-5.5f, 0, 6})).SetSize({1, 1, 15});
        Add<BoxCollider>(Make("WallR", "Wall", {5.5f, 0, 6})).SetSize({1, 1, 15});
        for (int i = 0; i < 8; ++i)
            Add<BoxCollider>(Make("Prop" + std::to_string(i), "Obstacles", {float(i % 4) * 2.5f - 4, 0, float(i) * 1.6f}))
                .SetSize({1, 1, 1.2f});
        Add<CircleCollider>(Make("Zone", "Trap", {0, 0, 6}), true).SetRadius(2.f);

        std::vector<SceneObject*> walkers;
        for (int i = 0; i < 24; ++i) {
            const bool round = i % 3 != 0;
            SceneObject& o = Make("W" + std::to_string(i), i % 2 ? "Enemy" : "Ally",
                                  {Random::Range(-4.f, 4.f), 0, Random::Range(0.f, 12.f)});
            if (round)
                Add<CircleCollider>(o).SetRadius(0.4f);
            else
                Add<BoxCollider>(o).SetSize({0.6f, 1, 0.9f});
            if (i == 5) {  // a round body with an offset circle on a child: not round as a whole
                SceneObject& arm = Scene().CreateObject("Arm", &o);
                arm.SetLayer(o.Layer());
                arm.GetTransform().SetLocalPosition({0.5f, 0, 0});
                Add<CircleCollider>(arm).SetRadius(0.2f);
            }
            if (i == 7) o.AddComponent<Rigidbody>()->SetKinematic(true);
            o.AddComponent<Zigzag>()->speed = 0.03f + 0.01f * float(i % 5);
            walkers.push_back(&o);
        }
        // A pushed body that rolls into a wall and falls asleep there.
        SceneObject& rock = Make("Rock", "Enemy", {3.f, 0, 10});
        Add<CircleCollider>(rock).SetRadius(0.5f);
        Rigidbody* rb = rock.AddComponent<Rigidbody>();
        rb->SetVelocity({3, 0, 0});
        rb->SetDrag(2.f);

        for (int s = 0; s < steps; ++s) {
            if (s == 120) walkers[2]->SetLayer(Layers::NameToLayer("Enemy"));  // refilter
            if (s == 150) walkers[4]->GetComponent<Collider>()->SetEnabled(false);
            if (s == 170) walkers[4]->GetComponent<Collider>()->SetEnabled(true);
            if (s == 200) walkers[8]->GetComponent<CircleCollider>()->SetRadius(0.7f);
            if (s == 230) walkers[10]->GetComponent<CircleCollider>()->SetCenter({0.3f, 0, 0});
            if (s == 260) rb->AddForce({-400, 0, 0});  // wakes the sleeping rock
            if (s == 300) walkers[7]->GetComponent<Rigidbody>()->SetKinematic(false);
            if (s == 330) physics.IgnoreLayerCollision(Layers::NameToLayer("Enemy"), Layers::NameToLayer("Ally"));
            engine->Step(Time::fixedDeltaTime());
            if (s % 5 == 0) {
                for (SceneObject* o : walkers) {
                    const PhysicsBody* rec = physics.BodyOf(*o->GetComponent<Collider>());
                    if (!rec) continue;
                    trace.push_back(o->Name() + " at " + Num(rec->body->GetPosition().x) + "," +
                                    Num(rec->body->GetPosition().y) + " angle " + Num(rec->body->GetAngle()));
                }
                trace.push_back("rock at " + Vec(rock.GetTransform().Position()));
            }
        }
        g_Trace = nullptr;
        engine.reset();
        return trace;
    }
};

// Plays in a child process and hands the trace back through a file: both plays start from the
// same process state, so their objects get the same handles (the order of the body map, and
// with it of Box2D's pairs, follows the handles).
std::vector<std::string> PlayApart(const std::function<std::vector<std::string>()>& play, const std::string& file) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const std::vector<std::string> trace = play();
        std::ofstream out(file);
        for (const std::string& line : trace) out << line << "\n";
        out.close();
        std::_Exit(out ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> trace;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) trace.push_back(line);
    return trace;
}

TEST_F(PhysicsShortcutTest, ABusySceneHappensExactlyAsWithBox2DsOwnCalls) {
    const std::vector<std::string> direct = PlayApart([&] { return Play(false, 420); }, dir->File("direct.txt"));
    const std::vector<std::string> shortcut = PlayApart([&] { return Play(true, 420); }, dir->File("shortcut.txt"));
    size_t events = 0;
    for (const std::string& line : direct)
        if (line.find(" at ") == std::string::npos) ++events;
    EXPECT_GT(events, 100u);  // the scene is busy enough to show a difference
    ASSERT_EQ(direct.size(), shortcut.size());
    for (size_t i = 0; i < direct.size(); ++i) ASSERT_EQ(direct[i], shortcut[i]) << "line " << i;
}

}  // namespace
