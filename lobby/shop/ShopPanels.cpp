// The shop tab: store packs, equipment boxes, gem packs, gold and card offers in one scrolled
// list, and the box opening screen over the lobby.
#include <string>

#include "battle/cards/CardHud.h"
#include "engine/core/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/platform/Log.h"
#include "foundation/LocalizationManager.h"
#include "foundation/LocalizedText.h"
#include "foundation/ObjectPool.h"
#include "foundation/views/ShopUtil.h"
#include "foundation/views/UiBuild.h"
#include "lobby/LobbyPanels.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/equipment/EquipScreenBuilder.h"
#include "lobby/shop/BoxTimer.h"
#include "lobby/shop/IAPManager.h"
#include "lobby/shop/IAPRestoreManager.h"
#include "lobby/shop/LootBox.h"
#include "lobby/shop/ShopCardBoxController.h"
#include "lobby/shop/ShopGemController.h"
#include "lobby/shop/CurrencyFlyIns.h"
#include "lobby/shop/ShopGoldController.h"
#include "lobby/shop/ShopLootBoxController.h"
#include "lobby/shop/ShopLootBoxResultView.h"
#include "lobby/shop/ShopSpecialPacks.h"
#include "lobby/shop/ShopView.h"

using engine::Color;
using engine::SceneObject;
using engine::Text;

namespace {

const Color kOfferColor = Color::FromRGBA8(40, 52, 76);

// What Tile hands back for wiring a controller. The pointers do not own anything; the objects
// belong to the scene. A tile built with a name key has a null amount.
struct Offer {
    engine::Button* button = nullptr;
    engine::Text* price = nullptr;   // the price on the button
    engine::Text* amount = nullptr;  // what the offer gives (none for boxes)
    SceneObject* root = nullptr;
};

// A titled section of the list; the list's layout group places it under the one before.
SceneObject& Section(SceneObject& panel, const char* name, float height, const char* titleKey) {
    // Stretched across the parent and 40 points narrower than it. The height is what the caller
    // gives, except for a section that gets a fitting layout group of its own, as the packs do.
    SceneObject& s = UiBuild::Rect(panel, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, height});
    UiBuild::AddImage(s, Color::FromRGBA8(30, 40, 60));
    SceneObject& title = UiBuild::Rect(s, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {-20, 54});
    LobbyUi::AddLocalizedLabel(title, titleKey, 38, LobbyUi::kGold).SetBold(true);
    return s;
}

// A tile with a picture, an optional amount or name line and a price button (currency picture + number).
Offer Tile(SceneObject& section, const std::string& name, float x, glm::vec2 size, const std::string& picture,
           const std::string& nameKey, const std::string& currency, const char* buttonSprite) {
    Offer o;
    SceneObject& tile = UiBuild::Centered(section, name, {0.5f, 0.5f}, {x, -24}, size);
    UiBuild::AddImage(tile, kOfferColor);
    o.root = &tile;
    // The picture is a square limited by the tile's width or by the height left above the text and
    // the button. A 320 x 450 box tile gives min(260, 270) = 260; a 320 x 300 gold tile gives
    // min(260, 120) = 120. Its centre is placed so that the top edge stays 20 below the tile's
    // top.
    const float pic = std::min(size.x - 60, size.y - 180);
    UiBuild::AddImage(UiBuild::Centered(tile, "Picture", {0.5f, 1}, {0, -20 - pic / 2}, {pic, pic}), Color::White(), picture)
        .SetRaycastTarget(false);
    SceneObject& line = UiBuild::Centered(tile, "Name", {0.5f, 0}, {0, 132}, {size.x - 10, 44});
    // The same line holds either a fixed localized name or an amount that the controller fills in
    // later. Only the second case sets o.amount, so callers that pass a name key must not use it.
    if (!nameKey.empty())
        LobbyUi::AddLocalizedLabel(line, nameKey, 28, LobbyUi::kTextColor).FitDownTo(0.75f);
    else
        o.amount = &UiBuild::AddLabel(line, "", 34, LobbyUi::kTextColor);
    // The button gets no label of its own. Its content goes into the GemArea child, which AddTimer
    // looks up by that name to let a timer swap price and free label; renaming it here breaks that
    // lookup.
    engine::Button& b = LobbyUi::AddButton(tile, "Buy", {0.5f, 0}, {0, 56}, {size.x - 30, 88}, buttonSprite, "", 0);
    SceneObject& gemArea = UiBuild::Fill(b.Owner(), "GemArea");
    if (!currency.empty())
        UiBuild::AddImage(UiBuild::Centered(gemArea, "Currency", {0.5f, 0.5f}, {-50, 0}, {48, 48}), Color::White(),
                          currency)
            .SetRaycastTarget(false);
    // Without a currency picture the price has the whole button.
    SceneObject& priceObj = UiBuild::Centered(gemArea, "Price", {0.5f, 0.5f}, {currency.empty() ? 0.f : 24.f, 0},
                                              {currency.empty() ? size.x - 40 : size.x - 100, 70});
    o.price = &UiBuild::AddLabel(priceObj, "", 38, Color::White());
    o.price->FitDownTo(0.75f);
    // Pictures and texts on the button take no raycasts, so a tap on them reaches the button
    // itself.
    o.price->SetRaycastTarget(false);
    o.button = &b;
    return o;
}

