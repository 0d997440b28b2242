#pragma once
// A reward wheel: a spin turns the board by a random angle over 3.5 s and the board's final
// angle picks one of the rewards. Part of the map tools' namespace; no stage flow uses it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Kelvane {

class Roulette : public engine::ComponentT<Roulette> {
public:
    void StartUp() override { m_RewardCount = static_cast<int>(m_Rewards.size()); }
    // Turns the board about the screen axis by a random angle in [-720, -360] degrees times a
    // random factor in [8, 11], over 3.5 s (out-quint); the end logs the reward index.
    void Spin();
    // Reward i where 360 / n x i <= angle < 360 / n x (i + 1), else the last one.
    int CalcRewardAtDegree(float degree) const;
    void TestCalcRewardAtDegree() const;

    template <class V>
    void Fields(V& v) {
        v("m_Board", m_Board);
        v("m_Rewards", m_Rewards);
    }

    engine::Ref<engine::SceneObject> m_Board;
    std::vector<std::string> m_Rewards;
    int m_RewardCount = 0;
    int m_LastReward = -1;

private:
    engine::Tween m_Spin;
};

}  // namespace Kelvane
