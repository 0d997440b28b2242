/*
 * Builds the battle's card HUD in code and returns pointers to the parts that other code drives.
 * BuildCardHud registers the card templates, creates each widget as scene objects with components,
 * and fills the components' references by hand. Order matters where one part is handed to another:
 * the mana gauge goes to the dodge button, the deck wrapper to the deck button and the choice, the
 * hand and the badge to the choice. Siblings are created back to front, a background before its
 * fill and a shadow before its text.
 */
#include "battle/cards/CardHud.h"

#include <string>

#include "battle/cards/CardDeckView.h"
#include "battle/cards/CardManager.h"
#include "battle/cards/CardSelectionViewController.h"
#include "battle/cards/CardView.h"
#include "battle/cards/CardViewEvent.h"
#include "battle/hud/CardGaugeController.h"
#include "battle/hud/CardGaugeToggleView.h"
#include "battle/hud/DodgeButton.h"
#include "battle/hud/FeverGauge.h"
#include "battle/hud/ManaGauge.h"
#include "battle/hud/Notification.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "foundation/LocalizationManager.h"
#include "foundation/LocalizedText.h"
#include "foundation/views/Toggles.h"
#include "foundation/views/UiBuild.h"

using engine::Color;
using engine::Image;
using engine::SceneObject;
using engine::Text;

namespace {
// Shared by the card template and by the slots of the hand and the choice, so an unscaled card
// covers its slot exactly.
const glm::vec2 kCardSize{200, 280};
const std::vector<std::string> kGradeFrames = {"card_frame_0", "card_frame_1", "card_frame_2", "card_frame_3"};

Text& Label(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, int fontSize,
            const Color& color, bool bold = false) {
    Text& t = UiBuild::AddLabel(UiBuild::Centered(parent, name, anchor, offset, size), "", fontSize, color);
    t.SetBold(bold);
    return t;
}

// Pictures are decoration: with the raycast target off, a press goes on to the button or card face
// beneath.
Image& Picture(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, const char* sprite) {
    Image& i = UiBuild::AddImage(UiBuild::Centered(parent, name, anchor, offset, size), Color::White(), sprite);
    i.SetRaycastTarget(false);
    return i;
}

// A template builder gets only the root, so this wrapper fixes the flag for the card that the hand
// and the choice copy.
void BuildCard(SceneObject& root) { BuildCardFace(root, true); }
}  // namespace

// A full card: grade frame, picture, title, description, price orb and the selection outline.
CardView& BuildCardFace(SceneObject& root, bool playable) {
    auto* rt = root.AddComponent<engine::RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta(kCardSize);
    root.AddComponent<engine::CanvasGroup>();
    // The one image of the card that stays a raycast target, so the whole face takes the press.
    // The view's picture and border references both point at it.
    Image& face = UiBuild::AddImage(root, Color::White(), kGradeFrames[0]);
    // Stretched to the card and 22 larger each way, so 11 units stick out on every side: 222 x 302
    // in all.
    SceneObject& outline = UiBuild::Rect(root, "Outline", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {22, 22});
    UiBuild::AddImage(outline, Color::White(), "card_outline").SetRaycastTarget(false);
    outline.SetActive(false);
    auto* view = root.AddComponent<CardView>();
    view->m_CardImage.Reset(&face);
    view->m_CardBorder.Reset(&face);
    view->m_Uniqueness = kGradeFrames;
    view->m_Outline.Reset(&outline);
    // Titles run to two lines in some languages: the box holds two, and a long single word
    // is drawn a little smaller instead of spilling over the frame.
    Text& title = Label(root, "Title", {0.5f, 1}, {0, -46}, {184, 52}, 20, Color::White(), true);
    title.FitDownTo(0.75f);
    view->m_Title.Reset(&title);
    view->m_CardIcon.Reset(&Picture(root, "Icon", {0.5f, 1}, {0, -116}, {80, 80}, ""));
    Text& description = Label(root, "Description", {0.5f, 0}, {0, 75}, {172, 112}, 16, Color::White());
    description.FitDownTo(0.8f);
    view->m_Description.Reset(&description);
    Picture(root, "PriceOrb", {0, 1}, {18, -18}, {46, 46}, "deck_dot");
    view->m_PriceText.Reset(&Label(root, "Price", {0, 1}, {18, -18}, {46, 46}, 24, Color::White(), true));
    // CardManager asks the view for this through Event() and copes with a card that has none.
    if (playable) root.AddComponent<CardViewEvent>()->m_CardView.Reset(view);
    return *view;
}

