#pragma once
// One step of the guided tutorial, a component on the `TutorialView` object. Its base Show
// moves the view's hole over the step's marker (a frame later, once the marker's place on
// screen is settled) and hides the message; the kinds add their message, hand and event.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

class TutorialView;

class InteractiveTutorial : public engine::Component {
public:
    void OnCreated() override;
    virtual void Show();
    virtual void Close() {}
    // The hole placement alone.
    void Initialize();

    template <class V>
    void Fields(V& v) {
        v("m_UnmaskPosition", m_UnmaskPosition);
        v("m_UnmaskSize", m_UnmaskSize);
        v("m_DescriptionKey", m_DescriptionKey);
        v("m_TutorialView", m_TutorialView);
    }

    engine::Ref<engine::RectTransform> m_UnmaskPosition;  // the marker; none leaves the hole where it is
    glm::vec2 m_UnmaskSize{200.f, 200.f};                 ///< [Units: canvas units]
    std::string m_DescriptionKey;
    engine::Ref<TutorialView> m_TutorialView;

protected:
    TutorialView* View() const { return m_TutorialView.Get(); }
    // A guide (hand) made from `guide` under `parent` at the hole's centre, 0.2 s from now;
    // CloseGuide cancels a pending one and removes the made one.
    void MakeGuideLater(engine::Ref<engine::SceneObject> guide, engine::Ref<engine::SceneObject> parent,
                        engine::Ref<engine::SceneObject>& instance);
    void CloseGuide(engine::Ref<engine::SceneObject>& instance);

private:
    engine::Routine PlaceUnmask();
    engine::Ref<engine::SceneObject> m_UnmaskCopy;
};
