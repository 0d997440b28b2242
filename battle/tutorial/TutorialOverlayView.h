#pragma once
// The hints of major stage 1: after each cleared minor stage one short hint (a bright frame over
// a battle control and a message box) fades in for about five seconds, once per hint. Requests
// during a hint wait in a queue. Once a minor stage lies past the key list, every hint counts as
// shown for good, in this battle and all later ones.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "battle/tutorial/TutorialContent.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

class TutorialOverlayView : public engine::ComponentT<TutorialOverlayView> {
public:
    void OnCreated() override;
    void StartUp() override;
    void OnRemoved() override;

    void ShowTutorial(const std::string& key);
    void ShowTutorialAtMinorStage(int minorStage);
    // Throws std::out_of_range past the key list (and for a negative minor stage).
    const std::string& GetTutorialKey(int minorStage) const;
    TutorialContent* GetTutorialContent(const std::string& key) const;
    // Puts a showing hint away at once; the queue waits for the next hint to finish.
    void Reset();
    void CheckContentsInQueue();
    void ActiveContents(bool value);
    bool IsClearedTutorial(const std::string& key) const;

    bool IsContentShowing() const { return m_IsContentShowing; }
    bool IsClearAllTutorial() const { return m_ClearAllTutorial; }
    size_t QueueSize() const { return m_ContentQueue.size(); }

    template <class V>
    void Fields(V& v) {
        v("m_DebugMode", m_DebugMode);
        v("m_Attention", m_Attention);
        v("m_MessageBox", m_MessageBox);
        v("m_Message", m_Message);
        v("m_DataModel", m_DataModel);
        v("m_TutorialKeys", m_TutorialKeys);
    }

    bool m_DebugMode = false;
    engine::Ref<engine::CanvasGroup> m_Attention;
    engine::Ref<engine::CanvasGroup> m_MessageBox;
    engine::Ref<engine::Text> m_Message;
    engine::Ref<engine::SceneObject> m_DataModel;
    std::vector<std::string> m_TutorialKeys;

private:
    std::map<std::string, engine::Ref<TutorialContent>> m_TutorialContents;
    std::deque<engine::Ref<TutorialContent>> m_ContentQueue;
    bool m_IsContentShowing = false;
    engine::Sequence m_TutorialSequence;
    bool m_ClearAllTutorial = false;
};