// Builds the hidden original of a flying currency icon. It is switched off so that it does not
// show in the middle of the canvas, and is entered in the scene's object pool with the given count
// if the scene has a pool. The returned object is then shared as a prefab by several offers.
SceneObject& IconTemplate(const LobbyPanelContext& c, const char* name, const char* sprite, int pooled) {
    SceneObject& tpl = UiBuild::Centered(c.canvas, name, {0.5f, 0.5f}, {0, 0}, {64, 64});
    UiBuild::AddImage(tpl, Color::White(), sprite).SetRaycastTarget(false);
    auto* icon = tpl.AddComponent<PointIcon>();
    icon->m_CanvasGroup = tpl.AddComponent<engine::CanvasGroup>();
    tpl.SetActive(false);
    if (ObjectPool* pool = c.scene.FindObjectOfType<ObjectPool>(true)) pool->m_ObjectPoolInfo.Add(&tpl, pooled);
    return tpl;
}

// A particle system drawn on the canvas (its world units are canvas points), stopped at first.
engine::ParticleSystem& CanvasParticles(SceneObject& parent, const std::string& name, glm::vec2 pos,
                                        const std::string& sprite) {
    // Neither plays on awake nor is active, so whoever uses the system must first activate its
    // object and then call Play, as ShowCards does. The sphere shape is only a starting value: the
    // shine replaces it with a point.
    SceneObject& o = UiBuild::Centered(parent, name, {0.5f, 0.5f}, pos, {10, 10});
    auto* ps = o.AddComponent<engine::ParticleSystem>();
    ps->m_PlayOnAwake = false;
    ps->m_Shape = engine::ParticleSystem::EmitShape::Sphere;
    o.AddComponent<engine::UiParticles>()->m_Sprite = sprite;
    o.SetActive(false);
    return *ps;
}

