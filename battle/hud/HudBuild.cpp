/*
 * Builds the header strips, the level-up reward and the run-end popup in code, object by object,
 * and hands the created parts to their view components through Ref fields. Small local helpers
 * make texts, buttons and pictures, and the public builders combine them. The views own the
 * behaviour; what is wired here is layout, localization keys and clicks. AddRunEndScreens ties the
 * last two screens together on one canvas and depends on their build order. Offsets are measured
 * from the anchor given with them, where {0.5, 0.5} is the parent's middle and {0.5, 1} its top
 * edge.
 */
#include "battle/hud/HudBuild.h"

#include "battle/hud/HeaderViewController.h"
#include "battle/hud/LevelGauge.h"
#include "battle/hud/LevelUpStatView.h"
#include "battle/hud/LevelUpView.h"
#include "battle/hud/ResultPopupView.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Selectable.h"
#include "foundation/LocalizedText.h"
#include "foundation/views/ProgressBar.h"
#include "foundation/views/UiBuild.h"
#include "playerdata/equipment/EquipIcon.h"

using namespace engine;
using UiBuild::AddImage;
using UiBuild::AddLabel;
using UiBuild::Centered;

namespace HudBuild {
namespace {
// Panels and the header strip are opaque: the field behind a run-end panel is over, and what the
// header covers is out of the play area, so neither may show through as if still in play.
const Color kPanel = Color::FromRGBA8(30, 38, 58);
const Color kStrip = Color::FromRGBA8(16, 22, 36);
const Color kGold = Color::FromRGBA8(255, 210, 70);
// Alpha 170 of 255 is about two thirds, so the scene stays dimly visible around a panel.
const Color kShade = Color::FromRGBA8(0, 0, 0, 170);

// Shows the text as given, so it suits numbers and texts a view fills in later. Wording that needs
// translation goes through Caption, which takes a key.
Text& Label(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
            const std::string& text, int fontSize, Color color = Color::White(),
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    return AddLabel(Centered(parent, name, anchor, offset, size), text, fontSize, color, alignment);
}

LocalizedText& Caption(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                       glm::vec2 size, const std::string& key, int fontSize, Color color = Color::White()) {
    SceneObject& o = Centered(parent, name, anchor, offset, size);
    auto* t = o.AddComponent<LocalizedText>();
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(TextAnchor::MiddleCenter);
    // Captions lie on top of buttons and touch areas, so they must not catch the touch themselves.
    t->SetRaycastTarget(false);
    t->SetLocalizationKey(key);
    return *t;
}

Button& MakeButton(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                   const std::string& sprite, const std::string& key, int fontSize) {
    SceneObject& o = Centered(parent, name, anchor, offset, size);
    // Unlike Picture, this image stays a raycast target, because it is the surface that receives
    // the click.
    Image& img = AddImage(o, Color::White(), sprite);
    auto* b = o.AddComponent<Button>();
    b->SetTargetGraphic(&img);
    // An empty key leaves the button without a caption. The child's name matters: ResultPopup
    // finds it as "Label" to move it.
    if (!key.empty()) Caption(o, "Label", {0.5f, 0.5f}, {0, 0}, size, key, fontSize);
    return *b;
}

SceneObject& Picture(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                     const std::string& sprite, Color color = Color::White()) {
    SceneObject& o = Centered(parent, name, anchor, offset, size);
    // Pictures are decoration, and as raycast targets they would block whatever lies beneath them.
    AddImage(o, color, sprite).SetRaycastTarget(false);
    return o;
}
}  // namespace

// Everything scales with size. At 140 the picture is 105 wide, and the level text sits 56 below
// the middle in font size 21. The frame is created before the picture, so the picture draws over
// it.
EquipIcon& Icon(SceneObject& parent, glm::vec2 anchor, glm::vec2 offset, float size) {
    SceneObject& root = Centered(parent, "EquipIcon", anchor, offset, {size, size});
    AddImage(root, {1, 1, 1, 0}).SetRaycastTarget(false);
    auto* icon = root.AddComponent<EquipIcon>();
    icon->m_Uniqueness = {"frame_0", "frame_1", "frame_2", "frame_3"};
    icon->m_ParticleColor = {Color(0.3f, 0.6f, 1, 1), Color(1, 0.8f, 0.2f, 1)};
    icon->m_BGImage.Reset(&AddImage(Centered(root, "Frame", {0.5f, 0.5f}, {0, 0}, {size, size}), Color::White()));
    icon->m_Icon.Reset(&AddImage(Centered(root, "Icon", {0.5f, 0.5f}, {0, size * 0.03f}, {size * 0.75f, size * 0.75f}),
                                 Color::White()));
    icon->m_ParticleSystem.Reset(root.CreateChild("Effect").AddComponent<ParticleSystem>());
    icon->m_UniqueParticle.Reset(root.CreateChild("UniqueEffect").AddComponent<ParticleSystem>());
    icon->m_LevelText.Reset(&Label(root, "Level", {0.5f, 0.5f}, {0, -size * 0.4f}, {size, size * 0.2f}, "", int(size * 0.15f)));
    icon->m_CanvasGroup.Reset(root.AddComponent<CanvasGroup>());
    return *icon;
}

// The bar takes the width left beside the badge. At width 340 it starts at 76 and is 260 long,
// ending at 336; the badge, 72 wide around 30, ends at 66, which leaves a gap of 10. A width of 80
// or less would leave no bar.
LevelGauge& Gauge(SceneObject& parent, glm::vec2 anchor, glm::vec2 offset, float width) {
    SceneObject& root = Centered(parent, "LevelGauge", anchor, offset, {width, 60});
    auto* gauge = root.AddComponent<LevelGauge>();
    SceneObject& badge = Picture(root, "LevelBadge", {0, 0.5f}, {30, 0}, {72, 72}, "badge", Color::FromRGBA8(70, 110, 200));
    gauge->m_LevelText.Reset(&Label(badge, "Level", {0.5f, 0.5f}, {0, 0}, {72, 72}, "1", 34));
    SceneObject& barObject = UiBuild::Rect(root, "Bar", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {76, 0}, {width - 80, 30});
    Lumbra::ProgressBar& bar = UiBuild::AddBar(barObject, {width - 80, 30}, Color::FromRGBA8(90, 200, 255),
                                               Color::FromRGBA8(170, 225, 255), Color::FromRGBA8(20, 26, 40));
    bar.startRatio = 0;  // the trace follows the fill from empty, never shows a full bar
    gauge->m_ExpProgressBar.Reset(&bar);
    return *gauge;
}

// Leaves the gauge, gem and card point references unset, so the controller's handlers for those
// texts do nothing in battle. The "0" and "0/0" are placeholders until the first update arrives.
HeaderViewController& BattleHeader(SceneObject& canvas) {
    SceneObject& strip = UiBuild::Rect(canvas, "Header", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 110});
    AddImage(strip, kStrip).SetRaycastTarget(false);
    auto* header = strip.AddComponent<HeaderViewController>();
    Picture(strip, "CoinIcon", {0, 0.5f}, {60, 0}, {64, 64}, "coin");
    // Centred at 240 and 260 wide, the text starts at 110, clear of the coin, which ends at 92.
    // Left alignment keeps the first digit in place as the number grows.
    header->m_GoldText.Reset(&Label(strip, "Gold", {0, 0.5f}, {240, 0}, {260, 70}, "0", 44, kGold, TextAnchor::MiddleLeft));
    Picture(strip, "MinionIcon", {0.5f, 0.5f}, {-40, 0}, {60, 60}, "icon_warrior");
    header->m_MinionCountText.Reset(&Label(strip, "MinionCount", {0.5f, 0.5f}, {70, 0}, {160, 70}, "0/0", 42));
    header->m_StageText.Reset(&Label(strip, "Stage", {1, 0.5f}, {-170, 0}, {300, 70}, "", 40));
    return *header;
}

