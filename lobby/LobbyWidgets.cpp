/*
 * Assembles the lobby's shared widgets from UiBuild rectangles, images and engine components.
 * AddLocalizedLabel is the base of AddButton and of PopupFrame's title, and BuildMessageDialog
 * puts a frame and two buttons together. The builders return references to components that live on
 * the created scene objects, so callers wire them up but do not own them. Child order matters
 * throughout, since later siblings are drawn over earlier ones.
 */
#include "lobby/LobbyWidgets.h"

#include "foundation/LocalizedText.h"
#include "foundation/views/IndicatorView.h"
#include "foundation/views/PopupView.h"
#include "foundation/views/ToastMessage.h"
#include "foundation/views/Toggles.h"
#include "foundation/views/UiBuild.h"

using namespace engine;

namespace LobbyUi {

const Color kPanelColor = Color::FromRGBA8(34, 44, 66);
const Color kTextColor = Color::FromRGBA8(240, 240, 244);
const Color kGold = Color::FromRGBA8(244, 214, 120);

LocalizedText& AddLocalizedLabel(SceneObject& obj, const std::string& key, int fontSize, const Color& color,
                                 TextAnchor alignment) {
    auto* t = obj.AddComponent<LocalizedText>();
    t->SetLocalizationKey(key);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(alignment);
    // Labels let taps through; otherwise the one filling a button would catch the tap meant for
    // the picture behind it.
    t->SetRaycastTarget(false);
    return *t;
}

Button& AddButton(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                  const std::string& sprite, const std::string& labelKey, int fontSize, LocalizedText** label) {
    SceneObject& obj = UiBuild::Centered(parent, name, anchor, offset, size);
    Image& image = UiBuild::AddImage(obj, Color::White(), sprite);
    auto* button = obj.AddComponent<Button>();
    // The picture is made before the button so that it can be handed over as the graphic the
    // button tints or changes with its state.
    button->SetTargetGraphic(&image);
    if (!labelKey.empty()) {
        SceneObject& labelObj = UiBuild::Fill(obj, "Label");
        LocalizedText& text = AddLocalizedLabel(labelObj, labelKey, fontSize, kTextColor);
        text.FitDownTo(0.75f);  // a button's word is longer in some languages than its button
        // Written only when a label is made: with an empty key the caller's pointer keeps its old
        // value, so callers should start it at nullptr.
        if (label) *label = &text;
    }
    return *button;
}

SceneObject& PopupFrame(SceneObject& canvas, const std::string& name, glm::vec2 panelSize, const std::string& titleKey,
                        SceneObject** panel) {
    SceneObject& root = UiBuild::Fill(canvas, name);
    // Added before the panel so that it lies behind it, and left a raycast target so that taps
    // beside the panel stop here.
    UiBuild::AddImage(UiBuild::Fill(root, "Dim"), Color(0, 0, 0, 0.55f));
    SceneObject& p = UiBuild::Centered(root, "Panel", {0.5f, 0.5f}, {0, 0}, panelSize);
    UiBuild::AddImage(p, Color::White(), "panel");
    // The panel picture lets a little through; a second layer keeps what lies below unseen.
    UiBuild::AddImage(UiBuild::Fill(p, "Backing"), Color::White(), "panel").SetRaycastTarget(false);
    if (!titleKey.empty()) {
        // Stretched across the panel's top edge with 30 units free on either side: a panel 900
        // wide gets a title 840 wide, starting 20 below the edge.
        SceneObject& title = UiBuild::Rect(p, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-60, 110});
        AddLocalizedLabel(title, titleKey, 60, kGold).SetBold(true);
    }
    if (panel) *panel = &p;
    return root;
}

PopupView& BuildMessageDialog(SceneObject& canvas) {
    SceneObject* panel = nullptr;
    // The empty key leaves out the frame's own title, because the dialog's message takes that
    // place with a larger label below.
    SceneObject& root = PopupFrame(canvas, "PopupView", {900, 620}, "", &panel);
    auto* popup = root.AddComponent<PopupView>();
    // Hidden by its start flag: the object itself starts active so the dialog installs itself.
    popup->m_StartWithActive = false;
    popup->m_PopupView = panel;
    // Looks the background up by the name PopupFrame gives it, so the two names must change
    // together.
    popup->m_Background = root.Find("Dim")->AddComponent<CanvasGroup>();
    // In the 900 x 620 panel this makes an area of 820 x 360 centred 90 above the middle, from 220
    // to 580 above the bottom edge. The buttons reach from 45 to 175, so the message stays clear
    // of them.
    SceneObject& title = UiBuild::Rect(*panel, "Title", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 90}, {-80, -260});
    popup->m_Title = &UiBuild::AddLabel(title, "", 48, kTextColor);
    LocalizedText* okLabel = nullptr;
    LocalizedText* cancelLabel = nullptr;
    // The two buttons sit 200 to the left and right of the middle; at 340 wide that leaves a gap
    // of 60 between them.
    popup->m_OkButton = &AddButton(*panel, "Ok", {0.5f, 0}, {-200, 110}, {340, 130}, "button_green", "UI_COMMON_OK", 48,
                                   &okLabel);
    popup->m_CancelButton = &AddButton(*panel, "Cancel", {0.5f, 0}, {200, 110}, {340, 130}, "button_grey",
                                       "UI_COMMON_CANCEL", 48, &cancelLabel);
    // Both labels are set by now, because the buttons were made with non-empty keys.
    popup->m_OkButtonText = okLabel;
    popup->m_CancelButtonText = cancelLabel;
    return *popup;
}

ToastMessage& BuildToast(SceneObject& canvas) {
    SceneObject& strip = UiBuild::Centered(canvas, "ToastMessage", {0.5f, 0.25f}, {0, 0}, {940, 130});
    // Switched off while it is put together, so that ToastMessage first becomes active with its
    // canvasGroup and text already assigned.
    strip.SetActive(false);
    UiBuild::AddImage(strip, Color::White(), "toast").SetRaycastTarget(false);
    auto* toast = strip.AddComponent<ToastMessage>();
    toast->canvasGroup = strip.AddComponent<CanvasGroup>();
    toast->text = &UiBuild::AddLabel(UiBuild::Fill(strip, "Text"), "", 40, kTextColor);
    // A long notice (a German one in three lines) is drawn smaller rather than out of the strip.
    toast->text->FitDownTo(0.7f);
    strip.SetActive(true);
    return *toast;
}

IndicatorView& BuildIndicator(SceneObject& canvas) {
    SceneObject& root = UiBuild::Fill(canvas, "IndicatorView");
    // Stays a raycast target, unlike the spinner, so the backdrop holds back taps on the lobby
    // while the indicator is shown.
    UiBuild::AddImage(root, Color(0, 0, 0, 0.5f));
    SceneObject& spinner = UiBuild::Centered(root, "Spinner", {0.5f, 0.5f}, {0, 0}, {140, 140});
    UiBuild::AddImage(spinner, Color::White(), "spinner").SetRaycastTarget(false);
    // On the spinner alone, so the full-screen backdrop does not turn with it.
    spinner.AddComponent<InfiniteRotation>();
    auto* view = root.AddComponent<IndicatorView>();
    // As with the message dialog, the start flag hides the view and the object itself is left
    // active.
    view->m_StartWithActive = false;
    return *view;
}

}  // namespace LobbyUi
