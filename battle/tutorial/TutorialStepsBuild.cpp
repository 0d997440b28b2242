/*
 * Builds the tutorial's objects in code and wires their references to each other and to the battle
 * controls. The stage steps are appended to the maker's list, each with a text key and, for
 * fights, a map. The hint overlay and the guided overlay are built apart from them, with layout
 * records or markers telling where a frame or hole goes. BattleGuide hands its view to steps
 * already in the scene, so Steps must run before it, and the deck, hand and dodge controls must
 * exist before they are looked up.
 */
#include "battle/tutorial/TutorialStepsBuild.h"

#include <string>

#include "battle/cards/CardDeckView.h"
#include "battle/cards/CardManager.h"
#include "battle/hud/DodgeButton.h"
#include "battle/stage/TutorialStageMaker.h"
#include "battle/tutorial/TutorialSteps.h"
#include "battle/tutorial/AttentionBox.h"
#include "battle/tutorial/TutorialContent.h"
#include "battle/tutorial/TutorialOverlayView.h"
#include "battle/tutorial/TutorialText.h"
#include "battle/tutorial/TutorialView.h"
#include "battle/tutorial/TutorialViewSteps.h"
#include "engine/ui/HoleOverlay.h"
#include "engine/ui/Canvas.h"
#include "foundation/LocalizationManager.h"
#include "foundation/views/UiBuild.h"

