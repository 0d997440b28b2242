#pragma once
// The steps of the guided tutorial. In battle: open the deck, drag a card, press the minion
// button. In the lobby: the welcome, the battle start, then equipment and cards with the
// starting reward. Each sends its analytics event when it shows.
#include "battle/tutorial/InteractiveTutorial.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

class CardDeckButton;

// A step that points with a tapping hand at its hole.
class TouchGuideStep : public InteractiveTutorial {
public:
    void Close() override { CloseGuide(m_TouchGuideInstance); }

    template <class V>
    void Fields(V& v) {
        InteractiveTutorial::Fields(v);
        v("m_TouchParent", m_TouchParent);
        v("m_TouchGuide", m_TouchGuide);
    }

    engine::Ref<engine::SceneObject> m_TouchParent;
    engine::Ref<engine::SceneObject> m_TouchGuide;  // the tapping hand's template
    engine::Ref<engine::SceneObject> m_TouchGuideInstance;

protected:
    void ShowTouchGuide() { MakeGuideLater(m_TouchGuide, m_TouchParent, m_TouchGuideInstance); }
};

class Tutorial1OpenDeck : public engine::ComponentT<Tutorial1OpenDeck, TouchGuideStep> {
public:
    void Show() override;

    template <class V>
    void Fields(V& v) {
        TouchGuideStep::Fields(v);
        v("m_CardDeckButton", m_CardDeckButton);
    }
    engine::Ref<CardDeckButton> m_CardDeckButton;
};

class Tutorial2DragCard : public engine::ComponentT<Tutorial2DragCard, InteractiveTutorial> {
public:
    void Show() override;
    void Close() override { CloseGuide(m_DragGuideInstance); }

    template <class V>
    void Fields(V& v) {
        InteractiveTutorial::Fields(v);
        v("m_DragParent", m_DragParent);
        v("m_DragGuide", m_DragGuide);
    }
    engine::Ref<engine::SceneObject> m_DragParent;
    engine::Ref<engine::SceneObject> m_DragGuide;  // the dragging hand's template (carries DragCardGuide)
    engine::Ref<engine::SceneObject> m_DragGuideInstance;
};

// A lobby step that only speaks: message, no hole, and a tap moves on after 1 s.
class TouchMessageStep : public InteractiveTutorial {
public:
    void Show() override;

protected:
    virtual const char* AnalyticsName() const = 0;
};

class Tutorial3Welcome : public engine::ComponentT<Tutorial3Welcome, TouchMessageStep> {
    const char* AnalyticsName() const override { return "tutorial_main_3"; }
};

// Points at the battle start; taps on the dark do nothing, only the start itself moves on.
class Tutorial4StartBattle : public engine::ComponentT<Tutorial4StartBattle, TouchGuideStep> {
public:
    void Show() override;
};

class Tutorial5_1EquipWelcome : public engine::ComponentT<Tutorial5_1EquipWelcome, TouchMessageStep> {
    const char* AnalyticsName() const override { return "tutorial_main_5_1"; }
};

class Tutorial5_2GiveRewards : public engine::ComponentT<Tutorial5_2GiveRewards, TouchMessageStep> {
    const char* AnalyticsName() const override { return "tutorial_main_5_2"; }
};

// Hands out the starting reward: 10000 gold and 3 card points, saved at once.
class Tutorial5_3Description : public engine::ComponentT<Tutorial5_3Description, TouchMessageStep> {
public:
    void Show() override;
    void SaveAndSetTutorialClear() {}

private:
    const char* AnalyticsName() const override { return "tutorial_main_5_3"; }
};

class Tutorial5_4CardDescription : public engine::ComponentT<Tutorial5_4CardDescription, TouchMessageStep> {
    const char* AnalyticsName() const override { return "tutorial_main_5_4"; }
};

// The last lobby step; the analytics service hears that the tutorial is over.
class Tutorial5_5Finish : public engine::ComponentT<Tutorial5_5Finish, TouchMessageStep> {
public:
    void Show() override;

private:
    const char* AnalyticsName() const override { return nullptr; }
};

class TutorialView_PressDodge : public engine::ComponentT<TutorialView_PressDodge, TouchGuideStep> {
public:
    void Show() override;

    template <class V>
    void Fields(V& v) {
        TouchGuideStep::Fields(v);
        v("m_CardDeckButton", m_CardDeckButton);
    }
    engine::Ref<CardDeckButton> m_CardDeckButton;  // not used
};

// The tapping hand: it presses down and lifts, over and over (its pivot is the fingertip).
class TouchGuide : public engine::ComponentT<TouchGuide> {
public:
    void StartUp() override;
    engine::Tween m_Loop;
    template <class V>
    void Fields(V&) {}
};
