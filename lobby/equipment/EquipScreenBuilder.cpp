/*
 * Builds the equipment screens as scene objects: the preview with its six kind icons, the popup
 * with its panels, button sets and tile list, and the full-screen level-up and fuse results. Small
 * helpers make boxes, labels, buttons and icons, and the builders attach the view components and
 * fill their references, because those views find their parts through these fields. Buttons are
 * wired to the views' methods here too. Preview and popup need each other, so the preview's
 * buttons reach the popup through a shared slot that is filled once the popup exists.
 */
#include "lobby/equipment/EquipScreenBuilder.h"

#include <array>
#include <memory>
#include <string>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiParticles.h"
#include "foundation/ButtonSound.h"
#include "foundation/LocalizedText.h"
#include "foundation/views/UiBuild.h"

using namespace engine;

namespace {

const Color kLabel(0.82f, 0.86f, 0.95f, 1);
const Color kValue(1, 1, 1, 1);
const Color kGold(1.f, 0.85f, 0.3f, 1);

// Both anchors are the parent's centre, so positions in these builders are offsets from the middle
// of the parent, with y growing upwards.
SceneObject& Box(SceneObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    return UiBuild::Centered(parent, name, {0.5f, 0.5f}, pos, size);
}

// For texts that a view writes at run time or that need no translation; callers keep the returned
// text in a view's field. Fixed wording goes through KeyLabel instead.
Text& Label(SceneObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size, const std::string& text, int font,
            Color color = kValue, TextAnchor align = TextAnchor::MiddleCenter) {
    Text& t = UiBuild::AddLabel(Box(parent, name, pos, size), text, font, color, align);
    t.SetSupportRichText(true);
    t.SetWrap(true);
    return t;
}

// A label showing a localized key (kept in step with the language).
LocalizedText& KeyLabel(SceneObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size, const std::string& key,
                        int font, Color color = kLabel, TextAnchor align = TextAnchor::MiddleCenter) {
    SceneObject& o = Box(parent, name, pos, size);
    auto* t = o.AddComponent<LocalizedText>();
    t->SetFontSize(font);
    t->SetColor(color);
    t->SetAlignment(align);
    t->SetWrap(true);
    t->SetTextWithKey(key);
    return *t;
}

Button& MakeButton(SceneObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size, const std::string& sprite,
                   const std::string& key, int font = 40) {
    SceneObject& o = Box(parent, name, pos, size);
    UiBuild::AddImage(o, Color::White(), sprite);
    auto* b = o.AddComponent<Button>();
    o.AddComponent<ButtonSound>();
    // An empty key makes a button of the picture alone, with no label child.
    if (!key.empty()) KeyLabel(o, "Label", {0, 0}, size, key, font, kValue).FitDownTo(0.75f);
    return *b;
}

// The 10 x 10 box is just a place to emit from. The spread comes from the shape radius and speed
// that the caller sets on the returned system.
ParticleSystem& CanvasParticles(SceneObject& parent, const std::string& name, glm::vec2 pos, const std::string& sprite = "") {
    SceneObject& o = Box(parent, name, pos, {10, 10});
    auto* ps = o.AddComponent<ParticleSystem>();
    o.AddComponent<UiParticles>()->m_Sprite = sprite;
    return *ps;
}

// Called before the rest of a screen is built, so the dimming lies behind what is added later.
void Dim(SceneObject& screen, float alpha) {
    UiBuild::AddImage(UiBuild::Fill(screen, "Background"), Color(0.02f, 0.03f, 0.06f, alpha));
}

// Before/after rows of a result panel: label, before, arrow, after.
template <class Panel>
Panel& ResultPanel(SceneObject& parent, const std::string& name, const std::vector<std::string>& labels) {
    // Every result panel of a screen gets this same place and size, so at most one of them may be
    // active at a time.
    SceneObject& o = Box(parent, name, {0, -330}, {960, 560});
    UiBuild::AddImage(o, Color(0.16f, 0.18f, 0.24f, 0.95f));
    auto* p = o.AddComponent<Panel>();
    o.SetActive(false);  // shown by the screen; built inactive so its start never hides it again
    KeyLabel(o, "Before", {-170, 230}, {300, 60}, "UI_EQUIP_BEFORE", 34);
    KeyLabel(o, "After", {270, 230}, {300, 60}, "UI_EQUIP_AFTER", 34);
    // y is the top edge of the next row: half the height is taken off to reach the row's centre,
    // and the other half plus a gap of 10 after it. A fused weapon's rows of 80, 80 and 170 get
    // their centres at 100, 10 and -125, the last ending at -210, inside the panel's lower edge at
    // -280.
    float y = 140;
    // The limit of three is the size of m_Prev and m_Curr; a longer label list is cut, not written
    // past their end.
    for (size_t i = 0; i < labels.size() && i < 3; ++i) {
        // These keys hold sentences instead of a number, so their rows are taller and use the
        // smaller font. A new key with a long text has to be added here as well.
        bool tall = labels[i] == "UI_EQUIP_SPECIAL" || labels[i] == "UI_EQUIP_PROPERTY" || labels[i] == "UI_EQUIP_DESCRIPTION";
        // A panel of one long row (a helmet's three minion boosts) gives it the whole panel.
        float h = tall ? (labels.size() == 1 ? 380.f : 170.f) : 80.f;
        y -= h / 2;
        KeyLabel(o, "Label" + std::to_string(i), {-370, y}, {200, h}, labels[i], 30, kLabel, TextAnchor::MiddleLeft)
            .FitDownTo(0.75f);
        // The row index is also the index of the line the panel's Lines returns, so the labels
        // passed in must be in that order or a figure lands beside the wrong label.
        p->m_Prev[i].Reset(&Label(o, "Prev" + std::to_string(i), {-120, y}, {290, h}, "", tall ? 24 : 38));
        Label(o, "Arrow" + std::to_string(i), {50, y}, {60, 60}, "\xE2\x96\xB6", 30, kGold);
        p->m_Curr[i].Reset(&Label(o, "Curr" + std::to_string(i), {270, y}, {320, h}, "", tall ? 24 : 38, Color(0.5f, 1, 0.55f, 1)));
        p->m_Prev[i]->FitDownTo(0.7f);
        p->m_Curr[i]->FitDownTo(0.7f);
        y -= h / 2 + 10;
    }
    return *p;
}

template <class Kind>
Kind& InfoPanel(SceneObject& parent, const std::string& name) {
    // The kind panels of the popup all lie on this one spot to the right of the icon, so two
    // active at once would overlap.
    SceneObject& o = Box(parent, name, {150, 0}, {560, 440});
    auto* k = o.AddComponent<Kind>();
    o.SetActive(false);  // the popup shows the panel of its kind
    k->m_NameText.Reset(&Label(o, "Name", {0, 180}, {560, 70}, "", 42));
    return *k;
}

// One row of an info panel: a label on the left, the value on the right.
Text& InfoRow(SceneObject& panel, const std::string& key, int row, float height = 60) {
    // Rows are 70 apart, and the last term moves a taller row down by half its extra height, so
    // its top edge stays where a normal row's would be. Row 3 with height 130 gets 110 - 210 - 35
    // = -135 and covers -70 to -200. A tall row must therefore be the last one, as it grows over
    // those below it.
    float y = 110 - row * 70.f - (height - 60) / 2;
    KeyLabel(panel, key, {-170, y}, {220, height}, key, 30, kLabel, TextAnchor::MiddleLeft).FitDownTo(0.75f);
    Text& value = Label(panel, key + "Value", {110, y}, {340, height}, "", height > 60 ? 26 : 36, kValue, TextAnchor::MiddleLeft);
    value.FitDownTo(0.65f);
    return value;
}

// The glow behind a result, rotated while the result shows.
SceneObject& Glow(SceneObject& screen, glm::vec2 at) {
    // Built hidden and not a raycast target, so it does not catch taps while it shows.
    SceneObject& g = Box(screen, "Glow", at, {560, 560});
    UiBuild::AddImage(g, Color::White(), "glow").SetRaycastTarget(false);
    g.SetActive(false);
    return g;
}

// Added as the last child of its screen so that it covers everything else. It fills the screen
// even while invisible, so the image and the group both let taps through; otherwise it would block
// the screen under it.
CanvasGroup& WhiteFade(SceneObject& screen) {
    SceneObject& w = UiBuild::Fill(screen, "WhiteFade");
    UiBuild::AddImage(w, Color::White()).SetRaycastTarget(false);
    auto* g = w.AddComponent<CanvasGroup>();
    g->SetAlpha(0);
    g->SetBlocksRaycasts(false);
    return *g;
}

// ---------------------------------------------------------------- preview

EquipPreviewView& BuildPreviewOn(SceneObject& root, std::shared_ptr<Ref<EquipPopupView>> popupSlot) {
    auto* preview = root.AddComponent<EquipPreviewView>();

    SceneObject& heroObj = Box(root, "DisplayHero", {0, 180}, {460, 460});
    UiBuild::AddImage(heroObj, Color(1, 1, 1, 0.05f), "orb_glow");
    auto* hero = heroObj.AddComponent<DisplayHero>();
    // Adds one picture of the hero. The calls below run from back to front: glows, body, armour
    // pattern, cap, weapon. Only the body starts visible; the others wait for the hero to be given
    // an item.
    auto layer = [&](const std::string& name, glm::vec2 pos, glm::vec2 size, const std::string& sprite, bool on) -> Image& {
        SceneObject& o = Box(heroObj, name, pos, size);
        Image& img = UiBuild::AddImage(o, Color::White(), sprite);
        img.SetRaycastTarget(false);
        o.SetActive(on);
        return img;
    };
    hero->m_OrbGlow.Reset(&layer("OrbGlow", {-150, 60}, {150, 150}, "orb_glow", false));
    hero->m_WeaponGlow.Reset(&layer("WeaponGlow", {185, 30}, {150, 280}, "orb_glow", false));
    hero->m_Body.Reset(&layer("Body", {0, 0}, {300, 300}, "hero_body", true));
    hero->m_ArmorPattern.Reset(&layer("ArmorPattern", {0, 0}, {300, 300}, "hero_armor_dots", false));
    hero->m_Cap.Reset(&layer("Cap", {0, 62}, {150, 100}, "hero_cap", false));
    hero->m_Weapon.Reset(&layer("Weapon", {185, 30}, {110, 220}, "hero_bow", false));
    preview->m_PlayerActor.Reset(hero);

    // Ties a kind to its place and to the preview field that receives its icon. The kind string is
    // what the tap passes to ShowWithType, so it has to be one of the names that method accepts.
    struct Slot {
        const char* kind;
        const char* key;
        glm::vec2 pos;
        Ref<EquipIcon>* field;
    };
    // Each kind's name right under its tile, with a clear gap to the next tile, so that a name is
    // not read as the title of the tile below it.
    std::array<Slot, 6> slots{{{"weapon", "UI_EQUIP_TITLE_WEAPON", {-390, 440}, &preview->m_WeaponIcon},
                               {"armor", "UI_EQUIP_TITLE_ARMOR", {-390, 150}, &preview->m_ArmorIcon},
                               {"helmet", "UI_EQUIP_TITLE_HELMET", {-390, -140}, &preview->m_HelmetIcon},
                               {"orb", "UI_EQUIP_TITLE_ORB", {390, 440}, &preview->m_OrbIcon},
                               {"warrior", "UI_EQUIP_TITLE_WARRIOR", {390, 150}, &preview->m_WarriorIcon},
                               {"archer", "UI_EQUIP_TITLE_ARCHER", {390, -140}, &preview->m_ArcherIcon}}};
    for (const Slot& s : slots) {
        EquipIcon& icon = EquipScreenBuilder::Icon(root, std::string("Icon_") + s.kind, s.pos, 200);
        // Icon builds its root image with taps switched off, since most icons are for display.
        // Here the icon is a button, so its image has to receive them.
        icon.Owner().GetComponent<Image>()->SetRaycastTarget(true);
        auto* button = icon.Owner().AddComponent<Button>();
        icon.Owner().AddComponent<ButtonSound>();
        // The listener outlives this loop, so it takes its own copy of the kind and a share of the
        // slot.
        std::string kind = s.kind;
        // The slot is looked up at the tap, not now, because the popup may not be built yet. Until
        // it is filled, a tap does nothing.
        button->onClick.AddPersistentListener([popupSlot, kind] {
            if (EquipPopupView* popup = popupSlot->Get()) popup->ShowWithType(kind);
        });
        // The tile reaches 100 below its centre and the label covers 103 to 153 below it. The next
        // tile starts at 290 - 100 = 190, which leaves a gap of 37.
        KeyLabel(root, std::string("Label_") + s.kind, s.pos + glm::vec2(0, -128), {240, 50}, s.key, 30);
        s.field->Reset(&icon);
    }

    SceneObject& stats = Box(root, "Stats", {0, -420}, {900, 150});
    UiBuild::AddImage(stats, Color::White(), "panel_dark");
    KeyLabel(stats, "DamageLabel", {-300, 30}, {260, 60}, "UI_EQUIP_DAMAGE", 32);
    // Both totals start empty; the preview's Equip writes them when a weapon or an armour is put
    // on.
    preview->m_DamageText.Reset(&Label(stats, "Damage", {-300, -30}, {260, 60}, "", 46, kGold));
    KeyLabel(stats, "HealthLabel", {300, 30}, {260, 60}, "UI_EQUIP_HEALTH", 32);
    preview->m_HealthText.Reset(&Label(stats, "Health", {300, -30}, {260, 60}, "", 46, Color(0.5f, 1, 0.55f, 1)));
    return *preview;
}

// ---------------------------------------------------------------- popup

void BuildTile(SceneObject& popupRoot, EquipTileViewPlaylistItem& list) {
    // A pattern for the list's tiles, not a tile itself, so it stays inactive and sits under the
    // popup's root, outside the scrolled content. The icon of 160 in a tile of 176 leaves a margin
    // of 8 on each side.
    SceneObject& tpl = Box(popupRoot, "TileTemplate", {0, 0}, {176, 176});
    UiBuild::AddImage(tpl, Color(1, 1, 1, 0.001f));  // the tile's tap area
    auto* tile = tpl.AddComponent<EquipTileViewComponentPlaylistItem>();
    tile->m_EquipIcon.Reset(&EquipScreenBuilder::Icon(tpl, "EquipIcon", {0, 0}, 160));
    tpl.SetActive(false);
    list.SetTileTemplate(&tpl);
}

EquipPopupView& BuildPopupOn(SceneObject& root) {
    Dim(root, 0.6f);
    auto* popup = root.AddComponent<EquipPopupView>();
    popup->m_StartWithActive = false;
    SceneObject& panel = Box(root, "Panel", {0, -40}, {1020, 1700});
    UiBuild::AddImage(UiBuild::Fill(panel, "Frame"), Color(0.55f, 0.58f, 0.66f, 1));
    // Stretched over the panel and 12 smaller in both directions, so 6 of the frame shows on every
    // side.
    UiBuild::AddImage(UiBuild::Rect(panel, "Face", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-12, -12}), Color(0.16f, 0.18f, 0.24f, 1));
    popup->m_PopupView.Reset(&panel);

