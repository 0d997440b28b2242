// The shop's store purchases in the real lobby with a scripted store: only a store success
// grants, each transaction at most once; once-only packs stay bought; a restore sets the
// flags and grants nothing.
#include <functional>

#include "engine/db/Table.h"
#include "foundation/views/IndicatorView.h"
#include "foundation/views/ToastMessage.h"
#include "lobby/LobbyController.h"
#include "lobby/shop/IAPManager.h"
#include "lobby/shop/IAPRestoreManager.h"
#include "lobby/shop/ShopGemController.h"
#include "lobby/shop/ShopSpecialPacks.h"
#include "tables/E_ArcherInventory.h"
#include "tables/E_WarriorInventory.h"
#include "tables/E_WeaponInventory.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

using lobby_testing::LobbyTest;
using Script = engine::FakeStore::Script;
using Result = engine::StoreTransaction::Result;

class StoreTest : public LobbyTest {
protected:
    // Loads the lobby, brings up the shop and starts recording the three messages that Count reads
    // later. It can be called again within a test to get a fresh lobby, after which pack pointers
    // have to be looked up anew. A failed ASSERT leaves only this method, not the calling test.
    void OpenShop() {
        OpenLobby();
        auto* lobby = Scene().FindObjectOfType<LobbyController>();
        ASSERT_NE(lobby, nullptr);
        lobby->ShowView("SHOP");
        StepFrames(3);
        gems = Scene().FindObjectOfType<ShopGemController>(true);
        ASSERT_NE(gems, nullptr);
        Record("INDICATOR_VIEW_SHOW");
        Record("INDICATOR_VIEW_HIDE");
        Record("IN_APP_PURCHASE");
    }
    template <class T>
    T* Pack() {
        // Uses EXPECT because ASSERT needs a void function, so a missing pack is reported and null
        // still comes back to the caller.
        T* p = Scene().FindObjectOfType<T>(true);
        EXPECT_NE(p, nullptr);
        return p;
    }
    int AnalyticsCount(const std::string& name) const {
        int n = 0;
        for (const auto& e : analytics->events) n += e.name == name;
        return n;
    }
    static int Gems() { return UserInfoDatabase::Instance().GetRuby(); }
    static int Gold() { return UserInfoDatabase::Instance().GetGold(); }
    // Adds up the having flag over both minion tables instead of counting rows, so a row whose
    // flag is off adds nothing.
    static int OwnedMinions() {
        int n = 0;
        InventoryDatabase& inv = InventoryDatabase::Instance();
        for (auto* row : inv.WarriorTable()->Rows()) n += static_cast<E_WarriorInventory*>(row)->f_isHaving();
        for (auto* row : inv.ArcherTable()->Rows()) n += static_cast<E_ArcherInventory*>(row)->f_isHaving();
        return n;
    }

    ShopGemController* gems = nullptr;
};

TEST_F(StoreTest, AGemPackIsGrantedOnlyByTheStoresSuccess) {
    OpenShop();
    struct Case {
        const char* name;
        Script script;
        int granted;
    } cases[] = {{"success", Script::Succeed, 130}, {"failure", Script::Fail, 0}, {"cancel", Script::Cancel, 0}};
    // Counts and analytics are running totals over the whole test, so the expected number rises at
    // the success and has to stay at 1 through the failure and the cancel.
    int purchasesSoFar = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->next = c.script;
        const int before = Gems(), shows = Count("INDICATOR_VIEW_SHOW"), hides = Count("INDICATOR_VIEW_HIDE");
        gems->BuyGem3();
        EXPECT_EQ(Gems() - before, c.granted);
        EXPECT_EQ(Count("INDICATOR_VIEW_SHOW") - shows, 1);
        EXPECT_EQ(Count("INDICATOR_VIEW_HIDE") - hides, 1);
        // Each outcome has to clear the pending purchase, or the next case's request would be
        // refused as a second one.
        EXPECT_FALSE(IAPManager::Instance().HasPendingPurchase());
        if (c.granted) ++purchasesSoFar;
        EXPECT_EQ(Count("IN_APP_PURCHASE"), purchasesSoFar);
        EXPECT_EQ(AnalyticsCount("EventIAPBuyGem_gem130"), purchasesSoFar);
    }
    EXPECT_EQ(AnalyticsCount("EventIAPPurchaseFirst"), 1);
    // The dialog names the product and its pretend price.
    EXPECT_EQ(store->lastTexts.productName, "130 gems");
    EXPECT_EQ(store->lastTexts.priceLine, "Price: $9.99");
    EXPECT_NE(store->lastTexts.notice.find("No money"), std::string::npos);
}