// Leaves the minion count and stage texts unset. The given view is stored so that experience gains
// can open the level-up reward; with null, a gain still fills the gauge but shows no reward.
HeaderViewController& LobbyHeader(SceneObject& canvas, LevelUpView* levelUpView) {
    SceneObject& strip = UiBuild::Rect(canvas, "Header", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 110});
    AddImage(strip, kStrip).SetRaycastTarget(false);
    auto* header = strip.AddComponent<HeaderViewController>();
    // A width of 340 centred at 190 covers 20 to 360 from the strip's left edge.
    header->m_LevelGauge.Reset(&Gauge(strip, {0, 0.5f}, {190, 0}, 340));
    header->m_LevelUpView.Reset(levelUpView);
    Picture(strip, "CoinIcon", {0.5f, 0.5f}, {-110, 0}, {56, 56}, "coin");
    header->m_GoldText.Reset(&Label(strip, "Gold", {0.5f, 0.5f}, {10, 0}, {180, 60}, "0", 38, kGold, TextAnchor::MiddleLeft));
    Picture(strip, "GemIcon", {1, 0.5f}, {-330, 0}, {56, 56}, "gem");
    header->m_GemText.Reset(&Label(strip, "Gem", {1, 0.5f}, {-220, 0}, {150, 60}, "0", 38, Color::White(), TextAnchor::MiddleLeft));
    Picture(strip, "CardPointIcon", {1, 0.5f}, {-130, 0}, {56, 56}, "card_point");
    header->m_CardPointText.Reset(&Label(strip, "CardPoint", {1, 0.5f}, {-40, 0}, {110, 60}, "0", 38, Color::White(), TextAnchor::MiddleLeft));
    return *header;
}