namespace TutorialStepsBuild {

namespace {

// Each layer has the same box size and differs by its offset and colour, so the layers overlap as
// one text.
engine::Text& Layer(engine::SceneObject& parent, const char* name, glm::vec2 offset, const engine::Color& color) {
    engine::SceneObject& obj = UiBuild::Centered(parent, name, {0.5f, 0.5f}, offset, {980, 220});
    engine::Text& label = UiBuild::AddLabel(obj, "", 50, color);
    label.SetRaycastTarget(false);
    return label;
}

template <class T>
T& AddStep(engine::SceneObject& parent, TutorialStageMaker& maker, const char* name, const char* key) {
    // Each call appends to the maker's list, so the order of the calls in Steps is the order of
    // the steps there. The returned reference is for filling in the fields of one kind.
    T* step = parent.CreateChild(name).AddComponent<T>();
    step->descriptionKey = key;
    maker.tutorialInfos.emplace_back(step);
    return *step;
}

// A fight step's map: the two pictures drawn by tools/make_maps.py and the enemy kinds for the
// red, green and blue markers in that order.
void FixedMap(TutorialInfo& step, const std::string& name, Kelvane::MapGrid::SizeType size,
              std::initializer_list<const char*> kinds) {
    step.mapInfoSprite = engine::Textures::Get("maps/tutorial/" + name + "_map");
    step.enemyPositionInfoSprite = engine::Textures::Get("maps/tutorial/" + name + "_enemy");
    step.fixedMapSize = size;
    // Entries keep the order of `kinds`: with EnemyWolf and EnemyArcher, entry 0 is the wolf for
    // red and entry 1 the archer for green, with no entry for blue.
    for (const char* kind : kinds) step.enemies.emplace_back(kind, "0-50");
}

}  // namespace

TutorialText& Caption(engine::SceneObject& parent) {
    engine::SceneObject& obj = UiBuild::Centered(parent, "TutorialText", {0.5f, 0.64f}, {0, 0}, {980, 220});
    auto* caption = obj.AddComponent<TutorialText>();
    // Drawn in this order: shadow below, outline ring, bright words on top.
    caption->m_Shadow.Reset(&Layer(obj, "Shadow", {5, -6}, engine::Color(0, 0, 0, 0.55f)));
    engine::Text* outline = nullptr;
    // Four copies, shifted by 2 to the left, right, bottom and top, stick out behind the main
    // words and form the outline.
    for (glm::vec2 d : {glm::vec2(-2, 0), glm::vec2(2, 0), glm::vec2(0, -2), glm::vec2(0, 2)}) {
        engine::Text& ring = Layer(obj, "Outline", d, engine::Color(0.08f, 0.05f, 0.02f, 1));
        // The first ring goes to m_Outline, the other three to m_ExtraOutline.
        if (!outline) outline = &ring;
        else caption->m_ExtraOutline.emplace_back(&ring);
    }
    caption->m_Outline.Reset(outline);
    caption->m_Main.Reset(&Layer(obj, "Main", {0, 0}, engine::Color(1.f, 0.95f, 0.72f, 1)));
    obj.SetActive(false);
    return *caption;
}

void Steps(engine::Scene& scene, engine::SceneObject& parent, TutorialStageMaker& maker) {
    using Size = Kelvane::MapGrid::SizeType;
    // Searches inactive objects too, so a hidden button is found. Without one the dodge fields
    // stay unset and the steps skip the button.
    DodgeButton* dodge = scene.FindObjectOfType<DodgeButton>(true);

    auto& s01 = AddStep<Tutorial01Info>(parent, maker, "Tutorial01", "TUTORIAL_STAGE_01");
    if (dodge) s01.m_DodgeButton.Reset(&dodge->Owner());
    FixedMap(AddStep<Tutorial02Info>(parent, maker, "Tutorial02", "TUTORIAL_STAGE_02"), "tutorial_02", Size::_11x15,
             {"EnemyWolf"});
    FixedMap(AddStep<Tutorial03Info>(parent, maker, "Tutorial03", "TUTORIAL_STAGE_03"), "tutorial_03", Size::_11x15,
             {"EnemyWolf", "EnemyArcher"});
    AddStep<Tutorial04Info>(parent, maker, "Tutorial04", "TUTORIAL_STAGE_04");
    FixedMap(AddStep<Tutorial05Info>(parent, maker, "Tutorial05", "TUTORIAL_STAGE_05"), "tutorial_05", Size::_11x15,
             {"EnemyWolf", "EnemyArcher"});
    // Sits between steps 05 and 06: the place in the list comes from this call's position, not
    // from the object's name.
    auto& sDodge = AddStep<TutorialDodgeInfo>(parent, maker, "TutorialDodge", "TUTORIAL_STAGE_DODGE");
    if (dodge) sDodge.m_DodgeButton = dodge->m_Button;
    AddStep<Tutorial06Info>(parent, maker, "Tutorial06", "TUTORIAL_STAGE_06");
    FixedMap(AddStep<Tutorial07Info>(parent, maker, "Tutorial07", "TUTORIAL_STAGE_07"), "tutorial_07", Size::_11x19,
             {"EnemyWolf", "EnemyArcher", "EnemyClub"});
    AddStep<Tutorial08Info>(parent, maker, "Tutorial08", "TUTORIAL_STAGE_08");
}

namespace {
// One row of hint layout. The frame's centre lies `offset` away from `anchor`, which is a fraction
// of the area's width and height counted from the lower left. An anchor of {1, 0} with offset
// {-90, 400} means 90 left of the right edge and 400 above the bottom.
struct HintPlace {
    const char* key;
    glm::vec2 anchor;  // the control's point of the canvas
    glm::vec2 offset;
    glm::vec2 size;
    glm::vec2 boxOffset;  // the message box, from the screen centre
};
// One per minor stage 0-9 of major stage 1, each frame over what its text names.
constexpr HintPlace kHints[] = {
    {"TUTORIAL_HINT_1", {1, 0}, {-90, 400}, {180, 180}, {0, -150}},      // the heal button
    {"TUTORIAL_HINT_2", {0.5f, 0}, {0, 96}, {560, 100}, {0, -450}},      // mana gauge
    {"TUTORIAL_HINT_3", {0, 1}, {250, -265}, {450, 100}, {0, 450}},      // the card gauge's lamps
    {"TUTORIAL_HINT_4", {0.5f, 0}, {0, 168}, {560, 60}, {0, -450}},      // fever gauge
    {"TUTORIAL_HINT_5", {0.5f, 0}, {0, 168}, {560, 60}, {0, -450}},      // fever gauge
    {"TUTORIAL_HINT_6", {0.5f, 0.5f}, {0, 0}, {900, 700}, {0, 550}},     // the field the equipment drops on
    {"TUTORIAL_HINT_7", {0.5f, 1}, {0, -250}, {700, 160}, {0, 300}},     // the torches by the door
    {"TUTORIAL_HINT_8", {0, 0}, {110, 130}, {180, 180}, {0, -450}},      // minion (dodge) button
    {"TUTORIAL_HINT_9", {0.5f, 0.5f}, {0, 0}, {900, 700}, {0, -550}},    // the field
    {"TUTORIAL_HINT_10", {1, 1}, {-80, -70}, {140, 140}, {0, 500}},      // pause button
};
}  // namespace

TutorialOverlayView& Hints(engine::SceneObject& canvas) {
    engine::SceneObject& root = UiBuild::Fill(canvas, "TutorialOverlay");
    auto* view = root.AddComponent<TutorialOverlayView>();

    // Place and size are provisional: ShowTutorial copies both from the chosen record before the
    // frame fades in.
    engine::SceneObject& frame = UiBuild::Centered(root, "Attention", {0.5f, 0.5f}, {0, 0}, {200, 200});
    view->m_Attention.Reset(frame.AddComponent<engine::CanvasGroup>());
    frame.AddComponent<AttentionBox>()->m_TutorialOverlayView.Reset(view);
    // Left as a raycast target, unlike the edges below, so that a press on the frame reaches
    // AttentionBox.
    UiBuild::AddImage(frame, engine::Color(1.f, 0.86f, 0.2f, 0.25f));
    for (int side = 0; side < 4; ++side) {  // a bright border around the control
        // Sides run top, bottom, left, right. The anchors stretch an edge along its side and `sd`
        // adds to that: the top edge is 8 thick and 12 longer than the frame, 6 past each end,
        // which closes the corners where the side edges reach 4 outside.
        glm::vec2 amin = side == 0 ? glm::vec2(0, 1) : side == 1 ? glm::vec2(0, 0) : side == 2 ? glm::vec2(0, 0) : glm::vec2(1, 0);
        glm::vec2 amax = side == 0 ? glm::vec2(1, 1) : side == 1 ? glm::vec2(1, 0) : side == 2 ? glm::vec2(0, 1) : glm::vec2(1, 1);
        glm::vec2 sd = side < 2 ? glm::vec2(12, 8) : glm::vec2(8, 12);
        engine::SceneObject& edge = UiBuild::Rect(frame, "Edge", amin, amax, {0.5f, 0.5f}, {0, 0}, sd);
        UiBuild::AddImage(edge, engine::Color(1.f, 0.9f, 0.25f, 1)).SetRaycastTarget(false);
    }

    engine::SceneObject& box = UiBuild::Centered(root, "MessageBox", {0.5f, 0.5f}, {0, 0}, {900, 170});
    view->m_MessageBox.Reset(box.AddComponent<engine::CanvasGroup>());
    UiBuild::AddImage(box, engine::Color(0.05f, 0.06f, 0.1f, 0.88f));
    engine::Text& message = UiBuild::AddLabel(UiBuild::Centered(box, "Message", {0.5f, 0.5f}, {0, 0}, {860, 150}), "", 40,
                                              engine::Color(1, 0.96f, 0.85f, 1));
    message.SetRaycastTarget(false);
    view->m_Message.Reset(&message);

    engine::SceneObject& model = root.CreateChild("DataModel");
    view->m_DataModel.Reset(&model);
    // A record's two rectangles carry no image; the overlay reads the place of both and the size
    // of the first.
    for (const HintPlace& h : kHints) {
        engine::SceneObject& rec = UiBuild::Fill(model, h.key);
        auto* content = rec.AddComponent<TutorialContent>();
        content->key = h.key;
        content->messageKey = h.key;
        engine::SceneObject& at = UiBuild::Centered(rec, "AttentionBox", h.anchor, h.offset, h.size);
        engine::SceneObject& mb = UiBuild::Centered(rec, "MessageBox", {0.5f, 0.5f}, h.boxOffset, {900, 170});
        content->attentionBox.Reset(at.GetComponent<engine::RectTransform>());
        content->messageBox.Reset(mb.GetComponent<engine::RectTransform>());
        // Row order becomes stage order: row 0 answers minor stage 0 and row 9 minor stage 9,
        // while a request for 10 falls past the list.
        view->m_TutorialKeys.emplace_back(h.key);
    }
    return *view;
}

namespace {
const engine::Color kDark(0, 0, 0, 0.7f);
// The hands' pictures point up with the fingertip at this point of the picture.
constexpr glm::vec2 kFingertip{0.44f, 0.92f};

// A bright line of `width` along the four edges of `parent`, letting the pointer through.
void Border(engine::SceneObject& parent, const engine::Color& color, float width) {
    // Anchor pairs for top, bottom, left and right. Each pair spans a whole side, so the lines
    // follow when the parent is resized, as the hole is for each step.
    const glm::vec2 mins[4] = {{0, 1}, {0, 0}, {0, 0}, {1, 0}};
    const glm::vec2 maxs[4] = {{1, 1}, {1, 0}, {0, 1}, {1, 1}};
    for (int side = 0; side < 4; ++side) {
        // For a width of 6 the top line is 6 thick and 12 longer than the parent, so it runs 6
        // past each corner and covers the 3 by which the side lines stick out.
        glm::vec2 size = side < 2 ? glm::vec2(width * 2, width) : glm::vec2(width, width * 2);
        engine::SceneObject& edge = UiBuild::Rect(parent, "Edge", mins[side], maxs[side], {0.5f, 0.5f}, {0, 0}, size);
        UiBuild::AddImage(edge, color).SetRaycastTarget(false);
    }
}

engine::SceneObject& Hand(engine::SceneObject& parent, const char* name, const char* sprite) {
    // The fingertip is the pivot, so placing the hand puts the tip on the target instead of the
    // picture's middle. In a 150 by 150 picture the tip is 66 from the left and 138 from the
    // bottom.
    engine::SceneObject& hand = UiBuild::Rect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, kFingertip, {0, 0}, {150, 150});
    UiBuild::AddImage(hand, engine::Color::White(), sprite).SetRaycastTarget(false);
    // Kept inactive as a source for copies; MakeGuideLater switches on the copy it makes.
    hand.SetActive(false);
    return hand;
}
}  // namespace