TEST_F(StoreTest, NoNetworkAskForNothingAndAStrayIdGrantsNothing) {
    OpenShop();
    // With no network the purchase stops before both the store and the busy indicator, hence zero
    // purchases and zero shows.
    network->reachability = engine::NetworkReachability::NotReachable;
    const int before = Gems();
    gems->BuyGem1();
    EXPECT_EQ(store->purchases, 0);
    EXPECT_EQ(Count("INDICATOR_VIEW_SHOW"), 0);
    network->reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    // A success report for an id outside the packs: logged, no gems, indicator hidden.
    gems->BuyGemByStoreButton("gem999");
    EXPECT_EQ(Gems(), before);
    EXPECT_EQ(Count("INDICATOR_VIEW_HIDE"), 1);
    ASSERT_FALSE(analytics->crashLines.empty());
    EXPECT_NE(analytics->crashLines.back().find("gem999"), std::string::npos);
    // An id the store does not sell never reaches it.
    EXPECT_FALSE(IAPManager::Instance().RequestPurchase("gem5", nullptr, nullptr));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Fail to find product by pid : gem5"));
    // Still zero after all three calls: the stray id was handled as a success report and did not
    // go through a store purchase either.
    EXPECT_EQ(store->purchases, 0);
}

TEST_F(StoreTest, DuplicateDeliveriesAndSecondRequestsGrantOnce) {
    OpenShop();
    // The store reports the one purchase twice; the 40 gems and the purchase message have to come
    // once.
    store->duplicate = true;
    const int before = Gems();
    gems->BuyGem2();
    EXPECT_EQ(Gems() - before, 40);
    EXPECT_EQ(Count("IN_APP_PURCHASE"), 1);

    // A second tap while the first purchase is open: refused, and the first grants once.
    store->duplicate = false;
    // Hold leaves the purchase open until Finish is called, which gives the following requests
    // something to collide with.
    store->next = Script::Hold;
    gems->BuyGem2();
    gems->BuyGem2();
    auto* king = Pack<ShopKingPack>();
    ASSERT_NE(king, nullptr);
    king->Buy();
    // One purchase comes from the duplicate check above and one is the held one. The second gem
    // tap and the king pack were both refused while it was open.
    EXPECT_EQ(store->purchases, 2);
    ASSERT_TRUE(store->Holding());
    store->Finish(Result::Success);
    // 40 gems from the first purchase and 40 from the held one.
    EXPECT_EQ(Gems() - before, 80);
    EXPECT_FALSE(IAPManager::Instance().HasPendingPurchase());

    // A transaction nobody asked for goes to the restore manager, once per id.
    engine::StoreTransaction stray;
    stray.result = Result::Success;
    stray.productId = "gem10";
    stray.transactionId = "replayed-1";
    store->Deliver(stray);
    store->Deliver(stray);
    // The first delivery adds 10 to the 80; the second carries the same transaction id and adds
    // nothing.
    EXPECT_EQ(Gems() - before, 90);
    stray.productId = "king_pack";
    // A new id, so the king pack is not turned away as a repeat. It still adds no gems, because an
    // unrequested pack goes through the restore path, which grants gems for gem packs but not for
    // this one.
    stray.transactionId = "replayed-2";
    store->Deliver(stray);
    EXPECT_EQ(Gems() - before, 90);
}

