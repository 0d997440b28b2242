/*
 * Builds small view hierarchies in code, advances a simulated clock and checks the widgets'
 * visible state: active flags, alpha, scale, position and text. The fixtures derive from
 * ViewsTest, which gives every test a fresh event bus, a tween system, a coroutine worker, a
 * canvas and a pointer. Within a test the order is the same throughout: fields are wired first, a
 * Step lets the components start, and longer steps then land just before or just after the moment
 * an animation should end. EventManager, Store, Culture and the notice channels are shared beyond
 * one scene, so tests that change them reset them or rely on the fixture to do so.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Culture.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/CoroutineWorker.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/ObjectPool.h"
#include "foundation/ScreenNotices.h"
#include "foundation/views/IndicatorView.h"
#include "engine/services/Store.h"
#include "foundation/views/PopupView.h"
#include "foundation/views/ProgressBar.h"
#include "foundation/views/ShopUtil.h"
#include "foundation/views/ToastMessage.h"
#include "foundation/views/Toggles.h"
#include "foundation/views/VoView.h"
#include "foundation/views/WeightedGauge.h"
#include "foundation/services/ServiceToast.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

namespace {

// Base of the fixtures below. A derived SetUp must call this one first, because it builds its
// widgets under the canvas made here.
class ViewsTest : public testing_support::EngineTest {
protected:
    // The singletons are reset before anything is created, so components register with a clean
    // bus. The worker object gives the scene a CoroutineWorker for the views that run timed
    // routines.
    void SetUp() override {
        EngineTest::SetUp();
        EventManager::ResetForTests();
        LocalizationManager::ResetForTests();
        TweenSystem::Ensure(*engine);
        Scene().CreateObject("Worker").AddComponent<CoroutineWorker>();
        canvas = &MakeCanvas(Scene());
        pointer = std::make_unique<ui_test::Pointer>(*engine);
    }
    // The bus is reset after the base teardown, so that nothing done to it while the scene goes
    // away carries over into the next test.
    void TearDown() override {
        EngineTest::TearDown();
        EventManager::ResetForTests();
    }
    std::string L(const std::string& key) { return LocalizationManager::Instance().LocalizedText(key); }
    // Popup panels, gauges and traces all express their progress as local x scale, so most
    // animation checks read this one number: 0 is empty or closed, 1 is full or open.
    float ScaleX(SceneObject& o) { return o.GetTransform().LocalScale().x; }

    SceneObject* canvas = nullptr;
    std::unique_ptr<ui_test::Pointer> pointer;
};

// ---------------------------------------------------------------- view bases

TEST_F(ViewsTest, ViewStartsByItsFlagAndRunsItsTouchEvent) {
    SceneObject& hidden = MakeRect(*canvas, "Hidden", {0, 0}, {100, 100});
    auto* h = hidden.AddComponent<VoView>();
    // The flag has to be set before the first Step, because that is when the view starts and reads
    // it.
    h->m_StartWithActive = false;
    SceneObject& shown = MakeRect(*canvas, "Shown", {0, 0}, {300, 300});
    auto* s = shown.AddComponent<VoView>();
    int touches = 0;
    s->m_OnTouch.AddListener([&] { ++touches; });
    Step();
    EXPECT_FALSE(hidden.ActiveSelf());
    EXPECT_FALSE(h->isShowing());
    EXPECT_TRUE(s->isShowing());
    ASSERT_NE(s->canvasGroup(), nullptr);  // added at creation
    // A rect anchored at {0, 0} sits in the middle of the canvas, so this point hits the shown
    // view. The hidden one lies at the same place but is inactive by now.
    pointer->Tap({540, 960});
    EXPECT_EQ(touches, 1);
}

TEST_F(ViewsTest, FadeOutDeactivatesAtTheEndAndLeavesAlphaZero) {
    SceneObject& o = MakeRect(*canvas, "View", {0, 0}, {100, 100});
    auto* v = o.AddComponent<VoView>();
    Step();
    v->ShowWithFade(false, 0.5f);
    // Out-cubic at half time has covered 1 - 0.5^3 = 0.875 of the way, so the alpha is about
    // 0.125, inside the band checked below.
    StepSeconds(0.25f);
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_GT(v->canvasGroup()->alpha(), 0.f);
    EXPECT_LT(v->canvasGroup()->alpha(), 0.5f);  // out-cubic: most of the way at half time
    // Brings the total to 0.55 s, a little past the 0.5 s fade, so the check doesn't depend on the
    // exact frame of the end.
    StepSeconds(0.3f);
    EXPECT_FALSE(o.ActiveSelf());
    EXPECT_FALSE(v->isShowing());
    // A plain Show activates the object but leaves the alpha alone. After a fade-out the view is
    // therefore active yet invisible until a fade-in raises the alpha again.
    v->Show(true);
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_EQ(v->canvasGroup()->alpha(), 0.f);
    v->ShowWithFade(true, 0.5f);
    StepSeconds(0.55f);
    EXPECT_EQ(v->canvasGroup()->alpha(), 1.f);
}

// A view that starts invisible each time it becomes active, so it always fades in.
struct HidesOnActivation : ComponentT<HidesOnActivation, VoView> {
    void OnActivated() override {
        // The null test is needed because a view built inactive has no canvas group before its
        // first activation.
        if (CanvasGroup* g = canvasGroup()) g->SetAlpha(0);
    }
};

// A view built inactive gets its canvas group on its first activation, inside the fade-in
// itself: the fade must still run to full alpha (a level-up's result panel stayed invisible).
TEST_F(ViewsTest, FadeInOfAViewNeverShownYetEndsVisible) {
    SceneObject& o = MakeRect(*canvas, "View", {0, 0}, {100, 100});
    // Deactivated before the component is added, so the view has never been active when the
    // fade-in begins. Adding the component first would create the canvas group early and miss the
    // case.
    o.SetActive(false);
    auto* v = o.AddComponent<HidesOnActivation>();
    Step();
    ASSERT_EQ(v->canvasGroup(), nullptr);
    v->ShowWithFade(true, 0.5f);
    StepSeconds(0.55f);
    EXPECT_TRUE(v->isShowing());
    ASSERT_NE(v->canvasGroup(), nullptr);
    EXPECT_EQ(v->canvasGroup()->alpha(), 1.f);
}

TEST_F(ViewsTest, PopupPanelScalesInFromZeroEachTimeAndOutToZero) {
    SceneObject& o = MakeRect(*canvas, "Popup", {0, 0}, {100, 100});
    SceneObject& panel = MakeRect(o, "Panel", {0, 0}, {100, 100});
    auto* p = o.AddComponent<VoPopupView>();
    p->m_PopupView.Reset(&panel);
    Step();
    // Lets the scale-in from the start get under way, so that the Show below has to restart a
    // running tween rather than begin from rest.
    StepSeconds(0.1f);
    p->Show(true);
    EXPECT_EQ(ScaleX(panel), 0.f);
    StepSeconds(0.15f);
    float mid = ScaleX(panel);
    EXPECT_GT(mid, 0.5f);
    p->Show(true);
    EXPECT_EQ(ScaleX(panel), 0.f);  // restarts from 0
    StepSeconds(0.32f);
    EXPECT_FLOAT_EQ(ScaleX(panel), 1.f);
    // Hiding deactivates the object at once, yet the panel's scale still runs down to 0 over the
    // next steps: the tween goes on although its target is inactive.
    p->Show(false);
    EXPECT_FALSE(o.ActiveSelf());
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(ScaleX(panel), 0.f);
    // No step follows, so the full scale has to be set inside the call itself and not by a tween.
    p->ShowImmediately(true);
    EXPECT_FLOAT_EQ(ScaleX(panel), 1.f);
}

TEST_F(ViewsTest, SlideViewStopsAHideHalfWayAndSlidesBack) {
    // With y = -500 and a height of 400, the start fixes the down end at -500 and the up end at
    // -500 + 400 = -100.
    SceneObject& o = MakeRect(*canvas, "Slide", {0, -500}, {1080, 400});
    auto* s = o.AddComponent<VoSlideView>();
    std::vector<std::string> events;
    s->m_SlideDownEndEvent.AddListener([&] { events.push_back("down end"); });
    s->m_SlideUpStartEvent.AddListener([&] { events.push_back("up start"); });
    auto* rt = o.GetComponent<RectTransform>();
    Step();  // start: slides up toward 0 (the end value before the start fixed them)
    EXPECT_FLOAT_EQ(s->m_SlideUpEndValue, -500.f + 400.f);
    EXPECT_FLOAT_EQ(s->m_SlideDownEndValue, -500.f);
    // The first slide was launched before the end values were fixed, so it goes to 0. Later shows
    // use the fixed value and stop at -100 instead.
    StepSeconds(1.1f);
    EXPECT_NEAR(rt->AnchoredPosition().y, 0.f, 1e-3f);
    s->Show(false);
    StepSeconds(0.3f);
    float halfway = rt->AnchoredPosition().y;
    EXPECT_LT(halfway, 0.f);
    EXPECT_GT(halfway, -500.f);
    // Reverses a hide that is only 0.3 s old. The show must stop the running slide, or that slide
    // would reach its end and deactivate the object.
    s->Show(true);
    StepSeconds(0.05f);
    EXPECT_TRUE(o.ActiveSelf());
    // By now more than 1.4 s have passed since the hide began, longer than a whole slide takes, so
    // a hide that had survived would have switched the object off.
    StepSeconds(1.1f);
    EXPECT_NEAR(rt->AnchoredPosition().y, -100.f, 1e-3f);
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_EQ(std::count(events.begin(), events.end(), "down end"), 0);  // the stopped slide never ended
    s->Show(false);
    StepSeconds(1.1f);
    EXPECT_FALSE(o.ActiveSelf());
    EXPECT_NEAR(rt->AnchoredPosition().y, -500.f, 1e-3f);
}

TEST_F(ViewsTest, SlideViewWithoutActivationControlLeavesTheObjectActive) {
    SceneObject& o = MakeRect(*canvas, "Slide", {0, 0}, {1080, 400});
    auto* s = o.AddComponent<VoSlideView>();
    // With this off, the view only moves: neither the object's active flag nor isShowing changes
    // on a hide.
    s->m_ControlActivation = false;
    Step();
    StepSeconds(1.1f);
    bool before = s->isShowing();
    s->Show(false);
    StepSeconds(1.1f);
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_EQ(s->isShowing(), before);
    // The down end is the y the view was laid out with, here 0.
    EXPECT_NEAR(o.GetComponent<RectTransform>()->AnchoredPosition().y, 0.f, 1e-3f);
}

// ---------------------------------------------------------------- dialog

class PopupViewTest : public ViewsTest {
protected:
    // Builds a full dialog by hand: a background and a panel as siblings under the root, with the
    // title and both buttons inside the panel. All references are set before the Step that starts
    // the popup.
    void SetUp() override {
        ViewsTest::SetUp();
        SceneObject& root = MakeRect(*canvas, "Dialog", {0, 0}, {1080, 1920});
        SceneObject& bg = MakeRect(root, "Background", {0, 0}, {1080, 1920});
        SceneObject& panel = MakeRect(root, "Panel", {0, 0}, {800, 500});
        title = MakeRect(panel, "Title", {0, 100}, {700, 100}, false).AddComponent<Text>();
        SceneObject& okObj = MakeRect(panel, "Ok", {-200, -150}, {300, 120});
        ok = okObj.AddComponent<Button>();
        okText = MakeRect(okObj, "Label", {0, 0}, {300, 120}, false).AddComponent<Text>();
        okText->SetText("OK");
        SceneObject& cancelObj = MakeRect(panel, "Cancel", {200, -150}, {300, 120});
        cancel = cancelObj.AddComponent<Button>();
        popup = root.AddComponent<PopupView>();
        // The dialog starts hidden but still registers as PopupView::Instance(), which is how
        // callers reach it while its object is inactive.
        popup->m_StartWithActive = false;
        popup->m_PopupView.Reset(&panel);
        popup->m_Background.Reset(bg.AddComponent<CanvasGroup>());
        popup->m_Title.Reset(title);
        popup->m_OkButton.Reset(ok);
        popup->m_CancelButton.Reset(cancel);
        popup->m_OkButtonText.Reset(okText);
        Step();
    }
    PopupView* popup = nullptr;
    Text *title = nullptr, *okText = nullptr;
    Button *ok = nullptr, *cancel = nullptr;
};

TEST_F(PopupViewTest, ShowsAtTheEndOfTheFrameAndOkRunsItsActionBeforeHiding) {
    EXPECT_FALSE(popup->Owner().ActiveSelf());
    ASSERT_EQ(PopupView::Instance(), popup);
    // This local name hides the fixture's own message log, so Contains and Clear aren't available
    // in this test.
    std::vector<std::string> log;
    popup->Initialize("Title A", std::string("Yes"), [&] { log.push_back("ok " + std::to_string(popup->isShowing())); }, std::nullopt,
                      [&] { log.push_back("cancel"); });
    // Show only asks for the dialog; it appears at the end of the frame, so a Step is needed
    // before anything can be checked.
    popup->Show();
    Step();
    EXPECT_TRUE(popup->isShowing());
    EXPECT_TRUE(popup->m_Background->Owner().ActiveSelf());
    EXPECT_EQ(title->text(), "Title A");
    EXPECT_EQ(okText->text(), "Yes");

    // Initialize replaces both actions, not just the one passed in. The first OK action never
    // runs, and the cancel action from the first call is dropped. The OK label is the exception:
    // without a new one it keeps its text.
    popup->Initialize("Title B", [&] { log.push_back("ok2"); });  // keeps the "Yes" label
    EXPECT_EQ(okText->text(), "Yes");
    // The press runs the action and hides the dialog within the same call, so the checks need no
    // Step. The background is a separate object and has to be switched off along with the dialog.
    ok->Press();
    EXPECT_EQ(log, (std::vector<std::string>{"ok2"}));
    EXPECT_FALSE(popup->isShowing());
    EXPECT_FALSE(popup->m_Background->Owner().ActiveSelf());
    popup->Show();
    Step();
    cancel->Press();  // the earlier cancel action is gone: it only hides
    EXPECT_EQ(log, (std::vector<std::string>{"ok2"}));
    EXPECT_FALSE(popup->isShowing());
}

TEST_F(PopupViewTest, AnOkActionThatShowsTheDialogAgainLeavesItShown) {
    // The OK action initialises the dialog again from inside its own press, so it replaces the
    // stored action while that action is still running.
    popup->Initialize("First", [&] { popup->Initialize("Second", [] {}).Show(); }).Show();
    Step();
    ok->Press();
    EXPECT_FALSE(popup->isShowing());  // Hide ran right after the action...
    Step();
    EXPECT_TRUE(popup->isShowing());  // ...and the show at the end of the frame wins
    EXPECT_EQ(title->text(), "Second");
}

TEST_F(PopupViewTest, ServicesAskThroughScreenNoticesUntilTheDialogIsGone) {
    int oks = 0;
    ScreenNotices::ShowConfirm("Restore?", [&] { ++oks; });
    Step();
    EXPECT_TRUE(popup->isShowing());
    EXPECT_EQ(title->text(), "Restore?");
    ok->Press();
    EXPECT_EQ(oks, 1);

    // The destruction takes effect during the following Step. The log is cleared after it, so the
    // warning found below can only come from the second question.
    Destroy(&popup->Owner());
    Step();
    log->Clear();
    ScreenNotices::ShowConfirm("Again?", [&] { ++oks; });  // nobody left to show it: only logged
    Step();
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Dialog (no dialog in the scene): Again?"));
    // The question that was only logged is not answered on the player's behalf: its callback
    // doesn't run and the count stays at 1.
    EXPECT_EQ(oks, 1);
}

// ---------------------------------------------------------------- toast and indicator

class ToastTest : public ViewsTest {
protected:
    // Builds the toast on an inactive strip.
    void SetUp() override {
        ViewsTest::SetUp();
        SceneObject& strip = MakeRect(*canvas, "Toast", {0, -600}, {900, 140});
        strip.SetActive(false);  // values first, as a scene sets them
        toast = strip.AddComponent<ToastMessage>();
        toast->canvasGroup.Reset(strip.AddComponent<CanvasGroup>());
        toast->text.Reset(MakeRect(strip, "Text", {0, 0}, {900, 140}, false).AddComponent<Text>());
        // Activation comes last, so the toast wakes with its canvas group and text already set.
        strip.SetActive(true);
        Step();
    }
    float Alpha() { return toast->canvasGroup->alpha(); }
    ToastMessage* toast = nullptr;
};

// The times add up from the first Show: 0.3 s fully visible, 1.0 s second message dropped, 2.5 s
// fading out, 2.65 s gone. For a 2 s message the fade-out therefore ends between 2.5 and 2.65 s.
TEST_F(ToastTest, FadesInStaysAndFadesOutAndDropsMessagesMeanwhile) {
    EXPECT_EQ(Alpha(), 0.f);
    toast->Show("first", 2.f);
    Step();
    EXPECT_TRUE(toast->blockToast);
    StepSeconds(0.3f);
    EXPECT_EQ(Alpha(), 1.f);
    StepSeconds(0.7f);
    toast->Show("second", 1.f);  // one second later: dropped
    EXPECT_EQ(toast->text->text(), "first");
    StepSeconds(1.5f);  // 2.5 s: fading out
    EXPECT_LT(Alpha(), 1.f);
    EXPECT_GT(Alpha(), 0.f);
    StepSeconds(0.15f);
    EXPECT_EQ(Alpha(), 0.f);
    EXPECT_FALSE(toast->blockToast);
    // Once blockToast has fallen, a new message is accepted, and its text is set inside the call,
    // before any frame passes.
    toast->Show("third", 1.f);
    EXPECT_EQ(toast->text->text(), "third");
}

// blockToast isn't up yet in the frame in which Show is called, so a second message in that frame
// isn't dropped. Its text replaces the first one's, and both routines drive the same alpha.
TEST_F(ToastTest, TwoMessagesInOneFrameBothRunAndTheLaterTextShows) {
    toast->Show("one", 1.f);
    toast->Show("two", 1.f);
    StepSeconds(0.5f);
    EXPECT_EQ(toast->text->text(), "two");
    EXPECT_EQ(Alpha(), 1.f);
}

TEST_F(ToastTest, IndicatorTimesOutAfter15SecondsWithTheNetworkToast) {
    SceneObject& o = MakeRect(*canvas, "Indicator", {0, 0}, {200, 200});
    auto* ind = o.AddComponent<IndicatorView>();
    ind->m_StartWithActive = false;
    Step();
    EXPECT_FALSE(o.ActiveSelf());
    // The indicator listens on the bus even while its object is inactive, and the broadcast
    // activates it within the call.
    EventManager::Instance().Broadcast("INDICATOR_VIEW_SHOW");
    EXPECT_TRUE(o.ActiveSelf());
    // Steps to 14.9 s and then 15.1 s bracket the 15 s limit from both sides.
    StepSeconds(14.9f);
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_FALSE(toast->blockToast);
    StepSeconds(0.2f);
    EXPECT_FALSE(o.ActiveSelf());
    EXPECT_EQ(toast->text->text(), L("NETWORK_CANT_ACCESS"));
    // The toast's text is there as soon as it is asked for, but its blocking flag follows with its
    // routine, hence the extra time.
    StepSeconds(0.1f);
    EXPECT_TRUE(toast->blockToast);
}

TEST_F(ToastTest, AHideCancelsThePendingTimeOutSoItNeverHidesALaterIndicator) {
    SceneObject& o = MakeRect(*canvas, "Indicator", {0, 0}, {200, 200});
    auto* ind = o.AddComponent<IndicatorView>();
    ind->m_StartWithActive = false;
    Step();
    auto& bus = EventManager::Instance();
    bus.Broadcast("INDICATOR_VIEW_HIDE");  // while hidden: nothing changes
    EXPECT_FALSE(o.ActiveSelf());
    bus.Broadcast("INDICATOR_VIEW_SHOW");
    StepSeconds(10.f);
    bus.Broadcast("INDICATOR_VIEW_HIDE");
    StepSeconds(1.f);
    bus.Broadcast("INDICATOR_VIEW_SHOW");  // a new operation at 11 s
    StepSeconds(10.f);                      // the first time-out would have fired at 15 s
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_FALSE(toast->blockToast);
    // The second show came at 11 s, so its limit falls at 11 + 15 = 26 s. This step ends at 26.5
    // s.
    StepSeconds(5.5f);
    EXPECT_FALSE(o.ActiveSelf());  // its own time-out, 15 s after the second show
}

// While the store's purchase dialog waits on the player the time-out holds; the time before
// and after it counts.
TEST_F(ToastTest, TheIndicatorsTimeOutHoldsWhileTheStoreWaitsOnThePlayer) {
    auto store = std::make_shared<engine::FakeStore>();
    // Hold leaves the purchase open until Finish is called, and holdIsPlayer marks that wait as
    // the player's. The indicator's clock stops for such a wait.
    store->next = engine::FakeStore::Script::Hold;
    store->holdIsPlayer = true;
    engine::Store::Set(store);
    SceneObject& o = MakeRect(*canvas, "Indicator", {0, 0}, {200, 200});
    o.AddComponent<IndicatorView>()->m_StartWithActive = false;
    Step();
    EventManager::Instance().Broadcast("INDICATOR_VIEW_SHOW");
    StepSeconds(5.f);
    store->Purchase("gem10", {}, [](const engine::StoreTransaction&) {});
    StepSeconds(40.f);
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_FALSE(toast->blockToast);
    store->Finish(engine::StoreTransaction::Result::Cancelled);
    // The time that counts is 5 s before the purchase plus 9.8 s after it, 14.8 s in all, so the
    // indicator is still up. The next 0.4 s brings it to 15.2 s. The 40 s in between must not
    // count.
    StepSeconds(9.8f);
    EXPECT_TRUE(o.ActiveSelf());
    StepSeconds(0.4f);
    EXPECT_FALSE(o.ActiveSelf());
    EXPECT_EQ(toast->text->text(), L("NETWORK_CANT_ACCESS"));
    // The store is set globally and would outlive this test, so the fake is taken out again for
    // the tests that follow.
    engine::Store::Set(nullptr);
}

TEST_F(ToastTest, IndicatorWithTheStartFlagShowsAtStartAndTimesOut) {
    SceneObject& o = MakeRect(*canvas, "Indicator", {0, 0}, {200, 200});
    // The start flag is left at its default, which is on. Showing at the start must arm the same
    // time-out as a broadcast does.
    o.AddComponent<IndicatorView>();
    Step();
    EXPECT_TRUE(o.ActiveSelf());
    StepSeconds(15.2f);
    EXPECT_FALSE(o.ActiveSelf());
}

TEST_F(ToastTest, ServicesReachTheToastThroughScreenNotices) {
    ScreenNotices::ShowToastWithLocalizedKey("NETWORK_CANT_ACCESS", 1.f);
    EXPECT_EQ(toast->text->text(), L("NETWORK_CANT_ACCESS"));
}

TEST_F(ToastTest, FinishedTextsReachTheToastThroughServiceToast) {
    ServiceToast::Show("Your hearts are full", 1.f);
    EXPECT_EQ(toast->text->text(), "Your hearts are full");
}

// While no toast is alive, both channels write to the log instead of dropping the message.
// ScreenNotices logs the key and not the localized text; ServiceToast logs the text with its
// duration.
TEST_F(ToastTest, ARemovedToastHandsBothChannelsBackToTheLog) {
    Destroy(&toast->Owner());
    Step();
    log->Clear();
    ScreenNotices::ShowToastWithLocalizedKey("NETWORK_CANT_ACCESS", 1.f);
    ServiceToast::Show("Reminder", 2.f);
    EXPECT_TRUE(log->Contains("Toast (no toast in the scene): NETWORK_CANT_ACCESS"));
    EXPECT_TRUE(log->Contains("Toast (2 s): Reminder"));
}

TEST_F(ToastTest, AfterASceneChangeTheNewScenesToastShowsAndKeepsTheChannels) {
    Text* next = nullptr;
    // The builder runs when the scene is loaded, not here. It captures next by reference, and the
    // assertion after the load proves that it ran.
    engine->Scenes().Register("Next", [&](engine::Scene& scene) {
        SceneObject& c = MakeCanvas(scene);
        SceneObject& strip = MakeRect(c, "Toast", {0, -600}, {900, 140});
        strip.SetActive(false);
        auto* t = strip.AddComponent<ToastMessage>();
        t->canvasGroup.Reset(strip.AddComponent<CanvasGroup>());
        next = MakeRect(strip, "Text", {0, 0}, {900, 140}, false).AddComponent<Text>();
        t->text.Reset(next);
        strip.SetActive(true);
        // The worker made by the fixture belongs to the old scene, so the new scene brings its own
        // for the toast's routine.
        scene.CreateObject("Worker").AddComponent<CoroutineWorker>();
    });
    engine->Scenes().LoadScene("Next");
    // The old toast's removal gives the channels back to the log while the new toast claims them.
    // Whatever the order of the two, the new claim has to hold after these frames.
    StepFrames(2);
    ASSERT_NE(next, nullptr);
    ServiceToast::Show("Welcome back", 1.f);
    ScreenNotices::ShowToastWithLocalizedKey("NETWORK_CANT_ACCESS", 1.f);
    EXPECT_EQ(next->text(), L("NETWORK_CANT_ACCESS"));  // the later ask of the frame shows
}

// ---------------------------------------------------------------- toggles

TEST_F(ViewsTest, UIToggleAnnouncesItsSceneValueAtStartAndFlipsOnClick) {
    SceneObject& o = MakeRect(*canvas, "Toggle", {0, 0}, {300, 100});
    auto* t = o.AddComponent<UIToggle>();
    auto* label = MakeRect(o, "Label", {0, 0}, {300, 100}, false).AddComponent<LocalizedText>();
    t->text.Reset(label);
    t->onSprite = "toggle_on";
    t->offSprite = "toggle_off";
    t->onTextKey = "UI_ON";
    t->offTextKey = "UI_OFF";
    // Set before the start, which announces this value once even though nothing has changed.
    // Listeners can thus set themselves up from the first call, and the tap then adds the second
    // entry.
    t->isOn = true;
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    Step();
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_EQ(o.GetComponent<Image>()->sprite(), "toggle_on");
    EXPECT_EQ(label->LocalizationKey(), "UI_ON");
    pointer->Tap({540, 960});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(o.GetComponent<Image>()->sprite(), "toggle_off");
    EXPECT_EQ(label->LocalizationKey(), "UI_OFF");
}

TEST_F(ViewsTest, UIMultiToggleCyclesThroughItsOptions) {
    SceneObject& o = MakeRect(*canvas, "Multi", {0, 0}, {300, 100});
    auto* t = o.AddComponent<UIMultiToggle>();
    t->togglesCount = 3;
    t->textKey = {"A", "B", "C"};
    // Starts on the last of three options, so one Toggle has to wrap from 2 to 0. The start
    // announces the 2, which is why two values are seen.
    t->currIdx = 2;
    std::vector<int> seen;
    t->onValueChanged.AddListener([&](int i) { seen.push_back(i); });
    Step();
    t->Toggle();
    EXPECT_EQ(t->currIdx, 0);
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));
}

TEST_F(ViewsTest, ShineToggleCrossFadesItsPicture) {
    SceneObject& o = MakeRect(*canvas, "Light", {0, 0}, {50, 50});
    auto* t = o.AddComponent<::Toggle>();
    t->m_Image.Reset(o.GetComponent<Image>());
    t->m_Shiny.Reset(o.AddComponent<UIShiny>());
    t->m_ToggleOn = "gauge_on";
    t->m_ToggleOff = "gauge_off";
    t->SetOn(true);
    // Long enough for the cross-fade to finish. Afterwards the new picture is the image's own
    // sprite and the mix is back at 0, so the next fade starts clean.
    StepSeconds(0.25f);
    EXPECT_EQ(o.GetComponent<Image>()->sprite(), "gauge_on");
    EXPECT_TRUE(t->m_Shiny->Enabled());
    t->SetOn(false);
    StepSeconds(0.25f);
    EXPECT_EQ(o.GetComponent<Image>()->sprite(), "gauge_off");
    EXPECT_FALSE(t->m_Shiny->Enabled());
    EXPECT_EQ(o.GetComponent<Image>()->Mix(), 0.f);
}

// ---------------------------------------------------------------- progress bar

class ProgressBarTest : public ViewsTest {
protected:
    // The bar sits under a holder of its own because a unit bar turns its parent and not itself.
    // Unit mode is switched off here, so the camera has no effect on these tests.
    void SetUp() override {
        ViewsTest::SetUp();
        SceneObject& holder = MakeRect(*canvas, "Holder", {0, 0}, {400, 40}, false);
        SceneObject& barObj = MakeRect(holder, "Bar", {0, 0}, {400, 40}, false);
        bar = barObj.AddComponent<Lumbra::ProgressBar>();
        bg = &MakeRect(barObj, "Background", {0, 0}, {400, 40});
        trace = &MakeRect(barObj, "Trace", {0, 0}, {400, 40});
        gauge = &MakeRect(barObj, "Gauge", {0, 0}, {400, 40});
        text = MakeRect(barObj, "Text", {0, 0}, {400, 40}, false).AddComponent<Text>();
        bar->m_Background.Reset(bg->GetComponent<RectTransform>());
        bar->m_Gauge.Reset(gauge->GetComponent<RectTransform>());
        bar->m_Trace.Reset(trace->GetComponent<RectTransform>());
        bar->m_GaugeText.Reset(text);
        bar->m_IsUnitGauge = false;
        bar->SetMaxValue(100);
        Step();
    }
    Lumbra::ProgressBar* bar = nullptr;
    SceneObject *bg = nullptr, *trace = nullptr, *gauge = nullptr;
    Text* text = nullptr;
};

TEST_F(ProgressBarTest, GaugeMovesFastAndTheTraceFollowsAfterAPause) {
    EXPECT_EQ(ScaleX(*trace), 1.f);  // startRatio
    bar->UpdateValueWithNoAnimation(30);
    EXPECT_FLOAT_EQ(ScaleX(*gauge), 0.3f);
    // The text shows the raw value while the gauge is clamped: 150 / 100 would be 1.5, but the
    // scale stops at 1.
    bar->SetValue(150);
    EXPECT_EQ(text->text(), "150");
    StepSeconds(0.05f);
    EXPECT_FLOAT_EQ(ScaleX(*gauge), 1.f);
    bar->SetValue(40);
    StepSeconds(0.05f);
    EXPECT_FLOAT_EQ(ScaleX(*gauge), 0.4f);
    EXPECT_FLOAT_EQ(ScaleX(*trace), 1.f);  // waits 0.5 s
    // At 0.55 s the trace has just left its 0.5 s pause and is still above the gauge; at 0.8 s it
    // has caught up.
    StepSeconds(0.5f);
    EXPECT_GT(ScaleX(*trace), 0.4f);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(ScaleX(*trace), 0.4f);
    // Fractions are rounded up in the text, so 12.1 reads 13.
    bar->SetValue(12.1f);
    EXPECT_EQ(text->text(), "13");
    // Values below zero are clamped as well: both the gauge and Progress() stop at 0.
    bar->SetValue(-5);
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(ScaleX(*gauge), 0.f);
    EXPECT_FLOAT_EQ(bar->Progress(), 0.f);
}

// One run of the overflow test: the value sent to a bar with a maximum of 100, the wraps expected
// and the scale where the gauge and trace end.
struct OverflowCase {
    float value;
    int wraps;
    float end;
};

TEST_F(ProgressBarTest, OverflowWrapsOncePerFullBarIncludingAnExactMultiple) {
    // 250 fills the bar twice and leaves 50, so it ends at 0.5. An exact multiple such as 200 also
    // wraps for its last full bar and ends empty, not full.
    const OverflowCase cases[] = {{250, 2, 0.5f}, {100, 1, 0.f}, {200, 2, 0.f}, {40, 0, 0.4f}};
    for (const auto& c : cases) {
        // Puts the bar back to empty, so each case counts its wraps from zero.
        bar->UpdateValueWithNoAnimation(0);
        int wraps = 0;
        bar->UpdateValueOverflow(c.value, [&] { ++wraps; }, nullptr);
        StepSeconds(3.f);
        EXPECT_EQ(wraps, c.wraps) << c.value;
        EXPECT_NEAR(ScaleX(*gauge), c.end, 1e-5f) << c.value;
        EXPECT_NEAR(ScaleX(*trace), c.end, 1e-5f) << c.value;
    }
}

TEST_F(ProgressBarTest, ABarWithoutAMaximumNeverWraps) {
    bar->SetMaxValue(0);
    bar->SetMaxValue(-5);
    EXPECT_EQ(bar->MaxValue(), 100.f) << "a maximum <= 0 is refused";
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "a maximum of 0 is refused"));
    for (float unset : {0.f, -1.f}) {
        // Written straight to the field, since SetMaxValue would refuse it. Without a maximum the
        // move is given up altogether: neither the overflow action nor the complete action runs,
        // and a warning is logged.
        bar->m_MaxValue = unset;  // as a bar nobody gave a maximum
        int wraps = 0, completes = 0;
        bar->UpdateValueOverflow(30, [&] { ++wraps; }, [&] { ++completes; });
        StepSeconds(3.f);
        EXPECT_EQ(wraps, 0) << unset;
        EXPECT_EQ(completes, 0) << unset;
        EXPECT_TRUE(log->Contains(LogLevel::Warning, "has no maximum")) << unset;
    }
    // A maximum taken away by the wrap's own callback stops the move after that wrap.
    bar->m_MaxValue = 100;
    bar->UpdateValueWithNoAnimation(0);
    int wraps = 0;
    // 250 would normally wrap twice. The first wrap's callback removes the maximum, so the bar has
    // to read it again after each callback and stop there.
    bar->UpdateValueOverflow(250, [&] { ++wraps, bar->m_MaxValue = 0; }, nullptr);
    StepSeconds(3.f);
    EXPECT_EQ(wraps, 1);
}

TEST_F(ProgressBarTest, CompleteActionRunsForEveryMoveThatEndsBelowFull) {
    int completes = 0;
    // A single call can run the complete action more than once, here twice, so a caller must not
    // treat it as a one-time signal.
    bar->UpdateValueOverflow(40, nullptr, [&] { ++completes; });
    StepSeconds(1.f);
    EXPECT_EQ(completes, 2);
    completes = 0;
    bar->UpdateValueWithNoAnimation(0);
    // 130 first fills the bar to 100 and wraps, then moves on to the remaining 30. Only that last
    // move ends below full.
    bar->UpdateValueOverflow(130, [&] {}, [&] { ++completes; });
    StepSeconds(2.f);
    EXPECT_EQ(completes, 1);  // the clamped move ends exactly full; only the wrapped one counts
}

TEST_F(ProgressBarTest, OverflowActionMayChangeTheMaximum) {
    // An experience bar: 100 to the next level, then 200.
    std::vector<float> maxima;
    bar->UpdateValueWithNoAnimation(0);
    // The first wrap uses up 100 of the 250. The callback then raises the maximum to 200, so the
    // remaining 150 fit without another wrap and the gauge ends at 150 / 200 = 0.75.
    bar->UpdateValueOverflow(250, [&] {
        maxima.push_back(bar->MaxValue());
        bar->SetMaxValue(200);
    }, nullptr);
    StepSeconds(3.f);
    EXPECT_EQ(maxima, (std::vector<float>{100}));
    EXPECT_NEAR(ScaleX(*gauge), 0.75f, 1e-5f);
}

TEST_F(ProgressBarTest, ResizeAtTheEndOfTheFrameAndUnitBarsFaceTheCamera) {
    // Resize scales the current width, 400 * 1.5 = 600, but applies it only at the end of the
    // frame. SetSize below takes effect at once.
    bar->Resize(1.5f);
    EXPECT_FLOAT_EQ(bg->GetComponent<RectTransform>()->Size().x, 400.f);
    Step();
    EXPECT_FLOAT_EQ(bg->GetComponent<RectTransform>()->Size().x, 600.f);
    bar->SetSize(120, 16);
    EXPECT_FLOAT_EQ(bg->GetComponent<RectTransform>()->Size().y, 16.f);
}

// ---------------------------------------------------------------- weighted gauge

class WeightedGaugeTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        SceneObject& o = MakeRect(*canvas, "Gauge", {0, 0}, {400, 40}, false);
        g = o.AddComponent<WeightedGauge>();
        fill = &MakeRect(o, "Fill", {0, 0}, {400, 40});
        g->m_Gauge.Reset(fill->GetComponent<RectTransform>());
        g->m_Trace.Reset(MakeRect(o, "Trace", {0, 0}, {400, 40}).GetComponent<RectTransform>());
        text = MakeRect(o, "Text", {0, 0}, {400, 40}, false).AddComponent<Text>();
        g->m_ExpText.Reset(text);
        // The table holds running totals, not the cost of each level: level 1 begins at 0, level 2
        // at 10, level 3 at 30 and level 4 at 60. The steps are thus 10, 20 and 30.
        g->InitWithMaxValues({0, 10, 30, 60});
        Step();
    }
    // The text is written a frame after the value, so the extra frames let it settle before a test
    // starts an animation.
    void SetTo(float v) {
        g->SetImmediately(v);
        StepFrames(2);
    }
    WeightedGauge* g = nullptr;
    SceneObject* fill = nullptr;
    Text* text = nullptr;
    std::vector<std::string> calls;
};

TEST_F(WeightedGaugeTest, LevelsFromTotals) {
    // A total equal to an entry already belongs to the next level, so 10 gives level 2 and 60
    // gives level 4. Totals beyond the last entry stay at level 4, and the table pins -1 to level
    // 4 too.
    const std::pair<float, int> cases[] = {{0, 1}, {9.9f, 1}, {10, 2}, {59, 3}, {60, 4}, {500, 4}, {-1, 4}};
    for (auto [total, level] : cases) EXPECT_EQ(g->LevelFromTotalValue(total), level) << total;
    EXPECT_EQ(g->MaxLevel(), 4);
    // Level 2 spans 30 - 10 = 20. The top level has no next entry, so it reports the last step, 60
    // - 30 = 30.
    EXPECT_FLOAT_EQ(g->GetLevelUpRequiredValue(2), 20.f);
    EXPECT_FLOAT_EQ(g->GetLevelUpRequiredValue(4), 30.f);
    // A refused table leaves the earlier one in force.
    g->InitWithMaxValues({1, 2});
    EXPECT_EQ(g->MaxLevel(), 4);  // refused
}

TEST_F(WeightedGaugeTest, SetImmediatelyShowsTheLevelAndTheTextAFrameLater) {
    // 15 lies 5 above the start of level 2, which spans 20, so the fill is 5 / 20 = 0.25. The fill
    // is set at once, while the text waits for the next frame.
    g->SetImmediately(15);
    EXPECT_EQ(g->Level(), 2);
    EXPECT_FLOAT_EQ(ScaleX(*fill), 0.25f);
    EXPECT_EQ(text->text(), "");
    Step();
    EXPECT_EQ(text->text(), "5/20");
    SetTo(60);
    EXPECT_EQ(text->text(), "Max Level");
}

TEST_F(WeightedGaugeTest, AnAdditionAcrossTwoLevelsRestartsTheGaugeAtEach) {
    SetTo(5);
    // From 5 to 35 the total passes 10 and 30, with one callback for each level reached. It ends 5
    // into level 3, whose span is 30, so the text reads 5/30.
    g->AddWithAnimation(30, [&](int l) { calls.push_back("up " + std::to_string(l)); }, nullptr);
    StepSeconds(2.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"up 2", "up 3"}));
    EXPECT_EQ(g->Level(), 3);
    EXPECT_EQ(text->text(), "5/30");
    EXPECT_FLOAT_EQ(g->Value(), 35.f);

    SetTo(5);
    calls.clear();
    // Ends at 10.4, just 0.4 into level 2. The text drops the fraction and shows 0/20.
    g->AddWithAnimation(5.4f, [&](int l) { calls.push_back("up " + std::to_string(l)); }, nullptr);
    StepSeconds(2.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"up 2"}));
    EXPECT_EQ(text->text(), "0/20");
}

TEST_F(WeightedGaugeTest, ATakeAwayCrossesALevelDownAndStopsAtZero) {
    SetTo(15);
    // From 15 down to 5 the total passes the 10 where level 2 begins, so the callback names level
    // 1, the level that was fallen into.
    g->AddWithAnimation(-10, nullptr, [&](int l) { calls.push_back("down " + std::to_string(l)); });
    StepSeconds(2.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"down 1"}));
    EXPECT_EQ(g->Level(), 1);
    EXPECT_EQ(text->text(), "5/10");

    SetTo(3);
    // 3 - 10 would be negative; the total stops at 0. Both callbacks are left out here, so they
    // are optional.
    g->AddWithAnimation(-10);
    StepSeconds(2.f);
    EXPECT_EQ(g->Value(), 0.f);
    EXPECT_FLOAT_EQ(ScaleX(*fill), 0.f);
    EXPECT_EQ(text->text(), "0/10");
}

TEST_F(WeightedGaugeTest, TheTopLevel) {
    SetTo(60);
    // At the top an addition can't raise the level, yet the level-up callback still runs, with the
    // unchanged level 4.
    g->AddWithAnimation(1, [&](int l) { calls.push_back("up " + std::to_string(l)); }, nullptr);
    StepSeconds(1.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"up 4"}));
    EXPECT_EQ(text->text(), "Max Level");

    SetTo(60);
    calls.clear();
    // 60 - 5 = 55 falls back into level 3. Leaving the top level is reported inside the call, so
    // no step is taken before the checks.
    g->AddWithAnimation(-5, nullptr, [&](int l) { calls.push_back("down " + std::to_string(l)); });
    EXPECT_EQ(calls, (std::vector<std::string>{"down 3"}));  // before the gauge moves
    EXPECT_EQ(g->Level(), 3);
}

// ---------------------------------------------------------------- flying icons and counters

TEST_F(ViewsTest, CounterUpCountsFrameByFrameAfterAnnouncingIt) {
    // The counter formats its numbers by culture; the comma in 3,000 at the end depends on this
    // line.
    Culture::SetCurrent("en-US");
    SceneObject& o = MakeRect(*canvas, "Counter", {0, 0}, {300, 80}, false);
    auto* t = o.AddComponent<Text>();
    t->SetText("100");
    // An empty component that serves only as the owner of the event registration below.
    struct Listener : ComponentT<Listener> {};
    auto* l = o.AddComponent<Listener>();
    std::vector<std::string> seen;
    EventManager::Instance().Listen("COUNTER_UP_FINISH", AnyRef(l), [&](auto&, auto&, auto&) { seen.push_back("finish " + t->text()); });
    auto* runner = o.AddComponent<CoroutineWorker>();
    runner->StartRoutine(ShopUtil::PointCounterUp(100, 45, Ref<Text>(t)));
    // StartRoutine runs the routine up to its first wait straight away. The finish event has
    // therefore already been recorded with the old text, and the text read here is already 101.
    seen.push_back(t->text());
    for (int i = 0; i < 50; ++i) {
        Step();
        if (seen.back() != t->text()) seen.push_back(t->text());
    }
    // One announcement plus the 45 values from 101 to 145 make 46 entries. A skipped number would
    // make the list shorter.
    ASSERT_EQ(seen.size(), 46u);  // the announcement, then 101 ... 145
    EXPECT_EQ(seen[0], "finish 100");
    EXPECT_EQ(seen[1], "101");
    EXPECT_EQ(seen.back(), "145");

    // 2000 points within 50 frames can't be counted one by one, so large amounts must go up in
    // bigger steps.
    runner->StartRoutine(ShopUtil::PointCounterUp(1000, 2000, Ref<Text>(t)));
    StepFrames(50);
    EXPECT_EQ(t->text(), "3,000");
    // The culture is static state, so en-US must not be left behind for other tests.
    Culture::SetCurrent("");
}

TEST_F(ViewsTest, SpreadIconsFlyToTheCounterFadeOnArrivalAndReturnToThePool) {
    SceneObject& tpl = MakeRect(*canvas, "CoinTemplate", {0, 0}, {60, 60});
    auto* icon = tpl.AddComponent<PointIcon>();
    icon->m_CanvasGroup.Reset(tpl.AddComponent<CanvasGroup>());
    tpl.SetActive(false);
    SceneObject& poolObj = Scene().CreateObject("Pool");
    // The pool is filled with its template while inactive and activated afterwards, so it wakes
    // with its list complete. Two icons are prepared, one fewer than a spread below needs, so the
    // pool also has to grow.
    poolObj.SetActive(false);
    auto* pool = poolObj.AddComponent<ObjectPool>();
    pool->m_ObjectPoolInfo.Add(&tpl, 2);
    poolObj.SetActive(true);
    SceneObject& start = MakeRect(*canvas, "Start", {0, -400}, {10, 10}, false);
    SceneObject& end = MakeRect(*canvas, "End", {300, 800}, {10, 10}, false);
    int increases = 0;
    // With no icons to fly, the increase callback still runs once, about 1.5 s later, so a counter
    // that waits for it isn't left hanging.
    ShopUtil::SpreadIcons(0, &tpl, canvas, &start, &end, [&] { ++increases; });
    StepSeconds(1.45f);
    EXPECT_EQ(increases, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(increases, 1);

    // The second round reuses the icons of the first, so it checks that their played flag was
    // cleared when they were taken out again.
    for (int round = 0; round < 2; ++round) {
        ShopUtil::SpreadIcons(3, &tpl, canvas, &start, &end, [&] { ++increases; });
        Step();
        auto icons = canvas->GetComponentsInChildren<PointIcon>();
        ASSERT_EQ(icons.size(), 3u) << round;
        for (auto* i : icons) EXPECT_FALSE(i->IsPlayed()) << "a reused icon plays its arrival again";
        StepSeconds(2.1f);  // all have arrived (at most 0.3 + 1 + 0.7 s)
        for (auto* i : icons) {
            EXPECT_TRUE(i->IsPlayed());
            EXPECT_EQ(i->m_CanvasGroup->alpha(), 0.f);
        }
        // The arrived icons stay invisible for a while before they go back. After this step all
        // three wait in the pool, including the one added beyond the two prepared.
        StepSeconds(1.1f);
        EXPECT_EQ(pool->WaitingCount(&tpl), 3u);
    }
    // One call from the empty spread and one from each round: the callback runs once per spread,
    // not once per icon.
    EXPECT_EQ(increases, 3);
}

}  // namespace

namespace {

// The same turn can be read back as 270 or as -90 degrees. Both become -90 here, so a test can
// compare against one signed value; -180 becomes 180.
float Wrapped(float degrees) {  // into (-180, 180]
    while (degrees > 180) degrees -= 360;
    while (degrees <= -180) degrees += 360;
    return degrees;
}

TEST_F(ViewsTest, SpinnersTurnFromTheirStart) {
    SceneObject& a = MakeRect(*canvas, "Spinner", {0, 0}, {50, 50});
    a.AddComponent<InfiniteRotation>();
    SceneObject& b = Scene().CreateObject("Coin");
    b.AddComponent<Rotater>();
    Step();
    StepSeconds(2.f);
    EXPECT_NEAR(Wrapped(a.GetTransform().LocalEulerAngles().z), -90.f, 1.f);  // half of -180 in 4 s, linear
    // At 4.05 s the second loop is 0.05 s old and has turned about -2.25 degrees, within the
    // tolerance of 4. Had the loops added up, the angle would be near 180.
    StepSeconds(2.05f);
    EXPECT_NEAR(Wrapped(a.GetTransform().LocalEulerAngles().z), 0.f, 4.f);  // each loop starts over
    // Incremental loops: each second adds 180 degrees.
    SceneObject& c = Scene().CreateObject("Coin2");
    c.AddComponent<Rotater>();
    Step();
    StepSeconds(2.f);
    // After a full turn the forward axis points along z again. Comparing the axis avoids the
    // ambiguity of Euler angles near 360 degrees.
    glm::vec3 f = c.GetTransform().Forward();
    EXPECT_NEAR(f.z, 1.f, 0.02f);  // 360 degrees after two loops
}

TEST_F(ProgressBarTest, OnlyUnitBarsTurnTowardTheCamera) {
    SceneObject& cam = Scene().CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    // Pitching the camera by 90 degrees lays its up axis along z, so a holder that follows the
    // camera is easy to tell from one that still has y up.
    cam.GetTransform().SetRotation(Transform::FromEuler({90, 0, 0}));
    SceneObject& holder = *bar->Owner().Parent();
    SceneObject& other = MakeRect(*canvas, "UnitHolder", {0, 0}, {100, 10}, false);
    // This bar keeps the default m_IsUnitGauge, which is on, and has no gauge or text wired;
    // turning its holder needs neither.
    auto* unitBar = MakeRect(other, "UnitBar", {0, 0}, {100, 10}, false).AddComponent<Lumbra::ProgressBar>();
    (void)unitBar;
    StepFrames(2);
    glm::vec3 up = other.GetTransform().Up();
    EXPECT_NEAR(std::abs(up.z), 1.f, 1e-3f);  // turned with the camera
    EXPECT_NEAR(holder.GetTransform().Up().y, 1.f, 1e-5f);  // m_IsUnitGauge false: untouched
}

}  // namespace
