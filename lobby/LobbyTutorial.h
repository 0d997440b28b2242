#pragma once
// The lobby's guided tutorial. A new player's first lobby visit is greeted and pointed at the
// battle start; the next visit explains equipment and cards and hands out the starting reward.
// "LOBBY_TUTORIAL_PART" remembers how far a player got (0: nothing shown, 1: the greeting shown,
// 2: all shown); each value is stored before its part shows, so the reward is given once even
// when the game is quit half way.
#include "battle/tutorial/TutorialView.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"

class LobbyTutorial : public engine::ComponentT<LobbyTutorial> {
public:
    static constexpr const char* kPartKey = "LOBBY_TUTORIAL_PART";
    static constexpr int kEquipmentStep = 2;  // the first step of the second visit
    static constexpr float kStartDelay = 0.6f;  // the battle tab's fade is over by then
    static constexpr float kWaitForResumeAnswer = 0.25f;  // how often it looks again while a run is offered

    void StartUp() override;
    // Shows the part this visit is due; does nothing once both parts were shown.
    void StartDuePart();

    template <class V>
    void Fields(V& v) {
        v("m_TutorialView", m_TutorialView);
    }
    engine::Ref<TutorialView> m_TutorialView;
};

// The lobby's view with its seven steps over `canvas`; the battle start gets the hole of its step.
LobbyTutorial& BuildLobbyTutorial(engine::Scene& scene, engine::Button& startBattle);
