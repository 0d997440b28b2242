/*
 * Tests the UI from layout and hit testing up to buttons, toggles, rich text, canvas drawing
 * order, tweens and a scrolling list. Each test builds a small object tree under a canvas of 1080
 * by 1920 points with its origin at the lower left, so (540, 960) is the centre and y grows
 * upwards. Input goes through a simulated pointer, and results are read from components, collected
 * draw nodes or a shared event log. The list tests extend the same fixture with a scroll view of
 * 40 rows, whose tiles are reused as it scrolls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenSystem.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

namespace {

class CanvasTest : public testing_support::EngineTest {
protected:
    // The pointer is built on the engine, so the base setup has to run first.
    void SetUp() override {
        EngineTest::SetUp();
        pointer = std::make_unique<ui_test::Pointer>(*engine);
    }
    std::unique_ptr<ui_test::Pointer> pointer;
    std::vector<std::string> order;
};

TEST_F(CanvasTest, AnchorsPivotAndPositionsInCanvasPoints) {
    SceneObject& canvas = MakeCanvas(Scene());
    SceneObject& panel = MakeRect(canvas, "Panel", {0, 0}, {0, 0});
    auto* rt = panel.GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 0.5f});  // the lower half of the screen, stretched
    rt->SetSizeDelta({-100, 0});        // 50 in from each side
    // Size is the anchor span plus the size delta: 1 * 1080 - 100 = 980 wide and 0.5 * 1920 + 0 =
    // 960 high.
    EXPECT_FLOAT_EQ(rt->Size().x, 980.f);
    EXPECT_FLOAT_EQ(rt->Size().y, 960.f);
    glm::vec3 centre = panel.GetTransform().Position();
    EXPECT_FLOAT_EQ(centre.x, 540.f);
    EXPECT_FLOAT_EQ(centre.y, 480.f);

    // A corner button: anchored to the top-right of the panel, pivot at its own top-right.
    SceneObject& b = MakeRect(panel, "B", {0, 0}, {100, 50});
    auto* brt = b.GetComponent<RectTransform>();
    // Both anchors meet in one point, the panel's top-right corner at (540 + 490, 960) = (1030,
    // 960). The size no longer depends on the panel, and the anchored position is the offset from
    // that point to the pivot.
    brt->SetAnchors({1, 1}, {1, 1});
    brt->SetPivot({1, 1});
    brt->SetAnchoredPosition({-10, -10});
    auto corners = brt->WorldCorners();
    EXPECT_FLOAT_EQ(corners[2].x, 1030.f - 10.f);  // upper-right
    EXPECT_FLOAT_EQ(corners[2].y, 960.f - 10.f);
    // The lower-left corner is the upper-right one, (1020, 950), less the size of 100 by 50.
    EXPECT_FLOAT_EQ(corners[0].x, 920.f);
    EXPECT_FLOAT_EQ(corners[0].y, 900.f);

    // A move written on the Transform (a world move tween) reads back as the anchored position.
    b.GetTransform().SetPosition({900, 800, 0});
    // The anchored position is read before the Transform, so the next checks also show that
    // converting to the anchored form does not move the object. The offset is 900 - 1030 = -130.
    glm::vec2 a = brt->AnchoredPosition();
    glm::vec3 again = b.GetTransform().Position();
    EXPECT_FLOAT_EQ(again.x, 900.f);
    EXPECT_FLOAT_EQ(again.y, 800.f);
    EXPECT_FLOAT_EQ(a.x, 900.f - 1030.f);
}

TEST_F(CanvasTest, RaycastFindsTheTopmostAndCanvasGroupsLetThePointerThrough) {
    SceneObject& canvas = MakeCanvas(Scene());
    SceneObject& back = MakeRect(canvas, "Back", {0, 0}, {600, 600});
    SceneObject& front = MakeRect(canvas, "Front", {0, 0}, {200, 200});
    glm::vec2 centre(540, 960);
    // Both rects cover the centre, and the later sibling is on top. Front reaches 100 from the
    // centre and Back 300, so an offset of 250 hits only Back and one of 400 hits neither.
    EXPECT_EQ(&UiSystem::Raycast(centre)->Owner(), &front);
    EXPECT_EQ(&UiSystem::Raycast(centre + glm::vec2(250, 0))->Owner(), &back);
    EXPECT_EQ(UiSystem::Raycast(centre + glm::vec2(400, 0)), nullptr);

    auto* group = front.AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(&UiSystem::Raycast(centre)->Owner(), &back);
    // The group is restored before the graphic's own flag is tried, so each of the two switches is
    // shown to be enough by itself.
    group->SetBlocksRaycasts(true);
    front.GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(&UiSystem::Raycast(centre)->Owner(), &back);
    front.GetComponent<Image>()->SetRaycastTarget(true);

    // A canvas of a higher sorting order is on top; a scaled-to-nothing panel is not hit.
    SceneObject& top = MakeCanvas(Scene(), "Top");
    top.GetComponent<Canvas>()->SetSortingOrder(5);
    SceneObject& popup = MakeRect(top, "Popup", {0, 0}, {100, 100});
    EXPECT_EQ(&UiSystem::Raycast(centre)->Owner(), &popup);
    popup.GetTransform().SetLocalScale(glm::vec3(0.f));
    EXPECT_EQ(&UiSystem::Raycast(centre)->Owner(), &front);
    top.SetActive(false);
    // The popup gets its size back while its canvas is inactive, so the inactive canvas alone has
    // to keep it from being hit.
    popup.GetTransform().SetLocalScale(glm::vec3(1.f));
    EXPECT_EQ(&UiSystem::Raycast(centre)->Owner(), &front);
}

TEST_F(CanvasTest, ButtonsClickThroughTheirLabelsAndCanvasGroupsCanStopThem) {
    SceneObject& canvas = MakeCanvas(Scene());
    SceneObject& b = MakeRect(canvas, "Button", {0, 0}, {300, 120});
    auto* button = b.AddComponent<Button>();
    SceneObject& label = MakeRect(b, "Label", {0, 0}, {300, 120}, false);
    // The label covers the whole button and takes raycasts, so the tap hits the text first and the
    // click has to travel up to the Button on its parent.
    label.AddComponent<Text>()->SetRaycastTarget(true);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    glm::vec2 at(540, 960);
    pointer->Tap(at);
    EXPECT_EQ(clicks, 1);

    // Released outside: no click. Released back inside: a click.
    pointer->Down(at);
    EXPECT_TRUE(button->IsPressed());
    // The button reaches 150 from its centre, so 400 to the side is well outside. The release
    // still ends the pressed state but does not count as a click.
    pointer->Up(at + glm::vec2(400, 0));
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 1);

    // The group sits on the canvas, not on the button, so its state has to reach the button
    // through the hierarchy.
    auto* group = canvas.AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    pointer->Tap(at);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.GetComponent<Image>()->stateTint(), button->disabledColor);
    // From here each way of blocking the button is lifted before the next is tried, so a missing
    // click has a single cause.
    group->SetInteractable(true);
    button->SetInteractable(false);
    pointer->Tap(at);
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    b.SetActive(false);
    pointer->Tap(at);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasTest, DownUpAndDragGoToTheirHandlers) {
    // Handles only pointer down and up. It sits on the view and not on the child that is hit, so
    // an entry in the log means that the event found its way up.
    struct Probe : ComponentT<Probe>, IPointerDownHandler, IPointerUpHandler {
        std::vector<std::string>* log = nullptr;
        void OnPointerDown(PointerEventData&) override { log->push_back("down"); }
        void OnPointerUp(PointerEventData&) override { log->push_back("up"); }
    };
    SceneObject& canvas = MakeCanvas(Scene());
    SceneObject& view = MakeRect(canvas, "View", {0, 0}, {400, 400});
    view.AddComponent<Probe>()->log = &order;
    SceneObject& child = MakeRect(view, "Child", {0, 0}, {100, 100});
    (void)child;
    pointer->Down({540, 960});  // hits the child; the handler is found up the hierarchy
    // (0, 0) is far outside the view, which starts at x = 340. The release still goes to the
    // object that received the press.
    pointer->Up({0, 0});
    EXPECT_EQ(order, (std::vector<std::string>{"down", "up"}));
}

TEST_F(CanvasTest, TogglesFlipAndShowTheirGraphic) {
    SceneObject& canvas = MakeCanvas(Scene());
    SceneObject& t = MakeRect(canvas, "Toggle", {0, 0}, {100, 100});
    auto* toggle = t.AddComponent<Toggle>();
    SceneObject& check = MakeRect(t, "Check", {0, 0}, {50, 50});
    // A toggle starts off, so handing it the graphic also hides that graphic.
    toggle->SetGraphic(check.GetComponent<Image>());
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    EXPECT_FALSE(check.GetComponent<Image>()->Enabled());
    pointer->Tap({540, 960});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check.GetComponent<Image>()->Enabled());
    toggle->SetIsOn(true);  // no change, no event
    // The second argument suppresses the event: the value changes, but the listener has seen only
    // the change made by the tap.
    toggle->SetIsOn(false, false);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
}

TEST_F(CanvasTest, RichTextSubset) {
    // Style comes from the enclosing tags: "+1" takes its size from the inner tag and its bold
    // from the outer one, and the text after a closing tag goes back to the style before it. The
    // line break forms a run of its own, which makes eight runs in all.
    auto runs = ParseRichText("Lv. <color=#FF0000>12</color> <b>강화 <size=60>+1</size></b>\n<i>x</i><foo>", Color::White(), 40, false);
    ASSERT_EQ(runs.size(), 8u);
    EXPECT_EQ(runs[0].text, "Lv. ");
    EXPECT_EQ(runs[1].text, "12");
    EXPECT_EQ(runs[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[2].text, " ");
    EXPECT_EQ(runs[2].color, Color::White());
    EXPECT_EQ(runs[3].text, "강화 ");
    EXPECT_TRUE(runs[3].bold);
    EXPECT_EQ(runs[4].text, "+1");
    EXPECT_EQ(runs[4].size, 60);
    EXPECT_TRUE(runs[4].bold);
    EXPECT_TRUE(runs[5].lineBreak);  // the empty run that ends the first line
    EXPECT_TRUE(runs[6].italic);
    EXPECT_EQ(runs[7].text, "<foo>");  // unknown tags show as written
    EXPECT_EQ(StripRichText("<b>A</b><color=#00FF00>B</color>"), "AB");
    // With the last argument false, tags are not parsed and the text stays as it was written.
    EXPECT_EQ(ParseRichText("<b>A</b>", Color::White(), 40, false, false)[0].text, "<b>A</b>");
}

TEST_F(CanvasTest, WorldCanvasesDrawAtTheProjectedPointUnderScreenCanvases) {
    // Stands in for a camera: a point maps to (10x, 10z), and a negative z counts as not visible
    // and yields no screen point.
    Canvas::SetWorldProjection([](const glm::vec3& w) -> std::optional<glm::vec2> {
        if (w.z < 0) return std::nullopt;
        return glm::vec2(w.x * 10, w.z * 10);
    });
    SceneObject& unit = Scene().CreateObject("Unit");
    unit.GetTransform().SetPosition({20, 0, 30});
    SceneObject& barRoot = unit.CreateChild("Bar");
    barRoot.AddComponent<RectTransform>()->SetSizeDelta({100, 20});
    barRoot.AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    SceneObject& fill = MakeRect(barRoot, "Fill", {0, 0}, {100, 20});
    // The bar turns to face the camera; that turn does not squash it on screen.
    barRoot.GetTransform().SetRotation(Transform::FromEuler({90, 0, 0}));
    SceneObject& screen = MakeCanvas(Scene());
    (void)screen;
    std::vector<UiNode> nodes;
    UiSystem::CollectAll(nodes);
    ASSERT_GE(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].graphic, fill.GetComponent<Image>());  // world first
    // The unit at (20, 0, 30) projects to (200, 300). The fill's corner is (50, 10) from the
    // centre and is added unscaled, giving (250, 310), so local units on a world canvas are screen
    // points.
    glm::vec4 c = nodes[0].toScreen * glm::vec4(50, 10, 0, 1);
    EXPECT_FLOAT_EQ(c.x, 250.f);
    EXPECT_FLOAT_EQ(c.y, 310.f);
    unit.GetTransform().SetPosition({0, 0, -5});
    // The unit is now at z = -5 and has no projected point, so its whole canvas is left out. An
    // empty result also shows that the call replaces the nodes collected earlier.
    UiSystem::CollectAll(nodes);
    EXPECT_TRUE(nodes.empty());
    // The projection is set for the Canvas class and not for one canvas, so it would stay in place
    // for later tests if it were not cleared.
    Canvas::SetWorldProjection(nullptr);
}

TEST_F(CanvasTest, CanvasGroupAlphaMultipliesDown) {
    SceneObject& canvas = MakeCanvas(Scene());
    canvas.AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    SceneObject& panel = MakeRect(canvas, "Panel", {0, 0}, {100, 100});
    panel.AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    SceneObject& inner = MakeRect(panel, "Inner", {0, 0}, {10, 10});
    inner.AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    std::vector<UiNode> nodes;
    UiSystem::CollectAll(nodes);
    ASSERT_EQ(nodes.size(), 2u);
    // The panel gets 0.5 * 0.5 = 0.25. The inner group ignores the groups above it and starts
    // again from its own alpha of 1.
    EXPECT_FLOAT_EQ(nodes[0].alpha, 0.25f);
    EXPECT_FLOAT_EQ(nodes[1].alpha, 1.f);
}

TEST_F(CanvasTest, UiTweensFadeMoveAndCrossFade) {
    // This fixture does not add the tween system itself, and the tweens below need it to advance.
    TweenSystem::Ensure(*engine);
    SceneObject& canvas = MakeCanvas(Scene());
    SceneObject& panel = MakeRect(canvas, "Panel", {0, 0}, {100, 100});
    auto* group = panel.AddComponent<CanvasGroup>();
    Tweens::Fade(*group, 0.f, 0.5f);
    Tweens::AnchorPosY(*panel.GetComponent<RectTransform>(), 300.f, 0.5f);
    auto* img = panel.GetComponent<Image>();
    img->SetSprite("toggle_off");
    Tweens::CrossFadeImage(*img, "toggle_on", 0.2f);
    // Halfway through the 0.2 s cross fade. The 0.5 s stepped afterwards brings the total to 0.6
    // s, past the end of the 0.5 s tweens too.
    StepSeconds(0.1f);
    EXPECT_TRUE(img->CrossFading());
    EXPECT_NEAR(img->crossFadeAmount(), 0.5f, 0.02f);
    StepSeconds(0.5f);
    EXPECT_EQ(group->alpha(), 0.f);
    EXPECT_FLOAT_EQ(panel.GetComponent<RectTransform>()->AnchoredPosition().y, 300.f);
    EXPECT_EQ(img->sprite(), "toggle_on");
    EXPECT_FALSE(img->CrossFading());
    img->GetMaterial().SetFloat("_Mix", 3.f);
    // The material value of 3 is read back as 1, so the mix is limited at its upper end.
    EXPECT_EQ(img->Mix(), 1.f);
}

// ---------------------------------------------------------------- scroll and list views

struct Row {
    std::string name;
};

// Keeps what the list last bound to it, so tests can tell which row a reused tile is showing. The
// selected look is a plain flag that the list sets and clears through its colouring hooks.
class RowTile : public ComponentT<RowTile, ListViewTileT<Row>> {
public:
    void SetData(const Row& row) override {
        name = row.name;
        ++binds;
    }
    std::string name;
    int binds = 0;
    bool selectedLook = false;
};

// Turns the list's colouring hooks into a flag on the tile. The casts rely on the list creating
// its tiles from a template that carries a RowTile.
class RowList : public ComponentT<RowList, ListView<Row, RowTile>> {
public:
    std::vector<std::string>* log = nullptr;

protected:
    void SelectColoring(ListViewTile& t) override { static_cast<RowTile&>(t).selectedLook = true; }
    void DefaultColoring(ListViewTile& t) override { static_cast<RowTile&>(t).selectedLook = false; }
};

class ListViewTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        SceneObject& canvas = MakeCanvas(Scene());
        SceneObject& view = MakeRect(canvas, "Scroll", {0, 0}, {600, 500});  // rows of 100 + 10 spacing
        view.AddComponent<RectMask>();
        scroll = view.AddComponent<ScrollRect>();
        SceneObject& content = MakeRect(view, "Content", {0, 0}, {600, 0}, false);
        auto* crt = content.GetComponent<RectTransform>();
        // Anchor and pivot are both at the top left, so the content hangs from the viewport's top
        // edge and row 0 is in view at the start.
        crt->SetAnchors({0, 1}, {0, 1});
        crt->SetPivot({0, 1});
        crt->SetAnchoredPosition({0, 0});
        scroll->SetContent(crt);
        SceneObject& tpl = MakeRect(canvas, "TileTemplate", {0, 0}, {600, 100});
        tpl.AddComponent<RowTile>();
        // The template is only a pattern for the tiles. Left active, it would lie over the list in
        // the middle of the canvas and take taps meant for the rows.
        tpl.SetActive(false);
        list = view.AddComponent<RowList>();
        list->log = &order;
        list->SetTileTemplate(&tpl);
        list->SetScrollRect(scroll);
        // The fixture keeps a share of the data it hands to the list, so tests can change it later
        // and watch the list react.
        data = std::make_shared<ObservableList<Row>>();
        for (int i = 0; i < 40; ++i) data->Add({"row" + std::to_string(i)});
        list->SetDataSource(data);
        list->OnSelect.AddListener([this](int i, ListViewTile*) { order.push_back("select " + std::to_string(i)); });
        list->OnDeselect.AddListener([this](int i, ListViewTile*) { order.push_back("deselect " + std::to_string(i)); });
        // Runs one frame so that the tiles are laid out before a test looks at them or taps them.
        Step();
    }
    // Screen point of the middle of row `visibleRow` counted from the viewport's top.
    glm::vec2 RowPoint(int visibleRow) { return {540, 960 + 250 - 50 - visibleRow * 110.f}; }
    ScrollRect* scroll = nullptr;
    RowList* list = nullptr;
    std::shared_ptr<ObservableList<Row>> data;
};

TEST_F(ListViewTest, OnlyVisibleTilesExistAndScrollingRebindsThem) {
    auto tiles = list->VisibleTiles();
    ASSERT_FALSE(tiles.empty());
    // 500 points at 110 a row touch five rows, so eight leaves room for spare tiles while staying
    // far below the 40 items.
    EXPECT_LE(tiles.size(), 8u);
    EXPECT_EQ(static_cast<RowTile*>(tiles[0])->name, "row0");
    scroll->SetVerticalNormalizedPosition(0.f);  // the bottom
    Step();
    // A row outside the window has no tile, so looking it up gives null and not a tile bound to
    // another row.
    EXPECT_EQ(list->GetTile(0), nullptr);
    ASSERT_NE(list->Tile(39), nullptr);
    EXPECT_EQ(list->Tile(39)->name, "row39");
    EXPECT_LE(list->VisibleTiles().size(), 8u);
}

TEST_F(ListViewTest, TapSelectsAndSelectionEventsComeBeforeTheTilesOwnClick) {
    list->Tile(1)->onClick.AddListener([this] { order.push_back("tile click"); });
    pointer->Tap(RowPoint(1));
    EXPECT_EQ(order, (std::vector<std::string>{"select 1", "tile click"}));
    EXPECT_TRUE(list->Tile(1)->selectedLook);
    order.clear();
    pointer->Tap(RowPoint(2));  // single selection: the old one goes first
    EXPECT_EQ(order, (std::vector<std::string>{"deselect 1", "select 2"}));
    EXPECT_FALSE(list->Tile(1)->selectedLook);

    // The selection of row 2 survives the change of mode. Tapping row 0 therefore adds to it, and
    // tapping row 2 takes it out again.
    list->SetMultipleSelect(true);
    order.clear();
    pointer->Tap(RowPoint(0));
    pointer->Tap(RowPoint(2));  // a second tap on a selected tile deselects it
    EXPECT_EQ(order, (std::vector<std::string>{"select 0", "deselect 2"}));
    EXPECT_EQ(list->SelectedIndices(), (std::vector<int>{0}));
}

TEST_F(ListViewTest, ADragScrollsInsteadOfTapping) {
    glm::vec2 p = RowPoint(1);
    pointer->Down(p);
    pointer->MoveTo(p + glm::vec2(0, 60));
    // 220 points upwards are two rows of 110, so row 2 comes to the top. The release on the same
    // spot must not count as a tap, and the log stays empty.
    pointer->MoveTo(p + glm::vec2(0, 220));
    pointer->Up(p + glm::vec2(0, 220));
    Step();
    EXPECT_TRUE(order.empty());
    EXPECT_LT(scroll->normalizedPosition().y, 1.f);
    EXPECT_EQ(list->GetTile(0), nullptr);  // row 0 scrolled out of the window (one spare row)
}

TEST_F(ListViewTest, DisabledItemsTakeNoTapsAndAReusedTileKeepsItsItemsState) {
    list->SetItemEnabled(1, false);
    pointer->Tap(RowPoint(1));
    EXPECT_TRUE(order.empty());
    // Keeps the tile object itself, not the row, to see what becomes of it once it is bound to
    // another row.
    RowTile* tileOfRow1 = list->Tile(1);
    // Scroll far away: the tile that showed row 1 now shows another, enabled row.
    scroll->SetVerticalNormalizedPosition(0.f);
    Step();
    EXPECT_TRUE(tileOfRow1->Enabled());
    EXPECT_NE(tileOfRow1->Index(), 1);
    scroll->SetVerticalNormalizedPosition(1.f);
    Step();
    ASSERT_NE(list->Tile(1), nullptr);
    // The disabled state belongs to the item's index and is applied again when a tile is bound to
    // it, so it returns even if another tile now shows row 1.
    EXPECT_FALSE(list->Tile(1)->Enabled());
    EXPECT_TRUE(list->Tile(2)->Enabled());
}

TEST_F(ListViewTest, ChangesOfTheListRedrawTheTiles) {
    data->Set(0, {"renamed"});
    // No frame is stepped between the change and the check: the list redraws its tiles as soon as
    // the data reports a change.
    EXPECT_EQ(list->Tile(0)->name, "renamed");
    list->Select(3);
    data->RemoveAt(0);
    // The selection is kept by index, and after a removal index 3 would point at another row, so
    // it is dropped and not shifted.
    EXPECT_EQ(list->SelectedIndex(), -1);  // new data, no selection
    EXPECT_EQ(list->Tile(0)->name, "row1");
    data->Clear();
    EXPECT_TRUE(list->VisibleTiles().empty());
}

}  // namespace