    popup->m_TitleText.Reset(&Label(panel, "Title", {0, 780}, {700, 80}, "", 52, kGold));
    Button& close = MakeButton(panel, "Close", {420, 780}, {130, 90}, "button_red", "UI_EQUIP_CLOSE", 30);
    // The listeners below hold this reference by value and test it at each tap, so that a tap
    // without a popup behind it does nothing.
    Ref<EquipPopupView> self(popup);
    close.onClick.AddPersistentListener([self] {
        if (self) self->Close();
    });

    SceneObject& top = Box(panel, "Top", {0, 480}, {960, 480});
    // Built without its own level text, because the popup writes the level with its maximum into
    // the separate label underneath.
    popup->m_Icon.Reset(&EquipScreenBuilder::Icon(top, "Icon", {-330, 70}, 240, false));
    popup->m_LevelText.Reset(&Label(top, "Level", {-330, -100}, {300, 60}, "", 40));
    popup->m_ExpGauge.Reset(&EquipScreenBuilder::Gauge(top, "ExpGauge", {-330, -170}, {300, 44}));

    auto& weapon = InfoPanel<EquipPopupViewInfoWeapon>(top, "WeaponInfo");
    weapon.m_DamageText.Reset(&InfoRow(weapon.Owner(), "UI_EQUIP_DAMAGE", 0));
    weapon.m_AttackSpeedText.Reset(&InfoRow(weapon.Owner(), "UI_EQUIP_SPEED", 1));
    weapon.m_BalanceText.Reset(&InfoRow(weapon.Owner(), "UI_EQUIP_CRITICAL", 2));
    weapon.m_SpecialText.Reset(&InfoRow(weapon.Owner(), "UI_EQUIP_SPECIAL", 3, 130));
    auto& armor = InfoPanel<EquipPopupViewInfoArmor>(top, "ArmorInfo");
    armor.m_HealthText.Reset(&InfoRow(armor.Owner(), "UI_EQUIP_HEALTH", 0));
    armor.m_MeleeDefenseText.Reset(&InfoRow(armor.Owner(), "UI_EQUIP_MELEE_DEFENSE", 1));
    armor.m_LdDefenseText.Reset(&InfoRow(armor.Owner(), "UI_EQUIP_RANGED_DEFENSE", 2));
    armor.m_SpecialText.Reset(&InfoRow(armor.Owner(), "UI_EQUIP_SPECIAL", 3, 130));
    auto& helmet = InfoPanel<EquipPopupViewInfoHelmet>(top, "HelmetInfo");
    // The helmet's single row takes 260 so that its several lines of text fit; it runs from 140
    // down to -120 inside the panel.
    helmet.m_PropertyText.Reset(&InfoRow(helmet.Owner(), "UI_EQUIP_PROPERTY", 0, 260));
    auto& orb = InfoPanel<EquipPopupViewInfoOrb>(top, "OrbInfo");
    orb.m_DamageText.Reset(&InfoRow(orb.Owner(), "UI_EQUIP_DAMAGE", 0));
    // With height 200 in row 1 this runs from 70 to -130, starting right below the damage row.
    orb.m_PropertyText.Reset(&InfoRow(orb.Owner(), "UI_EQUIP_DESCRIPTION", 1, 200));
    auto& warrior = InfoPanel<EquipPopupViewInfoWarrior>(top, "WarriorInfo");
    warrior.m_DamageText.Reset(&InfoRow(warrior.Owner(), "UI_EQUIP_DAMAGE", 0));
    warrior.m_HealthText.Reset(&InfoRow(warrior.Owner(), "UI_EQUIP_HEALTH", 1));
    auto& archer = InfoPanel<EquipPopupViewInfoArchor>(top, "ArcherInfo");
    archer.m_DamageText.Reset(&InfoRow(archer.Owner(), "UI_EQUIP_DAMAGE", 0));
    archer.m_HealthText.Reset(&InfoRow(archer.Owner(), "UI_EQUIP_HEALTH", 1));
    popup->m_WeaponInfoView.Reset(&weapon);
    popup->m_ArmorInfoView.Reset(&armor);
    popup->m_HelmetInfoView.Reset(&helmet);
    popup->m_OrbInfoView.Reset(&orb);
    popup->m_WarriorInfoView.Reset(&warrior);
    popup->m_ArchorInfoView.Reset(&archer);