// The opening screen, on its own canvas above the lobby's tabs, header and tab bar.
ShopLootBoxResultView& BuildResultView(engine::Scene& scene) {
    // A canvas of its own with order 20 keeps the opening above the lobby whichever tab is open.
    // The view's parts are built here and stored in its fields; the view itself only switches,
    // fills and fades them.
    SceneObject& canvas = UiBuild::Canvas(scene, "ShopResultCanvas", 20);
    SceneObject& root = UiBuild::Fill(canvas, "ShopLootBoxResultView");
    UiBuild::AddImage(root, Color(0.04f, 0.05f, 0.09f, 0.94f));  // eats taps on the lobby below
    auto* view = root.AddComponent<ShopLootBoxResultView>();
    view->m_StartWithActive = false;
    // The listeners capture this reference and test it on each tap, so a button that outlives the
    // view does nothing.
    engine::Ref<ShopLootBoxResultView> v(view);

    // The whole screen is the tap area that moves to the next item.
    SceneObject& tap = UiBuild::Fill(root, "TapArea");
    // Almost transparent rather than absent: the button needs a graphic to receive taps. The area
    // is added before the box, the icons and the Skip and Close buttons, so that those lie above
    // it.
    auto& tapImage = UiBuild::AddImage(tap, Color(1, 1, 1, 0.001f));
    auto* tapButton = tap.AddComponent<engine::Button>();
    tapButton->SetTargetGraphic(&tapImage);
    tapButton->onClick.AddListener([v] { if (auto* me = v.Get()) me->MoveToNext(); });

    SceneObject& boxObj = UiBuild::Centered(root, "LootBox", {0.5f, 0.5f}, {0, 700}, {360, 360});
    // The wooden picture is only a first value. DropBox gives LootBox the closed and open sprites
    // of the bought kind before it activates the object.
    UiBuild::AddImage(boxObj, Color::White(), "box_wood").SetRaycastTarget(false);
    auto* animator = boxObj.AddComponent<engine::Animator>();
    animator->SetController("animators/loot_box.json");
    auto* box = boxObj.AddComponent<LootBox>();
    box->m_Animator = animator;
    box->m_StartY = 900.f;
    box->m_FloorY = -520.f;
    boxObj.SetActive(false);
    view->m_LootBox = box;

    // One item at a time.
    SceneObject& singleRoot = UiBuild::Centered(root, "SingleItem", {0.5f, 0.5f}, {0, 220}, {600, 700});
    auto* single = singleRoot.AddComponent<ShopSingleItemResultView>();
    // Shine: large ray discs swelling and fading behind the icon; dust: specks drifting out.
    engine::ParticleSystem& shine = CanvasParticles(singleRoot, "Shine", {0, 60}, "shine");
    shine.m_Loop = true;
    shine.m_Shape = engine::ParticleSystem::EmitShape::Point;
    shine.m_StartSpeed = 0;
    shine.m_StartLifetime = 1.6f;
    shine.m_StartSize = 560;
    shine.m_EndSize = 1.35f;
    shine.m_RateOverTime = 3;
    shine.m_BurstCount = 2;
    // At 36 specks a second living about 1.4 s, some fifty are in the air, each shrinking from 22
    // points to about 9.
    engine::ParticleSystem& dust = CanvasParticles(singleRoot, "Dust", {0, 60}, "dust");
    dust.m_Loop = true;
    dust.m_ShapeRadius = 140;
    dust.m_StartSpeed = 90;
    dust.m_StartSpeedRandom = 0.6f;
    dust.m_StartLifetime = 1.4f;
    dust.m_StartLifetimeRandom = 0.4f;
    dust.m_StartSize = 22;
    dust.m_EndSize = 0.4f;
    dust.m_RateOverTime = 36;
    dust.m_GravityModifier = -4;
    single->m_ShineParticleSystem = &shine;
    single->m_DustParticleSystem = &dust;
    EquipIcon& bigIcon = EquipScreenBuilder::Icon(singleRoot, "Icon", {0, 60}, 240);
    // The name is a child of the icon, so ShowAllResult hides both when it deactivates the icon.
    Text& bigName = UiBuild::AddLabel(UiBuild::Centered(bigIcon.Owner(), "Name", {0.5f, 0}, {0, -34}, {520, 56}), "", 38,
                                      LobbyUi::kGold);
    bigName.SetRaycastTarget(false);
    bigName.FitDownTo(0.7f);
    bigIcon.m_NameText = &bigName;
    single->m_Icon = &bigIcon;
    // A minion's experience bar, its level above and the duplicate bonus below.
    WeightedGauge& gauge = EquipScreenBuilder::Gauge(singleRoot, "Gauge", {0, -310}, {460, 40});
    single->m_LevelText = &UiBuild::AddLabel(UiBuild::Centered(gauge.Owner(), "Level", {0.5f, 0.5f}, {0, 50}, {560, 50}),
                                             "", 40, LobbyUi::kGold);
    single->m_BonusText = &UiBuild::AddLabel(UiBuild::Centered(gauge.Owner(), "Bonus", {0.5f, 0.5f}, {0, -50}, {560, 50}),
                                             "", 36, Color(0.5f, 1, 0.55f, 1));
    gauge.Owner().SetActive(false);
    single->m_EquipExpGauge = &gauge;
    view->m_SingleItemResultView = single;

    // The grid of all drawn items: two rows of five.
    SceneObject& grid = UiBuild::Centered(root, "Grid", {0.5f, 0.5f}, {0, 260}, {1000, 500});
    // Ten icons match the largest draw, the gold box. ShowAllResult shows no more items than there
    // are icons, so a bigger box would also need more slots here.
    for (int i = 0; i < 10; ++i) {
        // Columns are 200 apart, from -400 to 400, and the first five icons form the upper row.
        // Icon 7 has column 2 and lands at x = 0, y = -120.
        const float x = -400.f + 200.f * float(i % 5), y = i < 5 ? 120.f : -120.f;
        EquipIcon& icon = EquipScreenBuilder::Icon(grid, "Icon" + std::to_string(i), {x, y}, 170);
        // The item's name under its icon.
        Text& name = UiBuild::AddLabel(UiBuild::Centered(icon.Owner(), "Name", {0.5f, 0}, {0, -22}, {196, 40}), "", 24,
                                       LobbyUi::kTextColor);
        name.SetRaycastTarget(false);
        name.FitDownTo(0.7f);  // one line under the icon, also for the long names
        icon.m_NameText = &name;
        icon.Owner().SetActive(false);
        // The order of this list is the order of the draw: item i is shown in icon i.
        view->m_Icons.emplace_back(&icon);
    }

    // Five card slots and their glow.
    SceneObject& cards = UiBuild::Centered(root, "Cards", {0.5f, 0.5f}, {0, 260}, {1060, 520});
    SceneObject& glow = UiBuild::Fill(cards, "Glow");
    UiBuild::AddImage(glow, Color(1.f, 0.85f, 0.45f, 0.6f), "glow").SetRaycastTarget(false);
    // The group lets the view fade the whole glow through one alpha, which OnActivated sets to 0
    // and ShowCards raises.
    view->m_ResultCardEffect = glow.AddComponent<engine::CanvasGroup>();
    // A burst of small cards thrown up over the row, falling back.
    engine::ParticleSystem& pss = CanvasParticles(cards, "Particles", {0, 0}, "card_particle");
    pss.m_Duration = 2.f;
    pss.m_ShapeRadius = 300;
    pss.m_StartSpeed = 700;
    pss.m_StartSpeedRandom = 0.5f;
    pss.m_StartLifetime = 1.8f;
    pss.m_StartSize = 44;
    pss.m_EndSize = 0.6f;
    pss.m_RateOverTime = 0;
    pss.m_BurstCount = 48;
    pss.m_GravityModifier = 90;
    view->m_ResultCardPss = &pss;
    // Five card faces as the card tab draws them: frame, title, picture, description.
    for (int i = 0; i < 5; ++i) {
        // Slots stand 208 apart and are 200 wide, which leaves gaps of 8: the centres are -416,
        // -208, 0, 208 and 416. Five slots are enough for the five-card box, the largest card
        // draw.
        SceneObject& slot = UiBuild::Centered(cards, "Card" + std::to_string(i), {0.5f, 0.5f},
                                              {-416.f + 208.f * float(i), 0}, {200, 280});
        CardView& face = BuildCardFace(slot, false);
        slot.SetActive(false);
        view->m_ResultCard5.emplace_back(&face);
    }

    engine::Button& skip = LobbyUi::AddButton(root, "Skip", {1, 1}, {-140, -90}, {220, 100}, "button_grey",
                                              "UI_MAIN_SHOP_SKIP", 40);
    skip.onClick.AddListener([v] { if (auto* me = v.Get()) me->SkipShowingResults(); });
    view->m_SkipButton = &skip;
    engine::Button& close = LobbyUi::AddButton(root, "Close", {0.5f, 0}, {0, 260}, {360, 120}, "button_green",
                                               "UI_COMMON_CLOSE", 48);
    close.onClick.AddListener([v] { if (auto* me = v.Get()) me->Close(); });
    // Hidden until a reveal has finished, since ShowAllResult and ShowCards end by showing it.
    close.Owner().SetActive(false);
    view->m_CloseButton = &close;
    return *view;
}

