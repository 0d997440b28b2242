// The mission popup's layout: the two tabs over a scrolling list of mission rows, each with
// its icon, title, progress, reward icons and receive button; and the lobby's mission button.
#include "engine/core/Scene.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/LocalizedText.h"
#include "foundation/views/UiBuild.h"
#include "lobby/LobbyScreens.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/missions/MissionPopupView.h"

using engine::Color;
using engine::SceneObject;

namespace {

// Used for the row template and also for the width of the list and its content, so the three stay
// in step.
constexpr glm::vec2 kRowSize{900, 210};
// The reward holder's width is written out as 3 * 96, so a change here needs that width changed
// too.
constexpr int kRewardIcons = 3;

// Builds the bar from a background, a fill image and a text on top, then hands the last two to the
// MissionProgress component. The text starts empty. Measured from the row's lower left corner the
// bar runs from x 150 to 540, which leaves 15 before the reward icons at 555.
MissionProgress& ProgressBar(SceneObject& parent) {
    SceneObject& bar = UiBuild::Rect(parent, "Progress", {0, 0}, {0, 0}, {0, 0}, {150, 30}, {390, 44});
    UiBuild::AddImage(bar, Color::White(), "gauge_bg").SetRaycastTarget(false);
    SceneObject& fillObj = UiBuild::Fill(bar, "Fill");
    engine::Image& fill = UiBuild::AddImage(fillObj, Color::White(), "gauge_exp");
    fill.SetRaycastTarget(false);
    // A filled image shows part of its sprite according to its fill amount, so progress can be
    // drawn without resizing the object.
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    auto* progress = bar.AddComponent<MissionProgress>();
    progress->m_Fill = &fill;
    progress->m_Text = &UiBuild::AddLabel(UiBuild::Fill(bar, "Text"), "", 30, LobbyUi::kTextColor);
    return *progress;
}

MissionRewardPreview& RewardIcons(SceneObject& parent) {
    SceneObject& holder = UiBuild::Rect(parent, "Rewards", {0, 0}, {0, 0}, {0, 0}, {555, 20}, {3 * 96, 96});
    auto* preview = holder.AddComponent<MissionRewardPreview>();
    for (int i = 0; i < kRewardIcons; ++i) {
        // The slots are 90 wide and 98 apart, centred at 46, 144 and 242. The last one ends at
        // 287, just inside the 288 of the holder.
        SceneObject& slot = UiBuild::Centered(holder, "Reward" + std::to_string(i), {0, 0.5f}, {46 + i * 98, 0}, {90, 90});
        engine::Image& bg = UiBuild::AddImage(slot, Color::White(), "frame_0");
        bg.SetRaycastTarget(false);
        SceneObject& iconObj = UiBuild::Centered(slot, "Icon", {0.5f, 0.5f}, {0, 5}, {50, 50});
        engine::Image& icon = UiBuild::AddImage(iconObj, Color::White(), "gem");
        icon.SetRaycastTarget(false);
        SceneObject& count = UiBuild::Rect(slot, "Count", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 30});
        auto* icomp = slot.AddComponent<MissionRewardIcon>();
        icomp->m_Background = &bg;
        icomp->m_Icon = &icon;
        icomp->m_RewardCount = &UiBuild::AddLabel(count, "", 24, LobbyUi::kTextColor);
        icomp->m_RewardCount->SetWrap(false);
        // Appended in slot order, so index i in the preview is the i-th icon from the left.
        preview->m_RewardIcons.emplace_back(icomp);
    }
    return *preview;
}

// Builds one complete row that serves as the list's pattern. Every reference the row component
// holds points into this object's own subtree, so a new part of the row has to be created under
// tpl as well.
void BuildRowTemplate(SceneObject& popupRoot, ListViewMission& list) {
    SceneObject& tpl = UiBuild::Centered(popupRoot, "MissionRowTemplate", {0.5f, 0.5f}, {0, 0}, kRowSize);
    UiBuild::AddImage(tpl, Color::White(), "panel_dark");
    auto* row = tpl.AddComponent<ListViewMissionItemComponent>();
    SceneObject& icon = UiBuild::Centered(tpl, "Icon", {0, 0.5f}, {80, 0}, {120, 120});
    row->m_IconContent = &UiBuild::AddImage(icon, Color::White(), "mission_default");
    row->m_IconContent->SetRaycastTarget(false);
    // The title runs from x 150 to 680 and so stops 30 short of the receive button, whose left
    // edge is at 710 in a row 900 wide.
    SceneObject& title = UiBuild::Rect(tpl, "Title", {0, 1}, {0, 1}, {0, 1}, {150, -14}, {530, 100});
    row->m_Title = &UiBuild::AddLabel(title, "", 32, LobbyUi::kTextColor, engine::TextAnchor::UpperLeft);
    row->m_Progress = &ProgressBar(tpl);
    row->m_MissionRewardPreview = &RewardIcons(tpl);
    LocalizedText* claimLabel = nullptr;
    row->m_ReceiveButton = &LobbyUi::AddButton(tpl, "Receive", {1, 0.5f}, {-100, 40}, {180, 90}, "button_green",
                                               "UI_MAIN_MISSION_RECEIVE", 32, &claimLabel);
    // Covers the full row with a dark veil and a "received" label placed where the receive button
    // is. It is created after the row's other parts so that it lies over them, and it starts
    // hidden.
    SceneObject& overlap = UiBuild::Fill(tpl, "ReceiveOverlap");
    UiBuild::AddImage(overlap, Color(0.05f, 0.06f, 0.09f, 0.65f)).SetRaycastTarget(false);
    SceneObject& received = UiBuild::Centered(overlap, "Received", {1, 0.5f}, {-100, 40}, {190, 90});
    LocalizedText& receivedText = LobbyUi::AddLocalizedLabel(received, "UI_MAIN_MISSION_RECEIVED", 34, LobbyUi::kGold);
    receivedText.SetBold(true);
    receivedText.FitDownTo(0.75f);
    overlap.SetActive(false);
    row->m_ReceiveOverlap = &overlap;
    // The pattern itself stays hidden.
    tpl.SetActive(false);
    list.SetTileTemplate(&tpl);
}

}  // namespace