    // Button sets: normal, level-up and fuse.
    SceneObject& idle = Box(panel, "IdleButtons", {0, 160}, {960, 110});
    popup->m_IdleButtonSet.Reset(&idle);
    popup->m_LevelUpButton.Reset(&MakeButton(idle, "LevelUp", {-320, 0}, {280, 100}, "button_blue", "UI_EQUIP_LEVEL_UP"));
    popup->m_UpgradeButton.Reset(&MakeButton(idle, "Fuse", {0, 0}, {280, 100}, "button_blue", "UI_EQUIP_FUSE"));
    popup->m_EquipButton.Reset(&MakeButton(idle, "Equip", {320, 0}, {280, 100}, "button_green", "UI_EQUIP_EQUIP"));
    popup->m_LevelUpButton->onClick.AddPersistentListener([self] { if (self) self->ShowLevelUp(); });
    popup->m_UpgradeButton->onClick.AddPersistentListener([self] { if (self) self->ShowUpgrade(); });
    popup->m_EquipButton->onClick.AddPersistentListener([self] { if (self) self->Equip(); });

    // Level-up and fuse need the same set: back, price and action. This builds one, stores its
    // parts in the popup fields passed by reference and returns the action button, so that the
    // caller attaches what differs. The set takes the place of the idle buttons and starts hidden;
    // the popup has to show one set at a time.
    auto actionSet = [&](const std::string& name, const std::string& actionKey, Ref<SceneObject>& setField,
                         Ref<Button>& actionField, Ref<Text>& goldField) -> Button& {
        SceneObject& set = Box(panel, name, {0, 160}, {960, 110});
        setField.Reset(&set);
        Button& back = MakeButton(set, "Back", {-320, 0}, {280, 100}, "button_grey", "UI_EQUIP_BACK");
        back.onClick.AddPersistentListener([self] { if (self) self->ShowIdle(); });
        SceneObject& coin = Box(set, "Coin", {-60, 0}, {70, 70});
        UiBuild::AddImage(coin, Color::White(), "coin").SetRaycastTarget(false);
        goldField.Reset(&Label(set, "Gold", {70, 0}, {180, 70}, "0", 40, kGold, TextAnchor::MiddleLeft));
        Button& action = MakeButton(set, "Action", {340, 0}, {260, 100}, "button_green", actionKey);
        actionField.Reset(&action);
        set.SetActive(false);
        return action;
    };
    actionSet("LevelUpButtons", "UI_EQUIP_LEVEL_UP", popup->m_LevelUpButtonSet, popup->m_LevelUpActionButton, popup->m_LevelUpGoldText)
        .onClick.AddPersistentListener([self] { if (self) self->LevelUp(); });
    actionSet("FuseButtons", "UI_EQUIP_FUSE", popup->m_UpgradeButtonSet, popup->m_UpgradeActionButton, popup->m_UpgradeGoldText)
        .onClick.AddPersistentListener([self] { if (self) self->Upgrade(); });
    // One line between the buttons and the list. The field holds the label's object, not its text,
    // since the popup needs to show or hide it but never writes it.
    LocalizedText& description = KeyLabel(panel, "FuseDescription", {0, 70}, {900, 60}, "UI_EQUIP_FUSE_DESCRIPTION", 34, kGold);
    description.Owner().SetActive(false);
    popup->m_UpgradeDescriptionText.Reset(&description.Owner());