// Parts are added from back to front: the dark, the hole's ring, the message box, then the hands.
// Changing the order changes what covers what.
GuideParts GuideView(engine::SceneObject& canvas, glm::vec2 messageOffset) {
    engine::SceneObject& root = UiBuild::Fill(canvas, "TutorialView");
    auto* view = root.AddComponent<TutorialView>();

    // The dark: four pieces framing the hole, each catching the pointer.
    auto* dark = root.AddComponent<engine::HoleOverlay>();
    engine::Image* pieces[4];
    // The order has to match the arguments of SetPieces below.
    const char* names[4] = {"DarkTop", "DarkBottom", "DarkLeft", "DarkRight"};
    for (int i = 0; i < 4; ++i) pieces[i] = &UiBuild::AddImage(UiBuild::Fill(root, names[i]), kDark);
    dark->SetPieces(pieces[0], pieces[1], pieces[2], pieces[3]);
    view->m_BlackScreen.Reset(dark);

    // The hole: clear, with a lit ring that lets the pointer through.
    engine::SceneObject& hole = UiBuild::Centered(root, "UnmaskArea", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Border(hole, engine::Color(1.f, 0.88f, 0.3f, 1), 6);
    auto* holeRect = hole.GetComponent<engine::RectTransform>();
    // The view and the dark overlay refer to the same rectangle, so moving or resizing the hole
    // through the view also changes what the dark pieces frame.
    view->m_UnmaskArea.Reset(holeRect);
    dark->m_Hole.Reset(holeRect);

    // The message box, with the tap-to-continue line along its bottom edge.
    engine::SceneObject& box = UiBuild::Centered(root, "Message", {0.5f, 0.5f}, messageOffset, {960, 300});
    UiBuild::AddImage(box, engine::Color(0.11f, 0.13f, 0.22f, 1));
    Border(box, engine::Color(1, 0.85f, 0.35f, 0.9f), 4);
    engine::SceneObject& textObj = UiBuild::Centered(box, "Text", {0.5f, 0.5f}, {0, 30}, {880, 200});
    auto* text = textObj.AddComponent<LocalizedText>();
    text->SetFontSize(44);
    text->SetColor(engine::Color(1, 0.96f, 0.85f, 1));
    text->SetRaycastTarget(false);
    view->m_Message.Reset(&box);
    view->m_MessageText.Reset(text);

    engine::SceneObject& line = UiBuild::Centered(box, "TouchToContinue", {0.5f, 0}, {0, 42}, {880, 60});
    auto* lineText = line.AddComponent<LocalizedText>();
    lineText->SetFontSize(34);
    lineText->SetColor(engine::Color(1, 0.85f, 0.35f, 1));
    lineText->SetRaycastTarget(false);
    lineText->SetLocalizationKey("UI_COMMON_TOUCH_TO_CONTINUE");
    lineText->SetText(LocalizationManager::Instance().LocalizedText("UI_COMMON_TOUCH_TO_CONTINUE"));
    line.SetActive(false);
    view->m_TouchToContinueMessage.Reset(&line);

    // The hands are not stored in the view here, so they are returned beside it for the caller to
    // give to its steps.
    GuideParts parts;
    parts.view = view;
    parts.touchGuide = &Hand(root, "TouchGuide", "touch_hand");
    parts.touchGuide->AddComponent<TouchGuide>();
    parts.dragGuide = &Hand(root, "DragGuide", "drag_hand");
    parts.dragGuide->AddComponent<DragCardGuide>();
    return parts;
}

// A child that fills the control, so its rectangle has the control's centre and size. PlaceUnmask
// copies it under the same control and moves the copy to the view, which leaves the marker in
// place for the next show.
engine::RectTransform& Marker(engine::SceneObject& control) {
    return *UiBuild::Fill(control, "TutorialMarker").GetComponent<engine::RectTransform>();
}

TutorialView& BattleGuide(engine::Scene& scene, engine::SceneObject& canvas) {
    GuideParts parts = GuideView(canvas, {0, 250});
    TutorialView& view = *parts.view;
    engine::SceneObject& root = view.Owner();
    // Each lookup may find nothing. A guided step without its control gets no marker, and
    // PlaceUnmask then returns at once.
    CardDeckButton* deck = scene.FindObjectOfType<CardDeckButton>(true);
    CardManager* hand = scene.FindObjectOfType<CardManager>(true);
    DodgeButton* dodge = scene.FindObjectOfType<DodgeButton>(true);

    auto* openDeck = root.AddComponent<Tutorial1OpenDeck>();
    openDeck->m_DescriptionKey = "TUTORIAL_MAIN_1";
    openDeck->m_CardDeckButton.Reset(deck);
    if (deck) openDeck->m_UnmaskPosition.Reset(&Marker(deck->Owner()));
    openDeck->m_UnmaskSize = {200, 200};
    openDeck->m_TouchParent.Reset(&root);
    openDeck->m_TouchGuide.Reset(parts.touchGuide);

    auto* drag = root.AddComponent<Tutorial2DragCard>();
    drag->m_DescriptionKey = "TUTORIAL_MAIN_2";
    // The hole goes over the first card slot. An empty slot list or an unset first entry leaves
    // the step without a marker.
    if (hand && !hand->m_SlotTransform.empty())
        if (engine::RectTransform* slot = hand->m_SlotTransform.front().Get())
            drag->m_UnmaskPosition.Reset(&Marker(slot->Owner()));
    drag->m_UnmaskSize = {240, 320};
    drag->m_DragParent.Reset(&root);
    drag->m_DragGuide.Reset(parts.dragGuide);

    auto* pressDodge = root.AddComponent<TutorialView_PressDodge>();
    pressDodge->m_DescriptionKey = "TUTORIAL_PRESS_DODGE";
    pressDodge->m_CardDeckButton.Reset(deck);
    if (dodge) pressDodge->m_UnmaskPosition.Reset(&Marker(dodge->Owner()));
    pressDodge->m_UnmaskSize = {200, 200};
    pressDodge->m_TouchParent.Reset(&root);
    pressDodge->m_TouchGuide.Reset(parts.touchGuide);

    // The stage steps ask for openDeck and pressDodge by type, so their requests do not depend on
    // the positions in this list.
    view.m_Tutorials = {engine::Ref<InteractiveTutorial>(openDeck), engine::Ref<InteractiveTutorial>(drag),
                        engine::Ref<InteractiveTutorial>(pressDodge)};
    // Reaches the steps that exist now, inactive ones included. One created later would keep an
    // unset view, and its delayed guide call would return without showing anything.
    for (auto* step : scene.FindObjectsOfType<Tutorial04Info>(true)) step->m_TutorialView.Reset(&view);
    for (auto* step : scene.FindObjectsOfType<TutorialDodgeInfo>(true)) step->m_TutorialView.Reset(&view);
    return view;
}

}  // namespace TutorialStepsBuild