MissionPopupView& BuildMissionPopup(SceneObject& canvas) {
    // PopupFrame fills this pointer in through its last argument. The tabs, the list and the close
    // button are children of that panel, not of the root.
    SceneObject* panel = nullptr;
    SceneObject& root = LobbyUi::PopupFrame(canvas, "MissionPopupView", {980, 1560}, "UI_MAIN_MISSION_TITLE", &panel);
    auto* popup = root.AddComponent<MissionPopupView>();
    popup->m_StartWithActive = false;
    popup->m_PopupView = panel;
    // Shared by the listeners below; each tests it first, so a press does nothing once the popup
    // is gone.
    engine::Ref<MissionPopupView> p(popup);

    // The two tabs are 400 wide and centred 220 to either side of the middle, which leaves a gap
    // of 40 between them.
    engine::Button& daily = LobbyUi::AddButton(*panel, "Daily", {0.5f, 1}, {-220, -190}, {400, 100}, "button_blue",
                                               "UI_MAIN_MISSION_DAILY", 38);
    daily.onClick.AddListener([p] { if (p) p->ShowDailyMission(); });
    engine::Button& achievements = LobbyUi::AddButton(*panel, "Achievement", {0.5f, 1}, {220, -190}, {400, 100},
                                                      "button_blue", "UI_MAIN_MISSION_ACHIEVEMENT", 38);
    achievements.onClick.AddListener([p] { if (p) p->ShowAchievement(); });
    popup->m_DailiyMissionButton = &daily;
    popup->m_AchievementButton = &achievements;
    // The tab on show cannot be pressed again: it reads as the chosen one in full colour, and
    // the other, the one to press, stands back (a greyed chosen tab read as the unchosen one).
    for (engine::Button* tab : {&daily, &achievements}) {
        tab->disabledColor = engine::Color::White();
        tab->normalColor = engine::Color(0.5f, 0.55f, 0.65f, 1);
        tab->pressedColor = engine::Color(0.4f, 0.45f, 0.55f, 1);
    }

    // The panel is 1560 high and the list covers 150 to 1300 from its bottom. The close button
    // ends at 125 below it and the tabs begin at 1320 above it. The extra 20 in width give the
    // content a margin of 10 on each side.
    SceneObject& view = UiBuild::Rect(*panel, "List", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 150}, {kRowSize.x + 20, 1150});
    UiBuild::AddImage(view, Color(0, 0, 0, 0.25f));
    // Clips the rows to the list's rectangle, so those scrolled out do not show over the tabs or
    // the close button.
    view.AddComponent<engine::RectMask>();
    auto* scroll = view.AddComponent<engine::ScrollRect>();
    // Anchor and pivot are both the upper left corner, so any height given to the content extends
    // it downwards from the top of the list.
    SceneObject& content = UiBuild::Rect(view, "Content", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {kRowSize.x, 0});
    scroll->SetContent(content.GetComponent<engine::RectTransform>());
    auto* list = view.AddComponent<ListViewMission>();
    list->spacing = {0.f, 12.f};
    list->SetScrollRect(scroll);
    // The template hangs under the popup's root and not under the content, which keeps it out of
    // the scrolled area.
    BuildRowTemplate(root, *list);
    popup->m_ListViewMission = list;

    LobbyUi::AddButton(*panel, "Close", {0.5f, 0}, {0, 75}, {320, 100}, "button_grey", "UI_COMMON_CLOSE", 38)
        .onClick.AddListener([p] { if (p) p->Show(false); });
    return *popup;
}

// Needs a finished popup, because the two are linked both ways: the button component refers to the
// popup it opens, and the popup refers back to the button component.
MissionButton& BuildMissionButton(SceneObject& parent, MissionPopupView& popup) {
    engine::Button& button = LobbyUi::AddButton(parent, "MissionButton", {1, 0.5f}, {-110, 0}, {200, 90}, "button_blue",
                                                "UI_MAIN_MISSION_TITLE", 32);
    // Centred 8 inside the button's upper right corner. At 40 across, the mark sticks out 12
    // beyond both edges.
    SceneObject& mark = UiBuild::Centered(button.Owner(), "New", {1, 1}, {-8, -8}, {40, 40});
    UiBuild::AddImage(mark, Color::White(), "mark_new").SetRaycastTarget(false);
    auto* missions = button.Owner().AddComponent<MissionButton>();
    missions->m_NewIcon = &mark;
    missions->m_MissionPopupView = &popup;
    popup.m_MissionButton = missions;
    engine::Ref<MissionButton> m(missions);
    button.onClick.AddListener([m] { if (m) m->ShowMissionView(); });
    return *missions;
}