    // The list: five columns of tiles in a scroll view.
    SceneObject& view = Box(panel, "List", {0, -400}, {950, 860});  // inside the face, clear of its frame
    UiBuild::AddImage(view, Color(0, 0, 0, 0.25f));
    view.AddComponent<RectMask>();
    auto* scroll = view.AddComponent<ScrollRect>();
    // Anchored and pivoted at the top left, so added height extends it downwards. Five tiles of
    // 176 with four gaps of 10 take 920 of the 930 width; a wider tile or gap needs this width
    // changed too. The height starts at 0, as the number of items is not known yet.
    SceneObject& content = UiBuild::Rect(view, "Content", {0, 1}, {0, 1}, {0, 1}, {12, -12}, {930, 0});
    scroll->SetContent(content.GetComponent<RectTransform>());
    auto* list = view.AddComponent<EquipTileViewPlaylistItem>();
    list->columns = 5;
    list->spacing = {10.f, 10.f};
    list->SetScrollRect(scroll);
    BuildTile(root, *list);
    popup->m_EquipTileView.Reset(list);
    // The list reports taps by index and the popup looks the item up itself, so the tile pointer
    // is ignored. The index refers to the list as it is shown at that moment.
    list->OnSelect.AddPersistentListener([self](int i, ListViewTile*) { if (self) self->OnItemSelected(i); });
    list->OnDeselect.AddPersistentListener([self](int i, ListViewTile*) { if (self) self->OnItemDeselected(i); });
    return *popup;
}