namespace {

// A line of the used-card list: picture, title and description.
void BuildMiniCard(SceneObject& root) {
    // Hangs from the top middle of its parent, so rows are placed downwards from the list's top.
    // At 96 tall and a row height of 104, rows lie 8 apart.
    auto* rt = root.AddComponent<engine::RectTransform>();
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({760, 96});
    Image& face = UiBuild::AddImage(root, Color::White(), "panel_dark");
    face.SetRaycastTarget(false);
    // The same view class as the full card with fewer parts: border, frames, outline and price
    // stay unset.
    auto* view = root.AddComponent<CardView>();
    view->m_CardIcon.Reset(&Picture(root, "Icon", {0, 0.5f}, {52, 0}, {80, 80}, ""));
    // Name and effect read from the left, right of the icon.
    Text& title = Label(root, "Title", {0, 0.5f}, {420, 20}, {600, 40}, 26, Color::White(), true);
    // The 600-wide box is centred on x 420, so the text starts at 120, clear of the icon, which
    // ends at 92.
    title.SetAlignment(engine::TextAnchor::MiddleLeft);
    view->m_Title.Reset(&title);
    Text& description = Label(root, "Description", {0, 0.5f}, {420, -20}, {600, 40}, 20, Color(0.85f, 0.87f, 0.92f, 1));
    description.SetAlignment(engine::TextAnchor::MiddleLeft);
    view->m_Description.Reset(&description);
}

engine::Button& AddButton(SceneObject& obj, const char* sprite) {
    Image& img = UiBuild::AddImage(obj, Color::White(), sprite);
    auto* b = obj.AddComponent<engine::Button>();
    b->SetTargetGraphic(&img);
    return *b;
}

// Mana gauge: the bar over the bottom of the field with the current and the maximum mana.
ManaGauge& BuildManaGauge(SceneObject& canvas) {
    SceneObject& root = UiBuild::Centered(canvas, "ManaGauge", {0.5f, 0}, {0, 96}, {520, 70});
    Picture(root, "Background", {0.5f, 0.5f}, {0, 0}, {520, 44}, "gauge_bg");
    // Anchored and pivoted at its left edge, so a change of width or x scale moves only the right
    // end. Starting 4 in and 512 wide, it leaves a rim of 4 in the 520 background.
    SceneObject& fill = UiBuild::Rect(root, "Fill", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {4, 0}, {512, 36});
    UiBuild::AddImage(fill, Color::White(), "mana_fill").SetRaycastTarget(false);
    auto* gauge = root.AddComponent<ManaGauge>();
    gauge->m_Fill.Reset(fill.GetComponent<engine::RectTransform>());
    gauge->m_CurrManaText.Reset(&Label(root, "CurrMana", {0.5f, 0.5f}, {0, 0}, {200, 44}, 32, Color::White(), true));
    gauge->m_MaxManaText.Reset(&Label(root, "MaxMana", {0.5f, 0.5f}, {0, -44}, {300, 36}, 24, Color(0.8f, 0.9f, 1, 1)));
    return *gauge;
}

// Card gauge: five lamps, the controller and the badge of waiting choices.
Notification& BuildCardGauge(SceneObject& canvas) {
    SceneObject& root = UiBuild::Rect(canvas, "CardGauge", {0, 1}, {0, 1}, {0, 1}, {40, -230}, {420, 70});
    auto* view = root.AddComponent<CardGaugeToggleView>();
    for (int i = 0; i < 5; ++i) {
        // Centres at 30, 92, 154, 216 and 278: lamps 54 wide at a pitch of 62 leave gaps of 8, and
        // the last ends at 305, short of the badge's left edge at 312.
        SceneObject& lamp = UiBuild::Centered(root, "Lamp" + std::to_string(i), {0, 0.5f}, {30.f + 62.f * static_cast<float>(i), 0}, {54, 54});
        Image& img = UiBuild::AddImage(lamp, Color::White(), "gauge_segment_off");
        img.SetRaycastTarget(false);
        auto* shiny = lamp.AddComponent<UIShiny>();
        shiny->m_Image.Reset(&img);
        // The shine starts off like the picture, so an untouched lamp looks unlit in both
        // respects.
        shiny->SetEnabled(false);
        auto* toggle = lamp.AddComponent<Toggle>();
        toggle->m_Image.Reset(&img);
        toggle->m_Shiny.Reset(shiny);
        toggle->m_ToggleOn = "gauge_segment_on";
        toggle->m_ToggleOff = "gauge_segment_off";
        view->m_CardGaugeToggle.emplace_back(toggle);
    }
    auto* controller = root.AddComponent<CardGaugeController>();
    controller->m_CardGaugeToggleView.Reset(view);

    SceneObject& badge = UiBuild::Centered(root, "Notification", {0, 0.5f}, {340, 26}, {56, 56});
    UiBuild::AddImage(badge, Color::White(), "card_badge").SetRaycastTarget(false);
    auto* note = badge.AddComponent<Notification>();
    note->m_CanvasGroup.Reset(badge.AddComponent<engine::CanvasGroup>());
    // Both labels have to carry the same text, or the dark copy, 2 units right and down, stops
    // reading as a shadow.
    note->m_ShadowText.Reset(&Label(badge, "Shadow", {0.5f, 0.5f}, {2, -2}, {56, 56}, 30, Color(0, 0, 0, 0.6f), true));
    note->m_MainText.Reset(&Label(badge, "Count", {0.5f, 0.5f}, {0, 0}, {56, 56}, 30, Color::White(), true));
    return *note;
}

void BuildDodgeButton(SceneObject& canvas, ManaGauge& mana) {
    SceneObject& root = UiBuild::Centered(canvas, "DodgeButton", {0, 0}, {110, 130}, {150, 150});
    engine::Button& button = AddButton(root, "dodge_button");
    Image& cooldown = Picture(root, "Cooldown", {0.5f, 0.5f}, {0, 0}, {150, 150}, "dodge_cooldown");
    // A fill amount shows only on a Filled image. At 0 the overlay covers nothing, so the button
    // starts out looking ready.
    cooldown.SetType(engine::ImageType::Filled);
    cooldown.SetFillMethod(engine::FillMethod::Radial360);
    cooldown.SetFillAmount(0);
    Picture(root, "CostOrb", {1, 1}, {-16, -16}, {50, 50}, "deck_dot");
    auto* dodge = root.AddComponent<DodgeButton>();
    dodge->m_Button.Reset(&button);
    dodge->m_InactiveImage.Reset(&cooldown);
    dodge->m_CostText.Reset(&Label(root, "Cost", {1, 1}, {-16, -16}, {50, 50}, 26, Color::White(), true));
    dodge->m_ManaGauge.Reset(&mana);
}

FeverGauge& BuildFeverGauge(SceneObject& canvas) {
    // Just above the mana bar (the top of the screen holds the stage's progress bar).
    SceneObject& root = UiBuild::Centered(canvas, "FeverGauge", {0.5f, 0}, {0, 168}, {520, 26});
    Picture(root, "Background", {0.5f, 0.5f}, {0, 0}, {520, 26}, "gauge_bg");
    SceneObject& gauge = UiBuild::Rect(root, "Gauge", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {520, 26});
    UiBuild::AddImage(gauge, Color::White(), "fever_fill").SetRaycastTarget(false);
    // Starts empty: with the pivot on the left edge, an x scale of 0 is no bar and 1 is the full
    // 520, growing rightwards.
    gauge.GetTransform().SetLocalScale({0, 1, 1});
    auto* fever = root.AddComponent<FeverGauge>();
    fever->m_Gauge.Reset(gauge.GetComponent<engine::RectTransform>());
    fever->m_MaxValue = 15;
    return *fever;
}

}  // namespace