// The pack offers: what each pack holds and its store product.
struct PackDef {
    // Also the name of the row's scene object.
    const char* name;
    // Used for the store lookup and for choosing the pack's class in AddPackKind.
    const char* pid;
    const char* titleKey;
    const char* picture;
    int gems, gold, cardPoints;
    // Its first character is read without a null test, so a pack without such a line needs an
    // empty string, not a null pointer.
    const char* extraKey;  // a line under the contents (none: empty)
    // Used by weapon packs. The grade counts from 0 and is shown to the player plus one; a count
    // of 0 leaves out the weapons line.
    int weaponPackId, weaponGrade, weaponCount;
};

// The rows are built in this order, so it is also the order in the shop.
const PackDef kPacks[] = {
    {"BeginnerPack", "beginner_pack", "UI_MAIN_SHOP_PACK_BEGINNER", "pack_beginner", 100, 5000, 0, "UI_MAIN_SHOP_PACK_MINION", 0, 0, 0},
    {"RemoveAdsPack", "remove_ads_pack", "UI_MAIN_SHOP_PACK_REMOVE_ADS", "pack_no_ads", 150, 0, 0, "UI_MAIN_SHOP_PACK_NO_ADS", 0, 0, 0},
    {"KingPack", "king_pack", "UI_MAIN_SHOP_PACK_KING", "pack_king", 1500, 200000, 30, "", 0, 0, 0},
    {"NoblePack", "noble_pack", "UI_MAIN_SHOP_PACK_NOBLE", "pack_noble", 500, 50000, 10, "", 0, 0, 0},
    {"WeaponPack1", "weapon_pack_1", "UI_MAIN_SHOP_PACK_WEAPON_1", "pack_weapon", 0, 10000, 0, "", 1, 1, 3},
    {"WeaponPack2", "weapon_pack_2", "UI_MAIN_SHOP_PACK_WEAPON_2", "pack_weapon", 0, 30000, 0, "", 2, 2, 3},
    {"WeaponPack3", "weapon_pack_3", "UI_MAIN_SHOP_PACK_WEAPON_3", "pack_weapon", 0, 60000, 0, "", 3, 3, 2},
};

ShopSpecialPack& AddPackKind(SceneObject& row, const PackDef& d) {
    // Made a string so that == compares the text; on two char pointers it would compare addresses.
    const std::string pid = d.pid;
    if (pid == "beginner_pack") return *row.AddComponent<ShopBeginnerPack>();
    if (pid == "remove_ads_pack") return *row.AddComponent<ShopRemoveAdsPack>();
    if (pid == "king_pack") return *row.AddComponent<ShopKingPack>();
    if (pid == "noble_pack") return *row.AddComponent<ShopNoblePack>();
    // A product id that matches none above ends up as a weapon pack, so a new kind of pack needs
    // its own branch before this point.
    auto* weapons = row.AddComponent<ShopWeaponPack>();
    weapons->m_WeaponPackId = d.weaponPackId;
    weapons->m_MaxUniqueness = d.weaponGrade;
    weapons->m_Count = d.weaponCount;
    return *weapons;
}

// A currency picture and its amount, left to right from `x`; returns the next free x.
float Chip(SceneObject& row, const std::string& name, float x, const char* picture, int amount) {
    UiBuild::AddImage(UiBuild::Centered(row, name + "Icon", {0, 0.5f}, {x + 24, -30}, {48, 48}), Color::White(), picture)
        .SetRaycastTarget(false);
    std::string text = std::to_string(amount);
    // Commas go in from the right, so an insertion does not shift the places still to come.
    // "200000" has length 6, gets one at 3 and becomes "200,000"; "5000" gets one at 1; "100"
    // starts at 0 and stays as it is. The amount must not be negative, as a minus sign would count
    // as a digit.
    for (int i = static_cast<int>(text.size()) - 3; i > 0; i -= 3) text.insert(static_cast<size_t>(i), ",");
    // The width is estimated from the number of characters, commas included: "5,000" has five and
    // gives 28 + 110 = 138.
    const float w = 28.f + 22.f * float(text.size());
    UiBuild::AddLabel(UiBuild::Centered(row, name, {0, 0.5f}, {x + 56 + w / 2, -30}, {w, 50}), text, 34, Color::White())
        .SetRaycastTarget(false);
    return x + 56 + w + 20;
}