// ---------------------------------------------------------------- level-up and fuse screens

EquipLevelUpScene& BuildLevelUp(SceneObject& overlay) {
    SceneObject& root = UiBuild::Fill(overlay, "EquipLevelUpScene");
    auto* scene = root.AddComponent<EquipLevelUpScene>();
    // Starts hidden: the screen is built once and shown for each level-up, not built anew each
    // time.
    scene->m_StartWithActive = false;
    SceneObject& bg = UiBuild::Fill(root, "Background");
    UiBuild::AddImage(bg, Color(0.02f, 0.03f, 0.06f, 0.92f));
    // The background has a canvas group of its own, so its fade does not take the title, icon or
    // result with it.
    scene->m_Background.Reset(bg.AddComponent<CanvasGroup>());
    Ref<EquipLevelUpScene> self(scene);
    scene->m_OnTouch.AddPersistentListener([self] { if (self) self->Close(); });

    SceneObject& title = Box(root, "SuccessTitle", {0, 720}, {900, 110});
    KeyLabel(title, "Text", {0, 0}, {900, 110}, "UI_EQUIP_LEVEL_UP_SUCCESS", 72, kGold);
    title.SetActive(false);
    scene->m_SuccessTitle.Reset(&title);

    scene->m_LevelUpEffect.Reset(&Glow(root, {0, 380}));
    // The wrapper gives the screen a group to fade the icon with, apart from the canvas group the
    // icon carries itself.
    SceneObject& iconGroup = Box(root, "IconGroup", {0, 380}, {320, 320});
    scene->m_EquipIcon.Reset(iconGroup.AddComponent<CanvasGroup>());
    scene->m_Icon.Reset(&EquipScreenBuilder::Icon(iconGroup, "Icon", {0, 0}, 300));
    scene->m_Gauge.Reset(&EquipScreenBuilder::Gauge(root, "Gauge", {0, 150}, {640, 54}));

    scene->m_LevelUpResultWeapon.Reset(&ResultPanel<EquipLevelUpResultWeapon>(root, "ResultWeapon", {"UI_EQUIP_DAMAGE", "UI_EQUIP_SPEED"}));
    scene->m_LevelUpResultArmor.Reset(&ResultPanel<EquipLevelUpResultArmor>(root, "ResultArmor", {"UI_EQUIP_HEALTH"}));
    scene->m_LevelUpResultHelmet.Reset(&ResultPanel<EquipLevelUpResultHelmet>(root, "ResultHelmet", {"UI_EQUIP_PROPERTY"}));
    auto& orb = ResultPanel<EquipLevelUpResultOrb>(root, "ResultOrb", {"UI_EQUIP_DAMAGE"});
    // An orb's one damage row ends at 60. This label covers -45 to -215 and so stays clear of it.
    // It belongs to the panel and appears and disappears with it.
    orb.m_Description.Reset(&Label(orb.Owner(), "Description", {0, -130}, {900, 170}, "", 28));
    scene->m_LevelUpResultOrb.Reset(&orb);
    scene->m_LevelUpResultWarrior.Reset(&ResultPanel<EquipLevelUpResultWarrior>(root, "ResultWarrior", {"UI_EQUIP_DAMAGE", "UI_EQUIP_HEALTH"}));
    scene->m_LevelUpResultArcher.Reset(&ResultPanel<EquipLevelUpResultArcher>(root, "ResultArcher", {"UI_EQUIP_DAMAGE", "UI_EQUIP_HEALTH"}));
    KeyLabel(root, "TapToClose", {0, -700}, {900, 60}, "UI_EQUIP_TAP_TO_CLOSE", 32);
    scene->m_WhiteFade.Reset(&WhiteFade(root));
    return *scene;
}