LevelUpView& LevelUp(SceneObject& canvas) {
    SceneObject& root = UiBuild::Fill(canvas, "LevelUpView");
    // The full-size shade remains a raycast target while the panel above it does not, so a touch
    // on the panel's background falls through to it.
    AddImage(root, kShade);
    auto* view = root.AddComponent<LevelUpView>();
    view->m_StartWithActive = false;
    SceneObject& panel = Centered(root, "Panel", {0.5f, 0.5f}, {0, 0}, {900, 1100});
    AddImage(panel, kPanel, "panel").SetRaycastTarget(false);
    SceneObject& title = Centered(panel, "Title", {0.5f, 1}, {0, -90}, {800, 120});
    Caption(title, "Caption", {0.5f, 0.5f}, {0, 0}, {800, 120}, "INGAME_LEVEL_UP", 72, kGold);
    view->m_Title.Reset(&title);
    SceneObject& icon = Picture(panel, "LevelIcon", {0.5f, 1}, {0, -270}, {200, 200}, "badge", Color::FromRGBA8(70, 110, 200));
    view->m_LevelText.Reset(&Label(icon, "Level", {0.5f, 0.5f}, {0, 0}, {200, 200}, "1", 90));
    view->m_LevelIcon.Reset(&icon);
    view->m_LevelIconPss.Reset(icon.CreateChild("Burst").AddComponent<ParticleSystem>());
    // Granted amounts.
    const char* pictures[] = {"coin", "card_point", "gem"};
    // Runs parallel to the pictures above: index 0 is coins, 1 card points, 2 gems. Reordering one
    // array without the other would put amounts under the wrong picture.
    Ref<Text>* texts[] = {&view->m_CoinText, &view->m_CardPointText, &view->m_GemText};
    for (int i = 0; i < 3; ++i) {
        // Gives columns at -270, 0 and 270, the same as the stat slots below, so the amounts and
        // the stats line up.
        const float x = -270.f + 270.f * i;
        Picture(panel, std::string("Amount") + std::to_string(i), {0.5f, 0.5f}, {x, 60}, {90, 90}, pictures[i]);
        texts[i]->Reset(&Label(panel, std::string("AmountText") + std::to_string(i), {0.5f, 0.5f}, {x, -20}, {260, 60}, "0", 44,
                               i == 0 ? kGold : Color::White()));
    }
    // Stat slots: two rows of three.
    SceneObject& stats = Centered(panel, "Stats", {0.5f, 0.5f}, {0, -250}, {840, 260});
    auto* statView = stats.AddComponent<LevelUpStatView>();
    view->m_LevelUpStatView.Reset(statView);
    for (int row = 0; row < 2; ++row) {
        // The rows sit at 60 and -60; with a height of 110 each, 10 units remain between them.
        SceneObject& r = Centered(stats, row == 0 ? "Row1" : "Row2", {0.5f, 0.5f}, {0, 60.f - 120.f * row}, {840, 110});
        (row == 0 ? statView->m_Row1 : statView->m_Row2).Reset(&r);
        for (int i = 0; i < 3; ++i) {
            SceneObject& slot = Picture(r, "Slot" + std::to_string(i), {0.5f, 0.5f}, {-270.f + 270.f * i, 0}, {240, 96},
                                        "button_green");
            auto* st = slot.AddComponent<LevelUpStatText>();
            st->m_TitleText.Reset(&Label(slot, "Title", {0.5f, 0.5f}, {0, 0}, {240, 96}, "", 42));
            // Slots are appended row by row, so list entries 0 to 2 belong to the first row and 3
            // to 5 to the second. Anything that pairs the list with the rows relies on this order.
            statView->m_LevelUpStatTextList.emplace_back(st);
        }
    }
    SceneObject& close = Centered(panel, "CloseHint", {0.5f, 0}, {0, 70}, {800, 70});
    Caption(close, "Caption", {0.5f, 0.5f}, {0, 0}, {800, 70}, "UI_COMMON_TOUCH_TO_CONTINUE", 38);
    view->m_CloseTextCG.Reset(close.AddComponent<CanvasGroup>());
    // The listener captures a Ref and looks the view up on each touch, instead of keeping a raw
    // pointer to it.
    Ref<LevelUpView> ref(view);
    view->m_OnTouch.AddListener([ref] {
        if (LevelUpView* v = ref.Get()) v->Close();
    });
    return *view;
}