// Builds one row per pack: picture, title, chips, an optional line and the buy button. Each row
// carries its own pack component. The section's layout group is passed on to the packs, and the
// icon prefabs are shared by all rows.
void BuildPacks(SceneObject& list, const LobbyPanelContext& c, engine::VerticalLayoutGroup& layout,
                SceneObject& gemIcon, SceneObject& coinIcon, SceneObject& cardPointIcon) {
    for (const PackDef& d : kPacks) {
        SceneObject& row = UiBuild::Rect(list, d.name, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-30, 150});
        UiBuild::AddImage(row, kOfferColor);
        UiBuild::AddImage(UiBuild::Centered(row, "Emblem", {0, 0.5f}, {90, 0}, {130, 130}), Color::White(), d.picture)
            .SetRaycastTarget(false);
        LobbyUi::AddLocalizedLabel(UiBuild::Centered(row, "Name", {0, 0.5f}, {170 + 280, 40}, {560, 56}), d.titleKey, 40,
                                   LobbyUi::kGold, engine::TextAnchor::MiddleLeft)
            .SetBold(true);
        // The chips follow each other from here, each starting where the last one ended. For the
        // beginner pack "100" moves x from 170 to 340 and "5,000" moves it on to 554.
        float x = 170;
        if (d.gems) x = Chip(row, "Gems", x, "gem", d.gems);
        if (d.gold) x = Chip(row, "Gold", x, "coin", d.gold);
        if (d.cardPoints) x = Chip(row, "CardPoints", x, "card_point", d.cardPoints);
        // The last line runs from the chips to the price button.
        const float lineWidth = 1040.f - 230.f - x;
        if (d.extraKey[0])
            LobbyUi::AddLocalizedLabel(UiBuild::Centered(row, "Extra", {0, 0.5f}, {x + lineWidth / 2, -38}, {lineWidth, 64}),
                                       d.extraKey, 28, LobbyUi::kTextColor, engine::TextAnchor::MiddleLeft);
        if (d.weaponCount) {
            // The language is fixed for the process, so the line is filled once here.
            const std::string text = engine::Format(LocalizationManager::Instance().LocalizedText("UI_MAIN_SHOP_PACK_WEAPONS"),
                                                    d.weaponCount, d.weaponGrade + 1);
            UiBuild::AddLabel(UiBuild::Centered(row, "Weapons", {0, 0.5f}, {x + lineWidth / 2, -38}, {lineWidth, 64}), text, 28,
                              LobbyUi::kTextColor, engine::TextAnchor::MiddleLeft)
                .SetRaycastTarget(false);
        }
        engine::Button& buy = LobbyUi::AddButton(row, "Buy", {1, 0.5f}, {-120, 0}, {200, 100}, "button_green", "", 0);
        // The price text comes from the store's product and is read once, while the row is built.
        // If the product is not known at that moment, the button shows a dash.
        const engine::StoreProduct* product = IAPManager::Instance().FindProductByPID(d.pid);
        UiBuild::AddLabel(UiBuild::Fill(buy.Owner(), "Price"), product ? product->price : "-", 36, Color::White())
            .SetRaycastTarget(false);
        ShopSpecialPack& pack = AddPackKind(row, d);
        pack.pid = d.pid;
        // The row is also the starting point for the flying icons of all three currencies. Their
        // destinations lie in the header and are set later by ConnectShopView.
        pack.m_EventRoot = &row;
        pack.m_PurchaseButton = &buy;
        pack.m_CanvasRoot = &c.canvas;
        pack.m_GemStartTrans = &row;
        pack.m_GoldStartTrans = &row;
        pack.m_CardPointStartTrans = &row;
        pack.m_PackParentLayoutGroup = &layout;
        pack.m_GemPrefab = &gemIcon;
        pack.m_CoinPrefab = &coinIcon;
        pack.m_CardPointPrefab = &cardPointIcon;
        // Taken from the same PackDef as the chips, so the amounts in the component agree with
        // those on display.
        pack.m_GemCount = d.gems;
        pack.m_GoldCount = d.gold;
        pack.m_CardPointCount = d.cardPoints;
        engine::Ref<ShopSpecialPack> p(&pack);
        buy.onClick.AddListener([p] { if (auto* me = p.Get()) me->Buy(); });
    }
}