EquipUpgradeView& BuildUpgrade(SceneObject& overlay) {
    SceneObject& root = UiBuild::Fill(overlay, "EquipUpgradeView");
    auto* view = root.AddComponent<EquipUpgradeView>();
    view->m_StartWithActive = false;
    SceneObject& bg = UiBuild::Fill(root, "Background");
    UiBuild::AddImage(bg, Color(0.02f, 0.03f, 0.06f, 0.92f));
    view->m_Background.Reset(bg.AddComponent<CanvasGroup>());
    Ref<EquipUpgradeView> self(view);
    // The whole screen listens, not a button. Whether a touch may close it yet is for Close to
    // decide.
    view->m_OnTouch.AddPersistentListener([self] { if (self) self->Close(); });

    SceneObject& title = Box(root, "SuccessTitle", {0, 720}, {900, 110});
    KeyLabel(title, "Text", {0, 0}, {900, 110}, "UI_EQUIP_FUSE_SUCCESS", 72, kGold);
    title.SetActive(false);
    view->m_SuccessTitle.Reset(&title);

    view->m_LevelUpEffect.Reset(&Glow(root, {0, 380}));
    // The two icons going in stand side by side, 260 wide with 60 between them. The result is
    // centred on the same height and overlaps both, so it must not be shown fully together with
    // them.
    view->m_SourceIcon.Reset(&EquipScreenBuilder::Icon(root, "SourceIcon", {-160, 380}, 260));
    view->m_UsingIcon.Reset(&EquipScreenBuilder::Icon(root, "UsingIcon", {160, 380}, 260));
    view->m_ResultIcon.Reset(&EquipScreenBuilder::Icon(root, "ResultIcon", {0, 380}, 300));
    ParticleSystem& sparks = CanvasParticles(root, "Sparks", {0, 380}, "spark");
    sparks.m_Loop = true;
    // The sparks neither play on waking nor start active, so they run only when the fuse screen
    // starts them. As they loop, it also has to stop them.
    sparks.m_PlayOnAwake = false;
    sparks.m_Shape = ParticleSystem::EmitShape::Sphere;
    sparks.m_ShapeRadius = 20;
    sparks.m_StartSpeed = 420;
    sparks.m_StartSpeedRandom = 0.5f;
    sparks.m_StartLifetime = 0.5f;
    sparks.m_StartLifetimeRandom = 0.4f;
    sparks.m_StartSize = 34;
    sparks.m_EndSize = 0.3f;
    sparks.m_RateOverTime = 90;
    sparks.m_StartColor = Color(1.f, 0.88f, 0.45f, 1);
    sparks.Owner().SetActive(false);
    view->m_SparkParticle.Reset(&sparks);

    SceneObject& grades = Box(root, "Grades", {0, 130}, {600, 100});
    // One group for both grades and the arrow, so that they fade as a whole.
    view->m_ResultUniqueness.Reset(grades.AddComponent<CanvasGroup>());
    view->m_PrevUniq.Reset(&Label(grades, "Prev", {-160, 0}, {200, 100}, "", 72));
    Label(grades, "Arrow", {0, 0}, {100, 100}, "\xE2\x96\xB6", 48, kGold);
    view->m_CurrUniq.Reset(&Label(grades, "Curr", {160, 0}, {200, 100}, "", 72));

    // The widest case of the result panels: three labels, filling the three lines a panel can
    // hold.
    view->m_UpgradeResultWeapon.Reset(
        &ResultPanel<EquipUpgradeResultWeapon>(root, "ResultWeapon", {"UI_EQUIP_DAMAGE", "UI_EQUIP_SPEED", "UI_EQUIP_SPECIAL"}));
    view->m_UpgradeResultArmor.Reset(&ResultPanel<EquipUpgradeResultArmor>(root, "ResultArmor", {"UI_EQUIP_HEALTH", "UI_EQUIP_SPECIAL"}));
    view->m_UpgradeResultHelmet.Reset(&ResultPanel<EquipUpgradeResultHelmet>(root, "ResultHelmet", {"UI_EQUIP_PROPERTY"}));
    view->m_UpgradeResultOrb.Reset(&ResultPanel<EquipUpgradeResultOrb>(root, "ResultOrb", {"UI_EQUIP_DAMAGE", "UI_EQUIP_DESCRIPTION"}));
    view->m_UpgradeResultWarrior.Reset(&ResultPanel<EquipUpgradeResultWarrior>(root, "ResultWarrior", {"UI_EQUIP_DAMAGE", "UI_EQUIP_HEALTH"}));
    view->m_UpgradeResultArcher.Reset(&ResultPanel<EquipUpgradeResultArcher>(root, "ResultArcher", {"UI_EQUIP_DAMAGE", "UI_EQUIP_HEALTH"}));
    KeyLabel(root, "TapToClose", {0, -700}, {900, 60}, "UI_EQUIP_TAP_TO_CLOSE", 32);
    view->m_WhiteFade.Reset(&WhiteFade(root));
    return *view;
}

}  // namespace

