#pragma once
// The lobby's hearts: the stored count shown on the heart row, one spent per run, and the
// timer that brings them back.
#include "engine/core/Component.h"
#include "lobby/hearts/GameTimer.h"
#include "lobby/hearts/HeartToggle.h"

class HeartCounter : public engine::ComponentT<HeartCounter> {
public:
    void StartUp() override;
    void RestoreHeartFromDB();
    // Regenerated hearts, capped at the row's maximum, stored.
    void GrantHearts(int count);
    // One heart for a run: nothing when none is left.
    void UseHeart();
    bool IsEmpty() const;

    template <class V>
    void Fields(V& v) {
        v("m_HeartToggle", m_HeartToggle);
        v("m_Timer", m_Timer);
    }

    engine::Ref<HeartToggle> m_HeartToggle;
    engine::Ref<GameTimer> m_Timer;
};