// Puts a timer on a box tile and connects it with the tile's button. The key must differ for each
// box, as it is what tells their stored times apart; the hours are the waiting time between free
// openings.
BoxTimer& AddTimer(Offer& tile, const char* key, int hours, const char* readyKey) {
    auto* timer = tile.root->AddComponent<BoxTimer>();
    timer->m_BoxOpenButton = tile.button;
    timer->DBKey = key;
    timer->rewardHour = hours;
    timer->notiTitleKey = "UI_MAIN_SHOP_LOOT_BOX_READY_TITLE";
    timer->notiDescKey = readyKey;
    // The countdown line over the button; the free label replaces the price while it is free.
    SceneObject& timeLine = UiBuild::Centered(*tile.root, "Timer", {0.5f, 0}, {0, 176}, {300, 40});
    timer->m_TimerText = &UiBuild::AddLabel(timeLine, "", 30, Color(0.7f, 0.85f, 1.f, 1));
    // The timer gets both faces of the button, the price area and the free label, and can show one
    // in place of the other.
    timer->m_GemButtonTextArea = tile.button->Owner().Find("GemArea");
    SceneObject& free = UiBuild::Fill(tile.button->Owner(), "Free");
    LobbyUi::AddLocalizedLabel(free, "UI_MAIN_SHOP_LOOT_BOX_OPEN_FREE", 32, Color::White());
    // The free label starts hidden so that it does not lie over the price.
    free.SetActive(false);
    timer->m_NoGemButtonTextArea = &free;
    return *timer;
}

}  // namespace

