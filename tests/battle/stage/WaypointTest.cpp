// The rest stage's two waypoints: armed and shown when switched on, hidden behind a smoke puff
// by the other one's choice, armed again by the next rest stage.
#include <gtest/gtest.h>

#include "battle/stage/WaypointContinue.h"
#include "battle/stage/WaypointSelectCard.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "foundation/EventManager.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class WaypointTest : public testing_support::EngineTest {
protected:
    // The bus is reset before the waypoints exist, so no handler of an earlier test hears this
    // one's events. The group is switched off last, so each test starts from the state before a
    // rest stage opens.
    void SetUp() override {
        EngineTest::SetUp();
        EventManager::ResetForTests();
        group = &Scene().CreateObject("GiveUp");
        smoke = &Scene().CreateObject("SmokeTemplate");
        smoke->SetActive(false);
        card = Make<WaypointSelectCard>("Card", -2.5f);
        heal = Make<WaypointContinue>("Heal", 2.5f);
        group->SetActive(false);
        Step();
    }
    // The base tears down first, and the bus is emptied only after that.
    void TearDown() override {
        EngineTest::TearDown();
        EventManager::ResetForTests();
    }
    // The visual starts at 0.3 while m_Scale is 1.5, so a later reading of 1.5 proves that
    // switching on wrote the scale. Both waypoints share the one inactive smoke template.
    template <class W>
    W* Make(const char* name, float x) {
        SceneObject& o = group->CreateChild(name);
        o.GetTransform().SetLocalPosition({x, 0, 8});
        SceneObject& visual = o.CreateChild("Visual");
        visual.GetTransform().SetLocalScale(glm::vec3(0.3f));
        W* w = o.AddComponent<W>();
        w->m_Parents.emplace_back(&visual);
        w->m_Scale = 1.5f;
        w->m_SmokePrefab.Reset(smoke);
        return w;
    }
    static float ScaleOf(WaypointObject* w) { return w->m_Parents[0]->GetTransform().LocalScale().x; }
    // The template lies outside the group, so only puffs made from it are counted. A puff already
    // marked for destruction may still be listed and is skipped.
    int Smokes() {
        int n = 0;
        for (auto& c : group->Children()) n += c->Name().find("SmokeTemplate") != std::string::npos && !c->IsDestroying();
        return n;
    }

    SceneObject* group = nullptr;
    SceneObject* smoke = nullptr;
    WaypointSelectCard* card = nullptr;
    WaypointContinue* heal = nullptr;
};

// The event names the waypoint that goes away: the HEAL event hides heal and leaves card armed.
TEST_F(WaypointTest, EachHideEventHidesOnlyItsWaypointAndTheNextRestStageArmsBothAgain) {
    struct Case {
        const char* event;
        bool cardHidden;
    };
    for (const Case& c : {Case{"WAYPOINT_HIDE_HEAL", false}, Case{"WAYPOINT_HIDE_SELECT_CARD", true}}) {
        SCOPED_TRACE(c.event);
        // Disarmed by hand, so that the true values below can only come from switching the group
        // on.
        card->isUsable = heal->isUsable = false;
        group->SetActive(true);
        EXPECT_TRUE(card->isUsable);
        EXPECT_TRUE(heal->isUsable);
        EXPECT_FLOAT_EQ(ScaleOf(card), 1.5f);
        EXPECT_FLOAT_EQ(ScaleOf(heal), 1.5f);

        EventManager::Instance().Broadcast(c.event);
        // The two waypoints have different types, so one side is cast to the base to give the
        // conditional a common type.
        WaypointObject* hidden = c.cardHidden ? static_cast<WaypointObject*>(card) : heal;
        WaypointObject* kept = c.cardHidden ? static_cast<WaypointObject*>(heal) : card;
        EXPECT_FALSE(hidden->isUsable);
        EXPECT_FLOAT_EQ(ScaleOf(hidden), 0.f) << "shrinks at once";
        EXPECT_TRUE(kept->isUsable);
        EXPECT_FLOAT_EQ(ScaleOf(kept), 1.5f);
        // Stops the test here if there is no puff, since the pointer found below is used
        // unchecked.
        ASSERT_EQ(Smokes(), 1);
        SceneObject* puff = nullptr;
        for (auto& ch : group->Children())
            if (ch->Name().find("SmokeTemplate") != std::string::npos) puff = ch.get();
        const glm::vec3 at = hidden->GetTransform().Position();
        EXPECT_NEAR(puff->GetTransform().Position().y, at.y + 0.5f, 1e-5f);
        EXPECT_NEAR(puff->GetTransform().Position().x, at.x, 1e-5f);
        // The two waits bracket the puff's life: still there at 1.9 s, gone by 2.1 s.
        StepSeconds(1.9f);
        EXPECT_EQ(Smokes(), 1);
        StepSeconds(0.2f);
        EXPECT_EQ(Smokes(), 0) << "the puff is gone at 2 s";
        // Switched off again so that the next case's SetActive(true) is a real change and arms
        // both waypoints.
        group->SetActive(false);
        Step();
    }
}

// The waypoints hear the event even while their group is inactive, so being switched off does not
// protect isUsable.
TEST_F(WaypointTest, AHideWhileSwitchedOffStillDisarmsAndAddsNoSmoke) {
    EventManager::Instance().Broadcast("WAYPOINT_HIDE_HEAL");
    EXPECT_FALSE(heal->isUsable);
    Step();
    EXPECT_EQ(Smokes(), 0);
    group->SetActive(true);
    EXPECT_TRUE(heal->isUsable) << "switching on arms it again";
}

}  // namespace