// The desktop store's dialog waits on the player: the busy indicator under it does not time out
// however long the player takes, and goes when the player answers; a late Confirm still grants.
TEST_F(StoreTest, TheIndicatorWaitsForThePlayerWhileTheStoreDialogIsOpen) {
    // Takes the place of the fixture's scripted store for this test. Being interactive, it leaves
    // each purchase open until Confirm or Cancel is called.
    auto desktop = std::make_shared<engine::DesktopStore>();
    desktop->interactive = true;
    engine::Store::Set(desktop);
    OpenShop();
    auto* indicator = Scene().FindObjectOfType<IndicatorView>(true);
    ToastMessage* toast = ToastMessage::Instance();
    ASSERT_TRUE(indicator && toast && toast->text);
    // A timeout shows itself through this toast text, so the cases compare against it both while
    // the dialog is open and after it has closed.
    const std::string networkToast = LocalizationManager::Instance().LocalizedText("NETWORK_CANT_ACCESS");
    auto* beginner = Pack<ShopBeginnerPack>();
    ASSERT_NE(beginner, nullptr);
    struct Case {
        const char* name;
        std::function<void()> buy;
        bool confirm;
        int gems;
    } cases[] = {
        {"gem pack, cancelled", [&] { gems->BuyGem3(); }, false, 0},
        {"gem pack, confirmed", [&] { gems->BuyGem3(); }, true, 130},
        {"beginner pack, confirmed", [&] { beginner->Buy(); }, true, beginner->m_GemCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = Gems();
        c.buy();
        ASSERT_TRUE(desktop->Showing());
        // 160 steps of a quarter second stand for a player who is slow to answer.
        StepSeconds(40.f, 0.25f);
        EXPECT_TRUE(indicator->Owner().ActiveSelf()) << "timed out under the dialog";
        EXPECT_NE(toast->text->text(), networkToast);
        if (c.confirm) desktop->Confirm();
        else desktop->Cancel();
        StepFrames(1);
        EXPECT_FALSE(indicator->Owner().ActiveSelf());
        EXPECT_EQ(Gems() - before, c.gems);
        EXPECT_FALSE(IAPManager::Instance().HasPendingPurchase());
        // Runs on after the answer, so that a timeout still counting from the closed purchase
        // would get the chance to put up its toast.
        StepSeconds(16.f, 0.25f);
        EXPECT_NE(toast->text->text(), networkToast);
    }
    // The store is shared by the whole process, so the replacement is taken out again at the end.
    engine::Store::Set(nullptr);
}

TEST_F(StoreTest, TheBeginnerPackIsBoughtOnceAndStaysHiddenAfterAReload) {
    OpenShop();
    auto* pack = Pack<ShopBeginnerPack>();
    ASSERT_NE(pack, nullptr);
    // Balances and owned minions are kept from before the purchase, since the checks look at what
    // was added and not at totals.
    const int gems0 = Gems(), gold0 = Gold(), minions0 = OwnedMinions();
    pack->Buy();
    EXPECT_EQ(Gems() - gems0, pack->m_GemCount);
    EXPECT_EQ(Gold() - gold0, pack->m_GoldCount);
    EXPECT_EQ(OwnedMinions() - minions0, 1);
    EXPECT_EQ(engine::Settings::GetInt("IAP_BEGINNER_PACK_COUNT", 0), 1);
    EXPECT_EQ(AnalyticsCount("EventIAPBuyBeginnerPack"), 1);
    EXPECT_EQ(Count("IN_APP_PURCHASE"), 1);
    // The grant is immediate but the offer stays visible at first; it is gone after the three
    // short steps below, and its button no longer responds.
    EXPECT_TRUE(pack->m_EventRoot->ActiveSelf());
    StepSeconds(0.15f, 0.05f);
    EXPECT_FALSE(pack->m_EventRoot->ActiveSelf());
    EXPECT_FALSE(pack->m_PurchaseButton->IsInteractable());

    // A second completion (a replayed report) grants nothing.
    pack->PurchaseComplete();
    EXPECT_EQ(Gems() - gems0, pack->m_GemCount);
    EXPECT_EQ(OwnedMinions() - minions0, 1);

    // The lobby loaded again: the offer hides itself at start.
    OpenShop();
    // The reload built new views, so the pack is looked up again. The stored count hides it, while
    // the king pack, which can be bought repeatedly, is still on offer.
    pack = Pack<ShopBeginnerPack>();
    ASSERT_NE(pack, nullptr);
    EXPECT_FALSE(pack->m_EventRoot->ActiveSelf());
    EXPECT_TRUE(Pack<ShopKingPack>()->m_EventRoot->ActiveSelf());
}

// A double tap on a pack's button, the second tap in the same frame or the next, while the
// store answers at once: one purchase, one grant. A once-only pack already bought never asks
// the store again.
TEST_F(StoreTest, ADoubleTapOnAPackBuysItOnce) {
    OpenShop();
    // Packs are held as lookups and not as pointers because every case reopens the lobby and needs
    // the pack of that new scene. The beginner pack has one case only, since its purchase lasts
    // beyond the reload.
    struct Case {
        const char* name;
        std::function<ShopSpecialPack*()> pack;
        int frameGap;
    } cases[] = {
        {"beginner pack, same frame", [&] { return Pack<ShopBeginnerPack>(); }, 0},
        {"king pack, same frame", [&] { return Pack<ShopKingPack>(); }, 0},
        {"king pack, next frame", [&] { return Pack<ShopKingPack>(); }, 1},
        {"noble pack, next frame", [&] { return Pack<ShopNoblePack>(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenShop();  // a fresh lobby: the king and noble offers are back on sale
        ShopSpecialPack* pack = c.pack();
        ASSERT_TRUE(pack && pack->m_PurchaseButton);
        // Taken anew for each case, because purchases, gems and gold carry over from one case to
        // the next.
        const int purchases = store->purchases, gems0 = Gems(), gold0 = Gold();
        pack->m_PurchaseButton->Press();
        // A gap of 0 runs no frame, so both presses fall into the same one; a gap of 1 puts the
        // second press into the next.
        StepFrames(c.frameGap);
        pack->m_PurchaseButton->Press();
        StepFrames(1);
        EXPECT_EQ(store->purchases - purchases, 1);
        EXPECT_EQ(Gems() - gems0, pack->m_GemCount);
        EXPECT_EQ(Gold() - gold0, pack->m_GoldCount);
    }
    // Bought already: a direct Buy is refused before the store hears of it.
    auto* beginner = Pack<ShopBeginnerPack>();
    // The beginner pack was bought in the first case and the lobby has been reloaded since, so the
    // refusal rests on the stored purchase and not on the state of a button.
    const int purchases = store->purchases;
    beginner->Buy();
    EXPECT_EQ(store->purchases, purchases);
}

TEST_F(StoreTest, TheKingPackBoughtTwiceGrantsTwiceWithoutThePurchaseEvent) {
    OpenShop();
    auto* king = Pack<ShopKingPack>();
    ASSERT_NE(king, nullptr);
    const int gems0 = Gems(), gold0 = Gold(), points0 = UserInfoDatabase::Instance().GetCardPoint();
    // Calling Buy directly is not held back like the second press of the button in the double-tap
    // test. Each call completes before the next starts, so neither is refused as pending and both
    // grant in full.
    king->Buy();
    king->Buy();
    EXPECT_EQ(Gems() - gems0, 2 * king->m_GemCount);
    EXPECT_EQ(Gold() - gold0, 2 * king->m_GoldCount);
    EXPECT_EQ(UserInfoDatabase::Instance().GetCardPoint() - points0, 2 * king->m_CardPointCount);
    // Gem packs and the beginner pack send this message once per purchase; the king pack grants
    // without sending it.
    EXPECT_EQ(Count("IN_APP_PURCHASE"), 0);
    // Every grant counts as a purchase.
    EXPECT_EQ(engine::Settings::GetInt("PURCHASE_COUNT", 0), 2);
}

TEST_F(StoreTest, AWeaponPackGivesItsWeaponsAndItsFlag) {
    OpenShop();
    ShopWeaponPack* pack = nullptr;
    // The weapon packs share one class and differ by id, so the one wanted is picked by its id
    // among all of them.
    for (auto* p : Scene().FindObjectsOfType<ShopWeaponPack>(true))
        if (p->m_WeaponPackId == 2) pack = p;
    ASSERT_NE(pack, nullptr);
    auto* weapons = InventoryDatabase::Instance().WeaponTable();
    const size_t rows0 = weapons->Rows().size();
    pack->Buy();
    // New weapons are appended, so the rows from rows0 onwards are the ones this pack gave. The
    // size is asserted first, because the loop would otherwise check too few rows or foreign ones.
    ASSERT_EQ(weapons->Rows().size(), rows0 + static_cast<size_t>(pack->m_Count));
    for (size_t i = rows0; i < weapons->Rows().size(); ++i)
        EXPECT_GE(static_cast<E_WeaponInventory*>(weapons->Rows()[i])->f_uniqueness(), pack->m_MaxUniqueness);
    // The pack's id ends the key, which gives every weapon pack its own flag.
    EXPECT_EQ(engine::Settings::GetInt("IAP_WEAPON_PACK_COUNT_2", 0), 1);
    EXPECT_EQ(AnalyticsCount("EventIAPBuyWeaponPack2"), 1);
}

TEST_F(StoreTest, ARestoreSetsTheFlagsHidesThoseOffersAndGrantsNothing) {
    OpenShop();
    // The account owns two once-only packs. Only their flags may be set and only their offers may
    // go, so the remove-ads pack serves as the counterexample.
    store->owned = {"beginner_pack", "weapon_pack_3"};
    const int gems0 = Gems(), gold0 = Gold();
    IAPManager::Instance().RestorePurchases();
    EXPECT_EQ(store->restores, 1);
    EXPECT_EQ(Count("INDICATOR_VIEW_HIDE"), 1);
    EXPECT_EQ(engine::Settings::GetInt("IAP_BEGINNER_PACK_COUNT", 0), 1);
    EXPECT_EQ(engine::Settings::GetInt("IAP_WEAPON_PACK_COUNT_3", 0), 1);
    EXPECT_EQ(engine::Settings::GetInt("IAP_REMOVE_ADS_PACK_COUNT", 0), 0);
    EXPECT_EQ(Gems(), gems0);
    EXPECT_EQ(Gold(), gold0);
    // No frame is run after the restore, so the offers have to hide at once and not at the next
    // lobby load.
    EXPECT_FALSE(Pack<ShopBeginnerPack>()->m_EventRoot->ActiveSelf());
    EXPECT_TRUE(Pack<ShopRemoveAdsPack>()->m_EventRoot->ActiveSelf());
    EXPECT_TRUE(Pack<ShopKingPack>()->m_EventRoot->ActiveSelf());
    // An error still hides the indicator.
    store->restoreError = "store unreachable";
    // The count is a running total: one hide from the good restore and one from the failing one.
    IAPManager::Instance().RestorePurchases();
    EXPECT_EQ(Count("INDICATOR_VIEW_HIDE"), 2);
}

// The store's products as the game ships them.
TEST(StoreProducts, TheShippedListHoldsEveryPackWithItsKind) {
    engine::FakeStore shipped;
    struct Case {
        const char* id;
        bool consumable;
    } cases[] = {{"gem10", true},          {"gem40", true},           {"gem130", true},         {"gem470", true},
                 {"gem1100", true},        {"king_pack", true},       {"noble_pack", true},     {"beginner_pack", false},
                 {"remove_ads_pack", false}, {"weapon_pack_1", false}, {"weapon_pack_2", false}, {"weapon_pack_3", false}};
    // Equal size together with finding each of the 12 different ids below means the list is
    // exactly this one, with nothing extra. Consumable are the packs that can be bought again:
    // gems, king and noble.
    EXPECT_EQ(shipped.Products().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const engine::StoreProduct* p = shipped.FindProduct(c.id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->consumable, c.consumable);
        EXPECT_FALSE(p->price.empty());
        EXPECT_FALSE(p->titleKey.empty());
    }
}

}  // namespace
