#pragma once
// The nine kinds of tutorial step, one per row of the tutorial's script. Walk-through steps open
// the door at once; fight steps build a fixed map and leave the door to the stage driver, which
// opens it when the enemies are down.
#include "battle/tutorial/TutorialInfo.h"
#include "engine/ui/Selectable.h"

class TutorialView;

// The first walk to the door: the hero alone, the run's purse filled, the dodge control hidden.
class Tutorial01Info : public engine::ComponentT<Tutorial01Info, TutorialInfo> {
public:
    void Load() override;
    engine::Ref<engine::SceneObject> m_DodgeButton;
};

class Tutorial02Info : public engine::ComponentT<Tutorial02Info, TutorialInfo> {
public:
    void Load() override;
};

class Tutorial03Info : public engine::ComponentT<Tutorial03Info, TutorialInfo> {
public:
    void Load() override;
};

// Hands out the first card (a warrior summon) and enough mana to play it; a second later the
// guided overlay points at the deck button.
class Tutorial04Info : public engine::ComponentT<Tutorial04Info, TutorialInfo> {
public:
    static constexpr const char* kGivenCard = "iwlFIcrSdUKHMYFTqjDvjw";
    void Load() override;
    void ClearStage() { OpenWay(); }
    engine::Ref<engine::SceneObject> m_Canvas;  // not read
    engine::Ref<TutorialView> m_TutorialView;
};

class Tutorial05Info : public engine::ComponentT<Tutorial05Info, TutorialInfo> {
public:
    void Load() override;
};

// The rest stage: the give-up group is shown and the hero may use it without ending the run.
class Tutorial06Info : public engine::ComponentT<Tutorial06Info, TutorialInfo> {
public:
    void Load() override;
    void Exit() override;
};

class Tutorial07Info : public engine::ComponentT<Tutorial07Info, TutorialInfo> {
public:
    void Load() override;
};

// The last step: the tutorial counts as done from here on.
class Tutorial08Info : public engine::ComponentT<Tutorial08Info, TutorialInfo> {
public:
    void Load() override;
};

// Shows the dodge control and, a second later, the guided overlay's step pointing at it; a
// press on it closes that step.
class TutorialDodgeInfo : public engine::ComponentT<TutorialDodgeInfo, TutorialInfo> {
public:
    void Load() override;
    void ClearStage() { OpenWay(); }
    engine::Ref<engine::SceneObject> m_Canvas;  // not read
    engine::Ref<TutorialView> m_TutorialView;
    engine::Ref<engine::Button> m_DodgeButton;

private:
    bool m_ListenerAdded = false;
};
