/*
 * Places the guide view's hole over a marker and manages a delayed hand there. Show starts the
 * placement routine and hides the message; the routine copies the marker, waits a frame, moves the
 * copy under the view and reads its corners to set the hole's place and size. MakeGuideLater reads
 * that place only when its 0.2 s are up, which leaves the placement time to finish. CloseGuide
 * takes back both a pending and a made hand.
 */
#include "battle/tutorial/InteractiveTutorial.h"

#include "battle/tutorial/TutorialView.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

void InteractiveTutorial::OnCreated() {
    if (!m_TutorialView) m_TutorialView.Reset(GetComponent<TutorialView>());
}

void InteractiveTutorial::Show() {
    Initialize();
    if (TutorialView* view = View()) view->HideMessage();
}

void InteractiveTutorial::Initialize() { StartRoutine(PlaceUnmask()); }

engine::Routine InteractiveTutorial::PlaceUnmask() {
    engine::RectTransform* marker = m_UnmaskPosition.Get();
    if (!marker) co_return;
    engine::SceneObject* parent = marker->Owner().Parent();
    // A copy where the marker is: its place on screen settles with the next layout.
    if (engine::SceneObject* old = m_UnmaskCopy.Get()) engine::Destroy(old);
    engine::SceneObject* copy = engine::Instantiate(marker->Owner(), parent);
    if (!copy) co_return;
    copy->SetName("UnmaskTarget");
    copy->GetTransform().SetLocalScale(glm::vec3(1.f));
    auto* copyRect = copy->GetComponent<engine::RectTransform>();
    if (copyRect) copyRect->SetAnchoredPosition(marker->AnchoredPosition());
    m_UnmaskCopy.Reset(copy);
    // Held as a Ref over the wait, because the copy or the view may be gone when the routine
    // resumes; both are fetched again there.
    engine::Ref<engine::SceneObject> copyRef(copy);
    co_await engine::NextFrame{};
    TutorialView* view = View();
    copy = copyRef.Get();
    if (!view || !copy) co_return;
    copy->SetParent(&view->Owner(), true);
    copyRect = copy->GetComponent<engine::RectTransform>();
    if (!copyRect) co_return;
    // The hole is anchored at the view's centre: its anchored position is the copy's centre
    // in the view's own space.
    auto corners = copyRect->WorldCorners();
    // Opposite corners average to the rectangle's centre whatever its pivot: (100, 200) and (300,
    // 400) give (200, 300).
    glm::vec3 local = view->Owner().GetTransform().InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
    view->MoveUnmask({local.x, local.y});
    view->ResizeUnmask(m_UnmaskSize);
}

void InteractiveTutorial::MakeGuideLater(engine::Ref<engine::SceneObject> guide, engine::Ref<engine::SceneObject> parent,
                                         engine::Ref<engine::SceneObject>& instance) {
    // The callback writes through this address, so the caller's Ref must outlive the pending call.
    engine::Ref<engine::SceneObject>* slot = &instance;
    Invoke("MakeGuide", 0.2f, [this, guide, parent, slot] {
        engine::SceneObject* source = guide.Get();
        TutorialView* view = View();
        if (!source || !view) return;
        if (engine::SceneObject* old = slot->Get()) engine::Destroy(old);
        engine::SceneObject* made = engine::Instantiate(*source, parent.Get() ? parent.Get() : &view->Owner());
        if (!made) return;
        made->GetTransform().SetPosition(view->UnmaskPosition());
        made->SetActive(true);
        slot->Reset(made);
    });
}

void InteractiveTutorial::CloseGuide(engine::Ref<engine::SceneObject>& instance) {
    CancelInvoke("MakeGuide");
    if (engine::SceneObject* made = instance.Get()) engine::Destroy(made);
    instance.Reset();
}
