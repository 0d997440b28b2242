/*
 * A wheel with five rewards is checked twice: its angle-to-reward table directly, and then a real
 * spin against the angle its board stops at.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/map/Roulette.h"
#include "engine/core/Engine.h"
#include "tests/support/TestSupport.h"

namespace {

class RouletteTest : public testing_support::EngineTest {};

TEST_F(RouletteTest, TheBoardsAngleAfterASpinPicksTheReward) {
    auto& obj = Scene().CreateObject("Roulette");
    auto* wheel = obj.AddComponent<Kelvane::Roulette>();
    wheel->m_Board.Reset(&obj.CreateChild("Board"));
    wheel->m_Rewards = {"a", "b", "c", "d", "e"};
    Step();
    // Five rewards take 72 degrees each and the lower edge belongs to the sector, so 72 gives 1
    // and 359.9 gives 4.
    struct Case {
        float degree;
        int reward;
    } cases[] = {{25, 0}, {80, 1}, {150, 2}, {220, 3}, {300, 4}, {0, 0}, {359.9f, 4}, {72, 1}};
    for (const Case& c : cases) EXPECT_EQ(wheel->CalcRewardAtDegree(c.degree), c.reward) << c.degree;
    wheel->Spin();
    StepSeconds(3.7f);
    ASSERT_GE(wheel->m_LastReward, 0);
    // The angle is brought into 0 to 360 first, since fmod keeps a negative sign.
    float z = std::fmod(wheel->m_Board->GetTransform().LocalEulerAngles().z, 360.f);
    if (z < 0) z += 360.f;
    EXPECT_EQ(wheel->m_LastReward, wheel->CalcRewardAtDegree(z));
    EXPECT_TRUE(log->Contains("Reward Index : " + std::to_string(wheel->m_LastReward)));
}

}  // namespace
