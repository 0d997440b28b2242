/*
 * Spins a board by a random angle and, once it rests, turns its final rotation into a reward
 * index. Spin only starts the tween; m_LastReward changes in the completion callback, so it keeps
 * its earlier value while the board turns.
 */
#include "battle/map/Roulette.h"

#include <cmath>

#include "engine/platform/Random.h"
#include "foundation/LuDebugLog.h"

namespace Kelvane {

int Roulette::CalcRewardAtDegree(float degree) const {
    // A positive m_RewardCount overrides the list's size; with neither, the result is -1.
    int n = m_RewardCount > 0 ? m_RewardCount : static_cast<int>(m_Rewards.size());
    if (n <= 0) return -1;
    float slice = 360.f / static_cast<float>(n);
    // Five rewards give slices of 72 degrees, so 150 falls in 144 to 216, index 2. The last slice
    // takes whatever matched no other.
    for (int i = 0; i < n - 1; ++i)
        if (slice * static_cast<float>(i) <= degree && degree < slice * static_cast<float>(i + 1)) return i;
    return n - 1;
}

void Roulette::TestCalcRewardAtDegree() const {
    const float degrees[] = {25, 80, 150, 220, 300, 0};
    const char* texts[] = {"Predict 0, Actual ", "Predict 1, Actual ", "Predict 2, Actual ",
                           "Predict 3, Actual ", "Predict 4, Actual ", "Predict 0, Actual "};
    for (int i = 0; i < 6; ++i) LuDebugLog::Log(texts[i] + std::to_string(CalcRewardAtDegree(degrees[i])));
}

void Roulette::Spin() {
    engine::SceneObject* board = m_Board.Get();
    if (!board) return;
    // The product lies between -7920 and -2880 degrees, at least eight full turns.
    float angle = engine::Random::Range(-720.f, -360.f) * engine::Random::Range(8.f, 11.f);
    glm::vec3 start = board->GetTransform().LocalEulerAngles();
    engine::Ref<engine::SceneObject> ref(board);
    // Ends a spin still running, so two tweens do not both write the board's angle.
    m_Spin.Kill();
    m_Spin = engine::Tweens::FromTo([] { return 0.f; },
                                    [start, ref, angle](float t) {
                                        if (engine::SceneObject* b = ref.Get())
                                            b->GetTransform().SetLocalEulerAngles({start.x, start.y, start.z + angle * t});
                                    },
                                    0.f, 1.f, 3.5f)
                 .SetEase(engine::Ease::OutQuint)
                 .SetTarget(this)
                 .OnComplete([this, ref] {
                     engine::SceneObject* b = ref.Get();
                     if (!b) return;
                     // fmod keeps the sign, so -90 is lifted to 270 before the lookup.
                     float z = std::fmod(b->GetTransform().LocalEulerAngles().z, 360.f);
                     if (z < 0) z += 360.f;
                     m_LastReward = CalcRewardAtDegree(z);
                     LuDebugLog::Log("Reward Index : " + std::to_string(m_LastReward));
                 });
}

}  // namespace Kelvane