// Builds two panels in the same central place under one shade: the revive offer and the result.
// The level-up view is stored for the popup's use, so it has to exist before this call.
ResultPopupView& ResultPopup(SceneObject& canvas, LevelUpView* levelUpView) {
    SceneObject& root = UiBuild::Fill(canvas, "ResultPopupView");
    AddImage(root, kShade);
    auto* view = root.AddComponent<ResultPopupView>();
    view->m_StartWithActive = false;
    view->m_LevelUpView.Reset(levelUpView);

    // The revive offer.
    SceneObject& offer = Centered(root, "ContinuePopup", {0.5f, 0.5f}, {0, 0}, {860, 900});
    AddImage(offer, kPanel, "panel").SetRaycastTarget(false);
    Caption(offer, "Title", {0.5f, 1}, {0, -90}, {800, 100}, "INGAME_RESULT_REVIVE_TITLE", 64, kGold);
    SceneObject& counterRing = Picture(offer, "CounterRing", {0.5f, 0.5f}, {0, 120}, {260, 260}, "badge",
                                       Color::FromRGBA8(200, 60, 60));
    view->m_Counter.Reset(&Label(counterRing, "Counter", {0.5f, 0.5f}, {0, 0}, {260, 260}, "5", 150));
    // The button is 620 wide, so its right edge is 310 from the middle. That puts the gem picture
    // at 180 and the price at 255, inside the button and to the right of the shifted caption.
    Button& gem = MakeButton(offer, "GemRevive", {0.5f, 0.5f}, {0, -120}, {620, 120}, "button_blue", "INGAME_RESULT_REVIVE_GEM", 36);
    Picture(gem.Owner(), "Gem", {1, 0.5f}, {-130, 0}, {56, 56}, "gem");
    view->m_ReviveButtonText.Reset(&Label(gem.Owner(), "Price", {1, 0.5f}, {-55, 0}, {100, 60}, "x 3", 36));
    // The caption leaves room for the price.
    if (SceneObject* caption = gem.Owner().Find("Label")) caption->GetComponent<RectTransform>()->SetAnchoredPosition({-60, 0});
    view->m_ReviveButton.Reset(&gem);
    Button& ads = MakeButton(offer, "AdsRevive", {0.5f, 0.5f}, {0, -270}, {620, 120}, "button_green", "INGAME_RESULT_REVIVE_ADS", 36);
    view->m_AdsReviveButton.Reset(&ads);
    // Has the same position and size as the ads button, so the two overlap whenever both are
    // active. Moving one means moving the other.
    Button& free = MakeButton(offer, "FreeRevive", {0.5f, 0.5f}, {0, -270}, {620, 120}, "button_green", "INGAME_RESULT_REVIVE_FREE", 36);
    view->m_FreeReviveButton.Reset(&free);
    view->m_ContinuePopupView.Reset(&offer);
    // Shared by the click handlers of both panels, the two reward buttons further down included.
    Ref<ResultPopupView> ref(view);
    gem.onClick.AddListener([ref] {
        if (ResultPopupView* v = ref.Get()) v->Revive(false);
    });
    ads.onClick.AddListener([ref] {
        if (ResultPopupView* v = ref.Get()) v->ReviveWithAd();
    });
    free.onClick.AddListener([ref] {
        if (ResultPopupView* v = ref.Get()) v->ReviveWithExtraLife();
    });

    // The result panel.
    SceneObject& panel = Centered(root, "ResultPanel", {0.5f, 0.5f}, {0, 0}, {900, 1200});
    AddImage(panel, kPanel, "panel").SetRaycastTarget(false);
    view->m_PopupView.Reset(&panel);
    SceneObject& clear = Centered(panel, "CompleteTitle", {0.5f, 1}, {0, -100}, {800, 120});
    Caption(clear, "Caption", {0.5f, 0.5f}, {0, 0}, {800, 120}, "INGAME_RESULT_CLEAR", 80, kGold);
    view->m_CompleteTitle.Reset(&clear);
    // Takes the same spot as the clear title, so the two are alternatives and would overlap if
    // both were active.
    SceneObject& fail = Centered(panel, "FailTitle", {0.5f, 1}, {0, -100}, {800, 120});
    Caption(fail, "Caption", {0.5f, 0.5f}, {0, 0}, {800, 120}, "INGAME_RESULT_FAIL", 80, Color::FromRGBA8(230, 90, 90));
    view->m_FailTitle.Reset(&fail);
    view->m_CompleteShineParticle.Reset(panel.CreateChild("Shine").AddComponent<ParticleSystem>());
    view->m_CompleteConfettiParticle.Reset(panel.CreateChild("Confetti").AddComponent<ParticleSystem>());
    view->m_LevelGauge.Reset(&Gauge(panel, {0.5f, 1}, {0, -240}, 700));
    Picture(panel, "CoinIcon", {0.5f, 1}, {-120, -360}, {80, 80}, "coin");
    view->m_CoinCountText.Reset(&Label(panel, "CoinCount", {0.5f, 1}, {60, -360}, {300, 80}, "0", 60, kGold, TextAnchor::MiddleLeft));
    // Icons of 140 at steps of 160 stand at -320, -160, 0, 160 and 320. They cover 780 of the
    // panel's 900, with gaps of 20. A sixth at the same step would run past the right edge.
    for (int i = 0; i < 5; ++i) view->m_EquipIcons.emplace_back(&Icon(panel, {0.5f, 0.5f}, {-320.f + 160.f * i, -20}, 140));
    Button& triple = MakeButton(panel, "AdReward", {0.5f, 0}, {0, 300}, {700, 130}, "button_green", "INGAME_RESULT_GOLD_X3", 38);
    Button& leave = MakeButton(panel, "NoAdReward", {0.5f, 0}, {0, 140}, {700, 120}, "button_grey", "INGAME_RESULT_GO_LOBBY", 38);
    view->m_AdRewardButton.Reset(&triple);
    view->m_NoAdRewardButton.Reset(&leave);
    triple.onClick.AddListener([ref] {
        if (ResultPopupView* v = ref.Get()) v->ReceiveRewardsWithAd();
    });
    leave.onClick.AddListener([ref] {
        if (ResultPopupView* v = ref.Get()) v->LeaveWithoutAd();
    });
    // Both panels start inactive, after all their children are in place, so building the popup
    // shows neither of them.
    panel.SetActive(false);
    offer.SetActive(false);
    return *view;
}

}  // namespace HudBuild

namespace HudBuild {
ResultPopupView& AddRunEndScreens(Scene& scene) {
    // Over the battle interface and the stick, under the dialogs.
    SceneObject& canvas = UiBuild::Canvas(scene, "RunEndCanvas", 300);
    // Built first because the popup takes its address. That also makes it the earlier sibling,
    // drawn underneath, which is why it is moved to the end afterwards.
    LevelUpView& levelUp = LevelUp(canvas);
    ResultPopupView& result = ResultPopup(canvas, &levelUp);
    // The reward shows over the result.
    levelUp.Owner().SetAsLastSibling();
    // The level-up view is not returned; the popup holds it in m_LevelUpView.
    return result;
}
}  // namespace HudBuild