// Builds the whole shop tab and returns its view. The result view and the icon templates come
// first because several sections take pointers to them. What depends on the lobby's header is left
// open here and filled by ConnectShopView.
VoView& BuildShopView(const LobbyPanelContext& context) {
    AddPanelTitle(context.panel, "UI_MAIN_TAB_SHOP");
    SceneObject& panel = context.panel;
    auto* view = panel.AddComponent<ShopView>();
    ShopLootBoxResultView& result = BuildResultView(context.scene);
    panel.AddComponent<IAPRestoreManager>();

    // One scrolled list under the title; its sections stack and close up when one shrinks.
    SceneObject& listView = UiBuild::Rect(panel, "List", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -65}, {0, -130});
    UiBuild::AddImage(listView, Color(0, 0, 0, 0.001f));  // a drag anywhere in the list scrolls it
    // Cuts off the rows that are scrolled out of the list's area.
    listView.AddComponent<engine::RectMask>();
    auto* scroll = listView.AddComponent<engine::ScrollRect>();
    // Anchored and pivoted at the top, so the content grows downwards and the first section stays
    // in place. The height of 2800 is only a start, as the layout group fits it to the sections.
    SceneObject& content = UiBuild::Rect(listView, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2800});
    scroll->SetContent(content.GetComponent<engine::RectTransform>());
    auto* contentLayout = content.AddComponent<engine::VerticalLayoutGroup>();
    contentLayout->spacing = 20;
    contentLayout->paddingBottom = 40;
    contentLayout->fitHeight = true;
    SceneObject& gemIcon = IconTemplate(context, "ShopGemTemplate", "gem", 30);
    SceneObject& coinIcon = IconTemplate(context, "ShopCoinTemplate", "coin", 30);
    SceneObject& cardPointIcon = IconTemplate(context, "ShopCardPointTemplate", "card_point", 10);

    // Equipment boxes.
    SceneObject& boxes = Section(content, "Boxes", 540, "UI_MAIN_SHOP_BOXES");
    auto* boxController = boxes.AddComponent<Shop::ShopLootBoxController>();
    boxController->m_ResultView = &result;
    // The timers' callbacks hold this reference and test it, so they do not keep using a removed
    // controller.
    engine::Ref<Shop::ShopLootBoxController> bc(boxController);
    // The order is fixed: the loop below assigns fields and callbacks by index, with wood 0,
    // silver 1 and gold 2. The three boxes wait 4, 24 and 72 hours.
    struct BoxDef {
        const char* name; const char* picture; const char* nameKey; const char* timerKey; int hours; const char* ready;
    } defs[] = {{"WoodenBox", "box_wood", "UI_MAIN_SHOP_LOOT_BOX_FREE_NAME", "freeBox", 4, "UI_MAIN_SHOP_LOOT_BOX_FREE_READY"},
                {"SilverBox", "box_silver", "UI_MAIN_SHOP_LOOT_BOX_RARE_NAME", "silverBox", 24, "UI_MAIN_SHOP_LOOT_BOX_RARE_READY"},
                {"GoldBox", "box_gold", "UI_MAIN_SHOP_LOOT_BOX_GOLD_NAME", "goldBox", 72, "UI_MAIN_SHOP_LOOT_BOX_GOLD_READY"}};
    for (int i = 0; i < 3; ++i) {
        Offer tile = Tile(boxes, defs[i].name, -340.f + 340.f * float(i), {320, 450}, defs[i].picture, defs[i].nameKey,
                          "gem", "button_blue");
        // No click listener is added to these buttons here. The timer holds the button and gets
        // one callback for opening with gems and one for opening without.
        BoxTimer& timer = AddTimer(tile, defs[i].timerKey, defs[i].hours, defs[i].ready);
        if (i == 0) {
            boxController->m_FreeBoxButton = tile.button;
            boxController->m_WoodenBoxPriceText = tile.price;
            boxController->m_WoodenBoxTimer = &timer;
            timer.m_UseGemEvent = [bc] { if (auto* c = bc.Get()) c->OpenFreeBoxUsingGem(); };
            // The wooden box opens directly when no gems are needed; silver and gold go through an
            // advert instead.
            timer.m_NonGemEvent = [bc] { if (auto* c = bc.Get()) c->OpenFreeBox(); };
        } else if (i == 1) {
            boxController->m_SilverBoxButton = tile.button;
            boxController->m_SilverBoxPriceText = tile.price;
            boxController->m_SilverBoxTimer = &timer;
            timer.m_UseGemEvent = [bc] { if (auto* c = bc.Get()) c->OpenSilverBoxUsingGem(); };
            timer.m_NonGemEvent = [bc] { if (auto* c = bc.Get()) c->OpenSilverBoxWithAds(); };
        } else {
            boxController->m_GoldBoxButton = tile.button;
            boxController->m_GoldBoxPriceText = tile.price;
            boxController->m_GoldBoxTimer = &timer;
            timer.m_UseGemEvent = [bc] { if (auto* c = bc.Get()) c->OpenGoldBoxUsingGem(); };
            timer.m_NonGemEvent = [bc] { if (auto* c = bc.Get()) c->OpenGolBoxUsingWithAds(); };
        }
    }

    // Gem packs from the store.
    SceneObject& gemSection = Section(content, "Gems", 400, "UI_MAIN_SHOP_GEM");
    auto* gems = gemSection.AddComponent<ShopGemController>();
    engine::Ref<ShopGemController> gemRef(gems);
    gems->m_CanvasRoot = &context.canvas;
    gems->m_GemPrefab = &gemIcon;
    for (int i = 0; i < 5; ++i) {
        // Five tiles of 192 at steps of 202 leave gaps of 10. No currency picture is given because
        // these are paid in the store, so the price text takes the whole button.
        Offer o = Tile(gemSection, "Gem" + std::to_string(i + 1), -404.f + 202.f * float(i), {192, 320},
                       "gem_pack_" + std::to_string(i + 1), "", "", "button_green");
        const engine::StoreProduct* product = IAPManager::Instance().FindProductByPID(ShopGemController::kProductIds[i]);
        o.price->SetText(product ? product->price : "-");
        o.price->SetFontSize(32);
        gems->m_GemRewardTexts.emplace_back(o.amount);
        // The controller has five separately named fields, so this table lets the loop reach the
        // one for its index.
        engine::Ref<engine::SceneObject>* trans[] = {&gems->m_Gem1Trans, &gems->m_Gem2Trans, &gems->m_Gem3Trans,
                                                     &gems->m_Gem4Trans, &gems->m_Gem5Trans};
        *trans[i] = o.root;
        // BuyGemN takes the index from 0, like kProductIds, while the object and picture names
        // count from 1.
        o.button->onClick.AddListener([gemRef, i] { if (auto* g = gemRef.Get()) g->BuyGemN(i); });
    }

    // Store packs; a bought once-only pack leaves the list.
    SceneObject& packs = Section(content, "Packs", 100, "UI_MAIN_SHOP_PACKS");
    // The section starts at 100 and grows to fit its rows. The outer list then stacks by the new
    // height, and both close up when a pack's row goes away.
    auto* packLayout = packs.AddComponent<engine::VerticalLayoutGroup>();
    packLayout->paddingTop = 6;
    packLayout->spacing = 14;
    packLayout->paddingBottom = 16;
    packLayout->fitHeight = true;
    BuildPacks(packs, context, *packLayout, gemIcon, coinIcon, cardPointIcon);

    // Gold for gems.
    SceneObject& golds = Section(content, "Gold", 380, "UI_MAIN_SHOP_GOLD");
    auto* gold = golds.AddComponent<ShopGoldController>();
    engine::Ref<ShopGoldController> gc(gold);
    gold->m_CanvasRoot = &context.canvas;
    gold->m_GoldPrefab = &coinIcon;
    for (int i = 0; i < 3; ++i) {
        Offer o = Tile(golds, "Gold" + std::to_string(i + 1), -340.f + 340.f * float(i), {320, 300}, "coin", "", "gem",
                       "button_green");
        // The gold offers are numbered from 1 to 3 in the controller. The number is captured by
        // value, so each button keeps its own after the loop has moved on.
        const int n = i + 1;
        o.button->onClick.AddListener([gc, n] {
            if (auto* g = gc.Get()) n == 1 ? g->BuyGold1() : n == 2 ? g->BuyGold2() : g->BuyGold3();
        });
        (i == 0 ? gold->m_Gold1Button : i == 1 ? gold->m_Gold2Button : gold->m_Gold3Button) = o.button;
        (i == 0 ? gold->m_Gold1Text : i == 1 ? gold->m_Gold2Text : gold->m_Gold3Text) = o.price;
        (i == 0 ? gold->m_Gold1PointText : i == 1 ? gold->m_Gold2PointText : gold->m_Gold3PointText) = o.amount;
        (i == 0 ? gold->m_Gold1Trans : i == 1 ? gold->m_Gold2Trans : gold->m_Gold3Trans) = o.root;
    }

    // Card points for gems, card boxes for card points.
    SceneObject& cardSection = Section(content, "Cards", 420, "UI_MAIN_SHOP_CARDPOINT");
    // Two kinds of offer share this controller: the first two tiles sell card points for gems, the
    // other two sell card boxes for card points. The boxes open on the same result view as the
    // equipment.
    auto* cards = cardSection.AddComponent<ShopCardBoxController>();
    engine::Ref<ShopCardBoxController> cc(cards);
    cards->m_ResultView = &result;
    cards->m_CanvasRoot = &context.canvas;
    cards->m_CardPointPrefab = &cardPointIcon;
    Offer p1 = Tile(cardSection, "CardPoint1", -390, {240, 330}, "card_point", "", "gem", "button_green");
    Offer p2 = Tile(cardSection, "CardPoint10", -130, {240, 330}, "card_point", "", "gem", "button_green");
    // Built with a name key, so this tile and the next have no amount text; only the two point
    // offers pass theirs on.
    Offer b1 = Tile(cardSection, "CardBox", 130, {240, 330}, "box_card", "UI_MAIN_SHOP_LOOT_BOX_CARD_NAME", "card_point",
                    "button_blue");
    Offer b5 = Tile(cardSection, "Card5Box", 390, {240, 330}, "box_card", "UI_MAIN_SHOP_LOOT_BOX_CARD5_NAME",
                    "card_point", "button_blue");
    p1.button->onClick.AddListener([cc] { if (auto* c = cc.Get()) c->BuyCardPoint1(); });
    p2.button->onClick.AddListener([cc] { if (auto* c = cc.Get()) c->BuyCardPoint10(); });
    b1.button->onClick.AddListener([cc] { if (auto* c = cc.Get()) c->OpenCardBox(); });
    b5.button->onClick.AddListener([cc] { if (auto* c = cc.Get()) c->OpenCard5Box(); });
    cards->m_CardPoint1Button = p1.button;
    // The ten-point offer is number 2 in the button and text fields but 10 in its start position
    // field and its click method.
    cards->m_CardPoint2Button = p2.button;
    cards->m_CardBoxButton = b1.button;
    cards->m_Card5BoxButton = b5.button;
    cards->m_CardPoint1PriceText = p1.price;
    cards->m_CardPoint2PriceText = p2.price;
    cards->m_CardPoint1PointText = p1.amount;
    cards->m_CardPoint2PointText = p2.amount;
    cards->m_CardBoxText = b1.price;
    cards->m_Card5BoxText = b5.price;
    cards->m_CardPoint1Trans = p1.root;
    cards->m_CardPoint10Trans = p2.root;
    return *view;
}

