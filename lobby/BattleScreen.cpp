// The battle tab's layout: the heart row and the mission button, the map of major-stage
// buttons, the legend toggle, the stage card between its arrows, start and tutorial; and the
// no-hearts popup over the lobby.
#include "engine/core/Scene.h"
#include "foundation/LocalizedText.h"
#include "foundation/ObjectPool.h"
#include "foundation/views/ShopUtil.h"
#include "foundation/views/UiBuild.h"
#include "lobby/LobbyScreens.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/StageSelectController.h"
#include "lobby/hearts/HeartCounter.h"
#include "lobby/hearts/HeartPopupView.h"
#include "lobby/hearts/HeartTimer.h"

using engine::Color;
using engine::SceneObject;

namespace {

// Sets the number of icons, the toggle's maximum and the timer's reward count together, so the row
// and the countdown agree on what a full set is.
constexpr int kHearts = 5;
// 15 minutes, handed to the timer as its reward interval.
constexpr int kHeartSeconds = 900;
constexpr int kHeartPrice = 50;

// Where the ten stage buttons stand on the map (fractions of the map's rectangle), in a path
// winding up from the bottom left.
constexpr glm::vec2 kStageSpots[] = {{0.12f, 0.14f}, {0.34f, 0.22f}, {0.56f, 0.16f}, {0.80f, 0.26f}, {0.66f, 0.46f},
                                     {0.40f, 0.52f}, {0.16f, 0.62f}, {0.36f, 0.82f}, {0.62f, 0.76f}, {0.86f, 0.88f}};

// The width leaves 8 units between icons and 120 at the end for the extra label. With an icon size
// of 72 the row is 5 * 80 + 120 = 520 wide and 82 high.
HeartToggle& BuildHeartRow(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 offset, float iconSize) {
    SceneObject& row = UiBuild::Centered(parent, name, anchor, offset, {kHearts * (iconSize + 8) + 120, iconSize + 10});
    auto* toggle = row.AddComponent<HeartToggle>();
    toggle->maxActivesCount = kHearts;
    for (int i = 0; i < kHearts; ++i) {
        // Each icon sits in the middle of its own slot, measured from the row's left edge: at size
        // 72 the centres are 40, 120, 200, 280 and 360. The icons are stored in that left-to-right
        // order.
        SceneObject& icon = UiBuild::Centered(row, "Heart" + std::to_string(i), {0, 0.5f},
                                              {iconSize / 2 + 4 + i * (iconSize + 8), 0}, {iconSize, iconSize});
        toggle->m_HeartIcons.emplace_back(&UiBuild::AddImage(icon, Color::White(), "heart_on"));
        toggle->m_HeartIcons.back()->SetRaycastTarget(false);
    }
    // Follows the last icon slot, centred at 450 for size 72, and starts hidden with an empty
    // text.
    SceneObject& more = UiBuild::Centered(row, "Additional", {0, 0.5f}, {kHearts * (iconSize + 8) + 50, 0}, {100, iconSize});
    toggle->m_Additional = &UiBuild::AddLabel(more, "", int(iconSize * 0.55f), LobbyUi::kGold);
    more.SetActive(false);
    return *toggle;
}

// The popup gives its hearts to the lobby's own heart row.
HeartPopupView& BuildHeartPopup(SceneObject& canvas, HeartTimer& timer, HeartToggle& lobbyHearts) {
    // PopupFrame fills this pointer with the inner panel. The root carries the popup component,
    // while the panel holds the contents and is the part that scales.
    SceneObject* panel = nullptr;
    SceneObject& root = LobbyUi::PopupFrame(canvas, "HeartPopupView", {940, 860}, "UI_MAIN_HEART_TITLE", &panel);
    auto* popup = root.AddComponent<HeartPopupView>();
    // Keeps the popup from opening together with the lobby; it has to be shown explicitly.
    popup->m_StartWithActive = false;
    popup->m_PopupView = panel;
    popup->m_BuyHeartPrice = kHeartPrice;
    // The popup works with the lobby's own timer instead of a second one, so there is a single
    // countdown for hearts.
    popup->m_HeartTimer = &timer;
    popup->m_HeartToggle = &lobbyHearts;
    UiBuild::AddImage(UiBuild::Centered(*panel, "Heart", {0.5f, 1}, {0, -230}, {150, 150}), Color::White(), "heart_on")
        .SetRaycastTarget(false);

    // The listeners below capture this reference by value and test it before each call, so a click
    // that comes after the popup is gone does nothing.
    engine::Ref<HeartPopupView> p(popup);
    // Gets no text of its own, because label, gem and price share its width. Of the 760 units the
    // label takes 20 to 532, the gem is centred at about 593 and the price at 684.
    engine::Button& buy = LobbyUi::AddButton(*panel, "BuyHearts", {0.5f, 0}, {0, 390}, {760, 130}, "button_green",
                                             "", 0);
    SceneObject& buyLabel = UiBuild::Rect(buy.Owner(), "Label", {0, 0}, {0.7f, 1}, {0, 0.5f}, {20, 0}, {-20, 0});
    LobbyUi::AddLocalizedLabel(buyLabel, "UI_MAIN_HEART_BUY", 40, LobbyUi::kTextColor);
    UiBuild::AddImage(UiBuild::Centered(buy.Owner(), "Gem", {0.78f, 0.5f}, {0, 0}, {64, 64}), Color::White(), "gem")
        .SetRaycastTarget(false);
    SceneObject& price = UiBuild::Centered(buy.Owner(), "Price", {0.9f, 0.5f}, {0, 0}, {110, 80});
    // Starts empty; the popup holds both this label and the price set above.
    popup->m_BuyHeartPriceText = &UiBuild::AddLabel(price, "", 44, LobbyUi::kTextColor);
    buy.onClick.AddListener([p] { if (p) p->BuyHearts(); });
    popup->m_BuyHeartButton = &buy;

    engine::Button& ads = LobbyUi::AddButton(*panel, "RecoverByAds", {0.5f, 0}, {0, 230}, {760, 130}, "button_blue",
                                             "UI_MAIN_HEART_ADS", 40);
    ads.onClick.AddListener([p] { if (p) p->RecoverHeartByAds(); });
    popup->m_RecoverByAdsButton = &ads;
    SceneObject& remain = UiBuild::Centered(*panel, "TodayRemained", {0.5f, 0}, {0, 140}, {760, 50});
    popup->m_TodayRemained = &UiBuild::AddLabel(remain, "", 34, Color(0.8f, 0.84f, 0.92f, 1));

    LobbyUi::AddButton(*panel, "Close", {0.5f, 0}, {0, 65}, {300, 90}, "button_grey", "UI_COMMON_CLOSE", 36)
        .onClick.AddListener([p] { if (p) p->Show(false); });
    return *popup;
}

// The index counts from 0 and must stay below the number of entries in kStageSpots; the loop in
// BuildBattleView ensures it by stopping at ten. The number drawn on the button is one higher than
// the index.
StageButton& BuildStageButton(SceneObject& map, int index, const MajorStageInfo& info) {
    // Both anchors are the same point, so the button keeps its 230 by 150 size and only its centre
    // follows the map. On a map 560 high, the first spot lies 0.14 * 560, about 78 units, above
    // the bottom.
    SceneObject& obj = UiBuild::Rect(map, "Stage" + std::to_string(index + 1), kStageSpots[index], kStageSpots[index],
                                     {0.5f, 0.5f}, {0, 0}, {230, 150});
    // Fully transparent, but it covers the whole button, so the tap area is larger than the spot
    // icon. The pictures placed over it give up raycasts for that reason.
    auto* image = &UiBuild::AddImage(obj, Color(0, 0, 0, 0));  // takes the taps
    auto* button = obj.AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    SceneObject& spot = UiBuild::Centered(obj, "Spot", {0.5f, 1}, {0, -36}, {72, 72});
    auto* spotImage = &UiBuild::AddImage(spot, Color::White(), "stage_spot_off");
    spotImage->SetRaycastTarget(false);
    SceneObject& number = UiBuild::Fill(spot, "Number");
    UiBuild::AddLabel(number, std::to_string(index + 1), 30, Color::FromRGBA8(30, 30, 40));
    SceneObject& check = UiBuild::Centered(obj, "Check", {0.5f, 1}, {34, -14}, {40, 40});
    auto* checkImage = &UiBuild::AddImage(check, Color::White(), "check");
    checkImage->SetRaycastTarget(false);
    // A dark plate keeps the name readable on the map, also in the locked stages' grey.
    SceneObject& plate = UiBuild::Rect(obj, "Plate", {0, 0}, {1, 0}, {0.5f, 0}, {0, 2}, {0, 70});
    UiBuild::AddImage(plate, Color(0.05f, 0.07f, 0.1f, 0.72f)).SetRaycastTarget(false);
    // Title and counter are two lines over the plate: the counter fills heights 6 to 38 and the
    // title 38 to 72, while the plate spans 2 to 72 and so backs both.
    SceneObject& title = UiBuild::Rect(obj, "Title", {0, 0}, {1, 0}, {0.5f, 0}, {0, 38}, {-6, 34});
    LocalizedText& titleText = LobbyUi::AddLocalizedLabel(title, info.nameLocalizationKey, 24, Color::White());
    // The name must stay on one line, since a second one would run into the counter below; a long
    // name shrinks instead.
    titleText.SetWrap(false);
    titleText.FitDownTo(0.7f);  // the longer stage names of some languages
    SceneObject& counter = UiBuild::Rect(obj, "Counter", {0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {0, 32});
    engine::Text& counterText = UiBuild::AddLabel(counter, "", 24, Color::White());

    // Added last, when the parts it refers to exist. No click listener is attached here; the
    // component receives the button itself as m_SelectButton.
    auto* stage = obj.AddComponent<StageButton>();
    stage->m_CurrStageIdx = index;
    stage->m_StageTitle = &titleText;
    stage->m_StageCounter = &counterText;
    stage->m_StageSpotIcon = spotImage;
    stage->m_StageSpotCheckIcon = checkImage;
    stage->m_SelectButton = button;
    stage->m_TextDisabledColor = Color(0.55f, 0.56f, 0.6f, 1);  // readable on the plate
    return *stage;
}

}  // namespace

// Builds the tab from top to bottom and stores each widget the controller needs in its fields. The
// controller is created first because every section writes into it. The heart popup and the
// mission button are left to BuildBattlePopups, which must run afterwards.
StageSelectController& BuildBattleView(const LobbyPanelContext& context, LoadingController& loader) {
    SceneObject& panel = context.panel;
    auto* controller = panel.AddComponent<StageSelectController>();
    controller->m_LoadingController = &loader;
    // Has to be loaded before the map is built, because the list decides how many stage buttons
    // there are and what they are called.
    controller->m_MajorStageList = MajorStageInfo::LoadAll();  // the records the battle reads too
    controller->m_CanvasRoot = &context.canvas;
    // Captured by the listeners below, which check it so that a late click on a removed controller
    // is ignored.
    engine::Ref<StageSelectController> c(controller);

    // Hearts and their countdown.
    SceneObject& heartBar = UiBuild::Rect(panel, "HeartBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 100});
    HeartToggle& hearts = BuildHeartRow(heartBar, "Hearts", {0, 0.5f}, {250, 0}, 72);
    SceneObject& timerObj = UiBuild::Centered(heartBar, "Timer", {0, 0.5f}, {560, 0}, {180, 70});
    UiBuild::AddImage(timerObj, Color(0, 0, 0, 0.35f)).SetRaycastTarget(false);
    auto* timer = heartBar.AddComponent<HeartTimer>();
    timer->m_TotalRewardCount = kHearts;
    timer->m_RewardSeconds = kHeartSeconds;
    timer->m_TimerText = &UiBuild::AddLabel(UiBuild::Fill(timerObj, "Text"), "00:00", 40, LobbyUi::kTextColor);
    // Timer and counter sit on the bar, not on the row of icons: BuildBattlePopups takes the
    // counter's owner as the parent for the mission button.
    auto* counter = heartBar.AddComponent<HeartCounter>();
    counter->m_HeartToggle = &hearts;
    counter->m_Timer = timer;
    controller->m_HeartCounter = counter;

    // The map with the stage buttons.
    SceneObject& map = UiBuild::Rect(panel, "Map", {0, 1}, {1, 1}, {0.5f, 1}, {0, -120}, {0, 560});
    // The map picture comes in two halves that meet at mid-height, 280 units each.
    SceneObject& top = UiBuild::Rect(map, "Top", {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    SceneObject& bottom = UiBuild::Rect(map, "Bottom", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    controller->m_StageMapTop = &UiBuild::AddImage(top, Color::White(), "map_normal_top");
    controller->m_StageMapBottom = &UiBuild::AddImage(bottom, Color::White(), "map_normal_bottom");
    controller->m_StageMapTop->SetRaycastTarget(false);
    controller->m_StageMapBottom->SetRaycastTarget(false);
    // Stops at ten because kStageSpots has ten places; further records stay in the list without a
    // button, and an empty list gives none. Button k always belongs to record k.
    for (int k = 0; k < int(controller->m_MajorStageList.size()) && k < 10; ++k)
        controller->m_StageButtons.emplace_back(&BuildStageButton(map, k, controller->m_MajorStageList[size_t(k)]));

    // The legend toggle.
    SceneObject& legendObj = UiBuild::Centered(panel, "LegendToggle", {0.5f, 1}, {0, -740}, {460, 90});
    // Built in its off look: the sprite and the text key are the same as offSprite and offTextKey
    // below.
    engine::Image& legendImage = UiBuild::AddImage(legendObj, Color::White(), "toggle_off");
    auto* legend = legendObj.AddComponent<UIToggle>();
    legend->SetTargetGraphic(&legendImage);
    legend->onSprite = "toggle_on";
    legend->offSprite = "toggle_off";
    legend->onTextKey = "UI_MAIN_STAGE_LEGEND_MODE";
    legend->offTextKey = "UI_MAIN_STAGE_NORMAL_MODE";
    legend->text = &LobbyUi::AddLocalizedLabel(UiBuild::Fill(legendObj, "Text"), "UI_MAIN_STAGE_NORMAL_MODE", 38,
                                               LobbyUi::kTextColor);
    legend->onValueChanged.AddListener([c](bool on) { if (c) c->ToggleLegendMode(on); });
    controller->m_LegendToggleButton = legend;

    // The stage card between its arrows.
    SceneObject& cardArea = UiBuild::Centered(panel, "CardArea", {0.5f, 1}, {0, -1040}, {1040, 470});
    // The 760-wide card fills 140 to 900 of the 1040-wide area, which leaves room for a 110-wide
    // arrow on each side, centred 70 units from the edge.
    SceneObject& cell = UiBuild::Centered(cardArea, "StageCell", {0.5f, 0.5f}, {0, 0}, {760, 460});
    UiBuild::AddImage(cell, Color::White(), "panel").SetRaycastTarget(false);
    SceneObject& title = UiBuild::Rect(cell, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -14}, {-40, 70});
    controller->m_Title = &UiBuild::AddLabel(title, "", 46, LobbyUi::kGold);
    controller->m_Title->SetBold(true);
    SceneObject& picture = UiBuild::Centered(cell, "Picture", {0.5f, 1}, {-120, -215}, {440, 275});
    controller->m_StageImage = &UiBuild::AddImage(picture, Color::White(), "stage_card_1");
    controller->m_StageImage->SetRaycastTarget(false);
    SceneObject& lock = UiBuild::Centered(picture, "Lock", {0.5f, 0.5f}, {0, 0}, {120, 120});
    UiBuild::AddImage(lock, Color::White(), "lock").SetRaycastTarget(false);
    controller->m_LockIcon = &lock;
    SceneObject& progress = UiBuild::Centered(cell, "Progress", {1, 1}, {-130, -130}, {220, 80});
    controller->m_MaxReachMinorStageText = &UiBuild::AddLabel(progress, "0/0", 50, LobbyUi::kTextColor);
    SceneObject& rewardLabel = UiBuild::Centered(cell, "RewardLabel", {1, 1}, {-130, -215}, {240, 70});
    LobbyUi::AddLocalizedLabel(rewardLabel, "UI_MAIN_STAGE_CLEAR_REWARD", 26, Color(0.8f, 0.84f, 0.92f, 1)).FitDownTo(0.75f);
    SceneObject& reward = UiBuild::Centered(cell, "Reward", {1, 1}, {-130, -285}, {220, 70});
    SceneObject& gemIcon = UiBuild::Centered(reward, "Gem", {0, 0.5f}, {40, 0}, {60, 60});
    UiBuild::AddImage(gemIcon, Color::White(), "gem").SetRaycastTarget(false);
    // Begins where the gem ends: in the 220-wide reward box the gem covers 10 to 70 and the text
    // 70 to 220.
    SceneObject& rewardText = UiBuild::Rect(reward, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {35, 0}, {-70, 0});
    controller->m_ClearRewardText = &UiBuild::AddLabel(rewardText, "0", 46, LobbyUi::kTextColor);
    // Shares its centre with the reward box and is 10 units larger each way, so it covers gem and
    // amount with a margin of 5. It starts hidden.
    SceneObject& overlap = UiBuild::Centered(cell, "ClearOverlap", {1, 1}, {-130, -285}, {230, 80});
    UiBuild::AddImage(overlap, Color(0.1f, 0.12f, 0.18f, 0.8f)).SetRaycastTarget(false);
    UiBuild::AddImage(UiBuild::Centered(overlap, "Check", {0.5f, 0.5f}, {0, 0}, {64, 64}), Color::White(), "check")
        .SetRaycastTarget(false);
    overlap.SetActive(false);
    controller->m_ClearOverlap = &overlap;
    controller->m_GemStart = &gemIcon;
    controller->m_StageCell = &cell;

    // Has the same place and size as the stage card so that one can stand in for the other. The
    // stage card starts active and this one hidden, so they do not overlap at first.
    SceneObject& more = UiBuild::Centered(cardArea, "StageCellToBeContinue", {0.5f, 0.5f}, {0, 0}, {760, 460});
    UiBuild::AddImage(more, Color::White(), "panel").SetRaycastTarget(false);
    UiBuild::AddImage(UiBuild::Centered(more, "Picture", {0.5f, 0.5f}, {0, 40}, {440, 275}), Color::White(), "stage_coming")
        .SetRaycastTarget(false);
    SceneObject& moreText = UiBuild::Rect(more, "Text", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-60, 90});
    LobbyUi::AddLocalizedLabel(moreText, "UI_MAIN_STAGE_TO_BE_CONTINUED", 38, LobbyUi::kTextColor);
    more.SetActive(false);
    controller->m_StageCellToBeContinue = &more;

    engine::Button& prev = LobbyUi::AddButton(cardArea, "Prev", {0, 0.5f}, {70, 0}, {110, 130}, "arrow_left", "", 0);
    prev.onClick.AddListener([c] { if (c) c->PrevStage(); });
    engine::Button& next = LobbyUi::AddButton(cardArea, "Next", {1, 0.5f}, {-70, 0}, {110, 130}, "arrow_right", "", 0);
    next.onClick.AddListener([c] { if (c) c->NextStage(); });
    controller->m_PrevStageButton = &prev;
    controller->m_NextStageButton = &next;

    // Start and tutorial.
    engine::Button& start = LobbyUi::AddButton(panel, "StartBattle", {0.5f, 0}, {-120, 110}, {600, 150}, "button_green",
                                               "UI_MAIN_STAGE_START", 54);
    start.onClick.AddListener([c] { if (c) c->OnStartButton(); });
    controller->m_StartBattleButton = &start;
    engine::Button& tutorial = LobbyUi::AddButton(panel, "Tutorial", {0.5f, 0}, {300, 110}, {260, 110}, "button_grey",
                                                  "UI_MAIN_STAGE_TUTORIAL", 36);
    tutorial.onClick.AddListener([c] { if (c) c->StartTutorial(); });

    // The reward gems' template, pooled.
    SceneObject& gemTemplate = UiBuild::Centered(context.canvas, "GemIconTemplate", {0.5f, 0.5f}, {0, 0}, {64, 64});
    UiBuild::AddImage(gemTemplate, Color::White(), "gem").SetRaycastTarget(false);
    auto* icon = gemTemplate.AddComponent<PointIcon>();
    icon->m_CanvasGroup = gemTemplate.AddComponent<engine::CanvasGroup>();
    gemTemplate.SetActive(false);
    // Without a pool in the scene the registration is skipped, but the controller still gets the
    // template.
    if (ObjectPool* pool = context.scene.FindObjectOfType<ObjectPool>(true))
        pool->m_ObjectPoolInfo.Add(&gemTemplate, StageSelectController::kFlyingGems);
    controller->m_GemPrefab = &gemTemplate;

    // The cover faded out when the tab first shows.
    SceneObject& fade = UiBuild::Fill(panel, "Fade");
    UiBuild::AddImage(fade, Color::FromRGBA8(22, 30, 46)).SetRaycastTarget(false);
    controller->m_Fade = fade.AddComponent<engine::CanvasGroup>();
    controller->m_Fade->SetBlocksRaycasts(false);

    return *controller;
}

// Needs a controller that BuildBattleView has already filled: the heart counter, its timer and its
// toggle are used here without a null check.
void BuildBattlePopups(StageSelectController& controller, SceneObject& canvas) {
    HeartCounter* counter = controller.m_HeartCounter.Get();
    // The counter holds its timer through a more general type, while the popup needs the
    // HeartTimer. The cast succeeds because BuildBattleView put a HeartTimer there.
    auto* timer = dynamic_cast<HeartTimer*>(counter->m_Timer.Get());
    controller.m_HeartPopupView = &BuildHeartPopup(canvas, *timer, *counter->m_HeartToggle);
    // The mission popup is built first, as the argument, because the button needs it; the button
    // itself goes into the heart bar.
    BuildMissionButton(counter->Owner(), BuildMissionPopup(canvas));
}
