#pragma once
// The hero as far as the stage flow sees it: its dead flag and the calls the scene start, the
// buttons and the stage's end make. The fighting hero grows on this.
#include "engine/core/Component.h"

class PlayerActor : public engine::ComponentT<PlayerActor> {
public:
    static PlayerActor* Instance();

    bool IsDead() const { return m_IsDead; }
    void LoadMainMinion(bool isLegendMode) { (void)isLegendMode; }
    void Heal() {}
    void Meteo() {}
    // Stage-clear analytics with the hero's strength.
    void NotifyCurrentState(int majorStage, bool isLegendMode) { (void)majorStage, (void)isLegendMode; }

    void OnRemoved() override;

    template <class V>
    void Fields(V& v) {
        v("m_IsDead", m_IsDead);
    }

    bool m_IsDead = false;

private:
    static inline engine::Ref<PlayerActor> s_Instance;
};
