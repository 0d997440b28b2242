// A box resized every frame keeps the pairs it still touches; a begin whose collider left the
// world before it was delivered is dropped with its end.
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Counts overlap events on its own object, so each side of a pair keeps its own tally.
class Counter : public ComponentT<Counter> {
public:
    int begins = 0, ends = 0;
    bool switchOffOnBegin = false;
    void OnOverlapBegin(Collider&) override {
        ++begins;
        // Switching off inside the callback takes the collider out while other begins of the same
        // step may still be waiting.
        if (switchOffOnBegin) Physics::SetCollidersEnabled(Owner(), false);
    }
    void OnOverlapEnd(Collider&) override { ++ends; }
};

class ColliderReshapeTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PhysicsSystem::Of(*engine);
    }
    Counter& Circle(glm::vec3 pos) {
        SceneObject& o = Scene().CreateObject("Circle");
        o.GetTransform().SetPosition(pos);
        o.AddComponent<CircleCollider>()->SetRadius(0.3f);
        return *o.AddComponent<Counter>();
    }
};

// The beam starts at z 0 and is resized along z. Its centre moves with its length, so the near end
// stays put and only the far end changes.
TEST_F(ColliderReshapeTest, ResizingKeepsTouchingPairsAndEndsTheOthersAfterTheNextStep) {
    SceneObject& beam = Scene().CreateObject("Beam");
    auto* box = beam.AddComponent<BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({0.3f, 1, 4});
    box->SetCenter({0, 0, 2});
    Counter& near = Circle({0, 0, 1});
    // This circle covers z 3.2 to 3.8, inside the beam at both 4 and 3.99 but outside it once the
    // length is 2.
    Counter& far = Circle({0, 0, 3.5f});
    Step(0.02f);
    ASSERT_EQ(near.begins, 1);
    ASSERT_EQ(far.begins, 1);
    for (int i = 0; i < 10; ++i) {
        float len = 4.f - 0.01f * float(i % 2);  // changes every frame, both still inside
        box->SetSize({0.3f, 1, len});
        box->SetCenter({0, 0, len / 2});
        Step(0.02f);
    }
    // Ten reshapes must cause no new begin and no end, as would happen if each reshape dropped the
    // pair and found it again.
    EXPECT_EQ(near.begins, 1);
    EXPECT_EQ(near.ends, 0);
    EXPECT_EQ(far.ends, 0);
    box->SetSize({0.3f, 1, 2});
    box->SetCenter({0, 0, 1});
    // Setting the size only changes the shape; the end is delivered by the following step.
    EXPECT_EQ(far.ends, 0) << "not at once";
    Step(0.02f);
    EXPECT_EQ(far.ends, 1);
    EXPECT_EQ(near.ends, 0);
    box->SetSize({0.3f, 1, 2});  // unchanged: nothing
    Step(0.02f);
    EXPECT_EQ(near.begins, 1);
}

TEST_F(ColliderReshapeTest, AQueuedBeginOfAColliderThatLeftTheWorldIsDroppedWithItsEnd) {
    SceneObject& shot = Scene().CreateObject("Shot");
    auto* c = shot.AddComponent<CircleCollider>();
    c->SetRadius(0.2f);
    c->SetTrigger(true);
    auto* shotCounter = shot.AddComponent<Counter>();
    shotCounter->switchOffOnBegin = true;  // a cast switched off at its first hit
    // Both circles lie 0.1 from the shot, well within the summed radii of 0.5, so one step finds
    // two pairs.
    Counter& a = Circle({0.1f, 0, 0});
    Counter& b = Circle({-0.1f, 0, 0});
    Step(0.02f);
    EXPECT_EQ(shotCounter->begins, 1);
    EXPECT_EQ(a.begins + b.begins, 1) << "only one of the two touched in that step hears of it";
    // The sum alone could hide a lost end on one side and a spare one on the other, but with one
    // begin in total it pins the pair down.
    EXPECT_EQ(a.begins - a.ends + b.begins - b.ends, 0) << "each begin heard has its end";
}

}  // namespace