// The registry outlasts a single call, so each name is checked first and a repeated call leaves
// the existing template alone. The used-card list looks up "MiniCard" by that name.
void RegisterCardTemplates() {
    auto& registry = engine::TemplateRegistry::Instance();
    if (!registry.Has("CandidateCard")) registry.Register("CandidateCard", BuildCard);
    if (!registry.Has("MiniCard")) registry.Register("MiniCard", BuildMiniCard);
}

// The returned pointers own nothing: they point at components on the scene's objects and are good
// only as long as those objects live.
CardHud BuildCardHud(engine::Scene& scene, SceneObject& canvas) {
    // Comes first so that the templates exist before the hand copies one: RestoreMyCardsFromId
    // returns without a card when its template is missing.
    RegisterCardTemplates();
    CardHud hud;
    ManaGauge& mana = BuildManaGauge(canvas);
    hud.mana = &mana;
    Notification& badge = BuildCardGauge(canvas);
    BuildDodgeButton(canvas, mana);
    hud.fever = &BuildFeverGauge(canvas);

    // The deck: a full-screen layer (its tap closes the deck) with the sliding panel on it.
    SceneObject& wrapperObj = UiBuild::Fill(canvas, "CardDeckWrapperView");
    Image& layer = UiBuild::AddImage(wrapperObj, Color(0, 0, 0, 0.25f));
    // Off while the deck is closed, since an enabled full-screen layer would take the presses
    // meant for the field.
    layer.SetEnabled(false);
    // Placed where it hides, below the screen; showing slides it up by its slide height.
    SceneObject& panel = UiBuild::Rect(wrapperObj, "CardDeckView", {0, 0}, {1, 0}, {0.5f, 0}, {0, -420}, {0, 400});
    UiBuild::AddImage(panel, Color::White(), "panel");
    auto* deck = panel.AddComponent<CardDeckView>();
    deck->m_SlideUpWithActivation = true;
    // At y -420 the 400-tall panel has its top at -20, just out of sight, and 420 up brings its
    // bottom edge to 0. Position, height and slide ends have to change together.
    deck->slideHeight = 420;
    deck->m_SlideUpEndValue = 0;
    deck->m_SlideDownEndValue = -420;
    deck->m_StartWithActive = false;
    SceneObject& cardList = UiBuild::Fill(panel, "CardList");
    deck->m_CardList.Reset(&cardList);
    for (int i = 0; i < 3; ++i) {
        SceneObject& dot = UiBuild::Centered(panel, "Dot" + std::to_string(i), {1, 1}, {-130.f + 44.f * static_cast<float>(i), -30}, {30, 30});
        UiBuild::AddImage(dot, Color::White(), "deck_dot").SetRaycastTarget(false);
        // The dot is only marked here; the panel's own m_Dots list is not filled by this function.
        dot.AddComponent<AvailableCard>();
    }
    auto* wrapper = wrapperObj.AddComponent<CardDeckWrapperView>();
    wrapper->m_CardDeckView.Reset(deck);
    wrapper->m_TouchRecognizer.Reset(&layer);
    hud.deckWrapper = wrapper;
    hud.deck = deck;
    // Nothing here keeps a pointer to it. The drag tutorial's hand moves to the object of this
    // name, so the name has to stay.
    SceneObject& destination = UiBuild::Centered(canvas, "DragDestination", {0.5f, 0}, {0, 900}, {10, 10});
    (void)destination;

    SceneObject& buttonObj = UiBuild::Centered(canvas, "CardDeckButton", {1, 0}, {-110, 130}, {150, 150});
    engine::Button& deckButton = AddButton(buttonObj, "deck_button_empty");
    auto* deckButtonView = buttonObj.AddComponent<CardDeckButton>();
    deckButtonView->m_Button.Reset(&deckButton);
    deckButtonView->m_CardRemainSprite = "deck_button_full";
    deckButtonView->m_CardEmptySprite = "deck_button_empty";
    deckButtonView->m_CardDeckWrapperView.Reset(wrapper);
    // The hand starts empty, so the button starts with the empty picture and cannot be pressed.
    // The first AddCardView reports a card through NotifyRemaining.
    deckButton.SetInteractable(false);

    // The used-card list, shown by the pause screen.
    SceneObject& usedObj = UiBuild::Centered(canvas, "UsedCardView", {0.5f, 0.5f}, {0, 0}, {800, 1100});
    UiBuild::AddImage(usedObj, Color::White(), "panel").SetRaycastTarget(false);
    // The list runs between the pause screen's title and its buttons and scrolls past that.
    SceneObject& viewport = UiBuild::Rect(usedObj, "Viewport", {0, 0}, {1, 1}, {0.5f, 1}, {0, -190}, {-40, -580});
    // The viewport is 760 x 520: the panel's 800 x 1100 less 40 and 580. That is one mini card
    // wide and five rows of 104 tall.
    UiBuild::AddImage(viewport, Color(0, 0, 0, 0.001f));  // takes the drag that scrolls
    viewport.AddComponent<engine::RectMask>();
    auto* scroll = viewport.AddComponent<engine::ScrollRect>();
    // It starts with no height. With the pivot on the top edge, any height it is given later
    // extends downwards.
    SceneObject& content = UiBuild::Rect(viewport, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    scroll->SetContent(content.GetComponent<engine::RectTransform>());
    auto* used = usedObj.AddComponent<UsedCardView>();
    used->m_Content.Reset(&content);
    auto* empty = UiBuild::Centered(usedObj, "EmptyNotice", {0.5f, 0.5f}, {0, 40}, {700, 200}).AddComponent<LocalizedText>();
    empty->SetFontSize(40);
    empty->SetWrap(true);
    empty->FitDownTo(0.7f);
    empty->SetRaycastTarget(false);
    empty->SetColor(engine::Color(0.8f, 0.83f, 0.9f, 1));
    empty->SetLocalizationKey("INGAME_PAUSE_NO_USED_CARD");
    empty->SetText(LocalizationManager::Instance().LocalizedText("INGAME_PAUSE_NO_USED_CARD"));
    used->m_EmptyNotice.Reset(&empty->Owner());
    used->m_StartWithActive = false;
    hud.usedCards = used;

    SceneObject& handObj = scene.CreateObject("CardManager");
    auto* hand = handObj.AddComponent<CardManager>();
    for (int i = 0; i < 3; ++i) {
        // Centres at -300, 0 and 300 leave gaps of 100 between cards 200 wide. As children of the
        // panel the slots slide with it, so their world positions change.
        SceneObject& slot = UiBuild::Centered(panel, "Slot" + std::to_string(i), {0.5f, 0}, {-300.f + 300.f * static_cast<float>(i), 190}, kCardSize);
        hand->m_SlotTransform.emplace_back(slot.GetComponent<engine::RectTransform>());
        // One empty reference per slot. CardManager finds its free slots in this list, so without
        // these it could take no card; the index matches m_SlotTransform.
        hand->m_CardView.emplace_back();
    }
    hand->m_CardDeckView.Reset(deck);
    hand->m_CardDeckButton.Reset(deckButtonView);
    hand->m_UsedCardView.Reset(used);
    used->m_CardManager.Reset(hand);
    hud.hand = hand;

    // The card choice, over everything but the dialogs.
    SceneObject& choiceCanvas = UiBuild::Canvas(scene, "CardSelectionCanvas", 100);
    SceneObject& screen = UiBuild::Fill(choiceCanvas, "CardSelectionView");
    // The dim leaves the deck panel's strip free: the hand stays playable during a choice.
    SceneObject& dim = UiBuild::Rect(screen, "Dim", {0, 0}, {1, 1}, {0.5f, 1}, {0, 0}, {0, -400});
    // The strip left free equals the deck panel's height of 400, so the two numbers have to change
    // together.
    UiBuild::AddImage(dim, Color(0.02f, 0.03f, 0.06f, 0.78f));
    auto* screenView = screen.AddComponent<VoView>();
    screenView->m_StartWithActive = false;
    auto* message = UiBuild::Centered(screen, "Message", {0.5f, 0.5f}, {0, 430}, {980, 120}).AddComponent<LocalizedText>();
    message->SetFontSize(50);
    message->SetBold(true);
    message->SetRaycastTarget(false);
    // An outer slot stands 212 from the middle, about 293 after the 1.38 scale. A picked card is
    // about 447 wide there, so its far edge reaches some 516 units from the centre.
    SceneObject& root = UiBuild::Centered(screen, "CandidateCards", {0.5f, 0.5f}, {0, 40}, {1080, 600});
    // As large as lets a picked outer candidate (1.62 times its size) stay whole on the screen.
    root.GetTransform().SetLocalScale(glm::vec3(1.38f));
    auto* choice = scene.CreateObject("CardSelectionViewController").AddComponent<CardSelectionViewController>();
    for (int i = 0; i < 3; ++i)
        choice->m_SlotTransform.emplace_back(
            &UiBuild::Centered(root, "Slot" + std::to_string(i), {0.5f, 0.5f}, {-212.f + 212.f * static_cast<float>(i), 0}, kCardSize));
    auto button = [&](const char* name, glm::vec2 offset, const char* sprite, const char* key) -> engine::Button& {
        SceneObject& obj = UiBuild::Centered(screen, name, {0.5f, 0.5f}, offset, {340, 120});
        engine::Button& b = AddButton(obj, sprite);
        auto* label = UiBuild::Fill(obj, "Label").AddComponent<LocalizedText>();
        label->SetFontSize(46);
        label->SetBold(true);
        label->SetRaycastTarget(false);
        label->SetLocalizationKey(key);
        label->SetText(LocalizationManager::Instance().LocalizedText(key));
        return b;
    };
    choice->m_ButtonUseImmediately.Reset(&button("UseNow", {-200, -480}, "button_blue", "INGAME_CARD_USE_NOW"));
    choice->m_ButtonSelect.Reset(&button("Keep", {200, -480}, "button_green", "INGAME_CARD_KEEP"));
    // Keep and Close stand on the same spot, so they are alternatives: shown together, one would
    // cover the other.
    engine::Button& close = button("Close", {200, -480}, "button_grey", "UI_COMMON_CLOSE");
    choice->m_ButtonClose.Reset(&close);
    choice->m_CardManager.Reset(hand);
    choice->m_CandidateCardsRoot.Reset(&root);
    // Sits on the screen's root object, so its alpha acts on the dim, message, cards and buttons
    // together.
    choice->m_CanvasGroup.Reset(screen.AddComponent<engine::CanvasGroup>());
    choice->m_CardSelectionView.Reset(screenView);
    choice->m_CardDeckWrapperView.Reset(wrapper);
    choice->m_Notification.Reset(&badge);
    choice->m_FullSlotMessage.Reset(message);
    hud.choice = choice;
    return hud;
}