namespace EquipScreenBuilder {

WeightedGauge& Gauge(SceneObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    SceneObject& g = Box(parent, name, pos, size);
    auto* gauge = g.AddComponent<WeightedGauge>();
    UiBuild::AddImage(UiBuild::Fill(g, "Background"), Color::White(), "gauge_bg");
    // Anchor and pivot are at the left edge, so changing the width makes the bar grow to the right
    // from a fixed start. It is built at the full size, which is the gauge at its maximum.
    SceneObject& fill = UiBuild::Rect(g, "Fill", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, size);
    UiBuild::AddImage(fill, Color::White(), "gauge_exp");
    gauge->m_Gauge.Reset(fill.GetComponent<RectTransform>());
    // The font is 60 percent of the gauge's height, cut to a whole number: a height of 44 gives 26
    // and one of 54 gives 32.
    gauge->m_ExpText.Reset(&Label(g, "Text", {0, 0}, size, "", int(size.y * 0.6f)));
    return *gauge;
}

EquipIcon& Icon(SceneObject& parent, const std::string& name, glm::vec2 position, float size, bool withLevel) {
    // The parts below are laid out for an icon of 200 and multiplied by k. At 160, k is 0.8, so
    // the frame becomes 160 and the corner marks sit at 57.6. A new part must be scaled too, or it
    // will fit at one size only.
    float k = size / 200.f;
    SceneObject& root = Box(parent, name, position, {size, size});
    UiBuild::AddImage(root, Color(1, 1, 1, 0)).SetRaycastTarget(false);  // carries the white-flash material
    auto* icon = root.AddComponent<EquipIcon>();
    // One frame for each grade from 0 to 3, in that order; grade 3 is the highest, as it can no
    // longer be fused.
    icon->m_Uniqueness = {"frame_0", "frame_1", "frame_2", "frame_3"};
    icon->m_ParticleColor = {Color(0.3f, 0.6f, 1, 1), Color(1, 0.8f, 0.2f, 1)};
    auto img = [&](const std::string& n, glm::vec2 p, glm::vec2 s, const std::string& sprite) -> Image& {
        Image& i = UiBuild::AddImage(Box(root, n, p * k, s * k), Color::White(), sprite);
        i.SetRaycastTarget(false);
        return i;
    };
    icon->m_BGImage.Reset(&img("Frame", {0, 0}, {200, 200}, "frame_0"));
    Image& mask = img("Mask", {0, 0}, {190, 190}, "ring");
    mask.SetColor(Color(1, 1, 1, 0.5f));
    icon->m_Mask.Reset(&mask.Owner());
    icon->m_Icon.Reset(&img("Icon", {0, 8}, {150, 150}, ""));
    // Grade effects drawn on the canvas, in the icon's order and fade.
    for (int i = 0; i < 2; ++i) {
        // The first pass makes the plain effect and the second the larger, denser golden one.
        // Distances, speed and particle size follow k, while lifetime and rate do not, so the
        // effect looks alike at any icon size. Both start inactive, as the grade is not known
        // until the icon is given an item.
        ParticleSystem& ps = CanvasParticles(root, i == 0 ? "Effect" : "UniqueEffect", {0, 0});
        ps.m_Loop = true;
        ps.m_Shape = ParticleSystem::EmitShape::Sphere;  // spread over the icon's face, not along a line
        ps.m_ShapeRadius = 70 * k;
        ps.m_StartSpeed = 12 * k;
        ps.m_StartLifetime = 1.2f;
        ps.m_StartSize = (i == 0 ? 10 : 14) * k;
        ps.m_RateOverTime = i == 0 ? 8 : 12;
        ps.m_StartColor = i == 0 ? Color(0.5f, 0.75f, 1, 1) : Color(1, 0.85f, 0.3f, 1);
        ps.Owner().SetActive(false);
        (i == 0 ? icon->m_ParticleSystem : icon->m_UniqueParticle).Reset(&ps);
    }
    // Without it m_LevelText stays an empty reference, so code using the icon has to allow for
    // that.
    if (withLevel) {
        Text& lv = Label(root, "Level", glm::vec2(0, -76) * k, glm::vec2(200, 40) * k, "", int(30 * k));
        icon->m_LevelText.Reset(&lv);
    }
    // Lies at -130, below the icon's own edge at -100, so it would overlap whatever stands there.
    // It is therefore hidden until someone wants the name.
    Text& nameText = Label(root, "Name", glm::vec2(0, -130) * k, glm::vec2(260, 44) * k, "", int(30 * k));
    nameText.Owner().SetActive(false);
    icon->m_NameText.Reset(&nameText);
    icon->m_Ring.Reset(&img("Ring", {0, 0}, {214, 214}, "ring").Owner());
    icon->m_IsUsing.Reset(&img("Using", {-72, 72}, {52, 52}, "mark_using").Owner());
    icon->m_NewIcon.Reset(&img("New", {72, 72}, {52, 52}, "mark_new").Owner());
    icon->m_CanvasGroup.Reset(root.AddComponent<CanvasGroup>());
    // These come last because the ring and the two marks must already be in their fields to be
    // switched off. A new icon is then neither selected, in use nor new.
    icon->Select(false);
    icon->Use(false);
    icon->ActiveNewIcon(false);
    return *icon;
}

// For a caller that builds the preview before the popup: it keeps the slot and puts the popup into
// it later.
EquipPreviewView& BuildPreview(SceneObject& tab, std::shared_ptr<Ref<EquipPopupView>> popupSlot) {
    return BuildPreviewOn(tab, std::move(popupSlot));
}

// Builds the popup and its two result screens, then links them once all of them exist. The result
// screens go on the overlay, not under the popup's root, so hiding that root does not hide them.
// The returned struct merely points at components that belong to the scene.
EquipScreens BuildPopup(SceneObject& popupRoot, SceneObject& overlay, EquipPreviewView* preview) {
    EquipScreens s;
    s.preview = preview;
    s.popup = &BuildPopupOn(popupRoot);
    s.levelUp = &BuildLevelUp(overlay);
    s.upgrade = &BuildUpgrade(overlay);
    s.popup->m_EquipPreviewView.Reset(preview);
    s.popup->m_LevelUpScene.Reset(s.levelUp);
    s.popup->m_UpgradeView.Reset(s.upgrade);
    return s;
}

EquipScreens Build(SceneObject& tab, SceneObject& overlay) {
    // The preview's listeners each share this slot, so it lives on after this function returns.
    // Filling it at the end is what makes the icons open the popup; if that step were left out,
    // taps on them would do nothing.
    auto slot = std::make_shared<Ref<EquipPopupView>>();
    EquipPreviewView& preview = BuildPreview(tab, slot);
    EquipScreens s = BuildPopup(UiBuild::Fill(overlay, "EquipPopupView"), overlay, &preview);
    slot->Reset(s.popup);
    return s;
}

}  // namespace EquipScreenBuilder