// The second step of building the shop: gives the flying icons their destinations in the header.
// It needs a shop built by BuildShopView, whose components it finds by type, and a header whose
// three icons have the names used here.
void ConnectShopView(VoView& shopView, SceneObject& header) {
    SceneObject& panel = shopView.Owner();
    SceneObject* coin = header.Find("CoinIcon");
    SceneObject* gem = header.Find("GemIcon");
    SceneObject* cardPoint = header.Find("CardPointIcon");
    // The argument true includes inactive objects, which matters because the shop panel may be
    // closed at this time.
    auto* gold = panel.GetComponentInChildren<ShopGoldController>(true);
    auto* cards = panel.GetComponentInChildren<ShopCardBoxController>(true);
    if (gold) gold->m_GoldDestination = coin;
    if (cards) cards->m_CardPointDestination = cardPoint;
    // Currency credited elsewhere flies in from the screen's middle. The controllers sit on the
    // header, which is always up, since the shop tab is usually closed when a run's gold arrives.
    if (gold && cards) {
        SceneObject* canvas = gold->m_CanvasRoot.Get();
        // A point without size or picture, shared by both controllers as the place their icons
        // start from.
        SceneObject& center = UiBuild::Centered(*canvas, "FlyInCenter", {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* coins = header.AddComponent<CoinAnimationController>();
        coins->m_CanvasRoot = canvas;
        coins->m_GoldPrefab = gold->m_GoldPrefab;
        coins->m_GoldDestination = coin;
        coins->m_CenterTrans = &center;
        auto* points = header.AddComponent<CardPointAnimationController>();
        points->m_CanvasRoot = canvas;
        points->m_CardPointPrefab = cards->m_CardPointPrefab;
        points->m_CardPointDestination = cardPoint;
        points->m_CenterTrans = &center;
    }
    if (auto* gems = panel.GetComponentInChildren<ShopGemController>(true)) gems->m_GemDestination = gem;
    // Each pack gets all three destinations, whichever currencies it holds, so a changed PackDef
    // needs no change here.
    for (ShopSpecialPack* pack : panel.GetComponentsInChildren<ShopSpecialPack>(true)) {
        pack->m_GemDestination = gem;
        pack->m_GoldDestination = coin;
        pack->m_CardPointDestination = cardPoint;
    }
}
