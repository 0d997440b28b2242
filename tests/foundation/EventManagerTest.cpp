// The bus: delivery order with slot reuse, duplicate registrations, warnings, failures and
// changes during a delivery, destroyed listeners, targeted broadcasts, UnlistenAll.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/EventManager.h"
#include "tests/support/TestSupport.h"

namespace {

// An empty component, needed only as a listener's identity and for its owner's name.
class Listener : public engine::ComponentT<Listener> {};

class EventManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The bus is one shared instance. It is reset before each test against old registrations,
        // and again at teardown, because the recording callbacks capture this fixture and must not
        // stay registered after it is gone.
        EventManager::ResetForTests();
    }
    void TearDown() override {
        EventManager::ResetForTests();
        EngineTest::TearDown();
    }

    Listener* Make(const std::string& name) { return Scene().CreateObject(name).AddComponent<Listener>(); }

    // Registers `who` under `key`; its callback records "<name>" (or "<name>:<tag>").
    void ListenRecording(const std::string& key, Listener* who, std::string tag = "") {
        // The name is taken from the target handed over at delivery, not from `who`, so each
        // record also proves that the bus passed the right listener. "?" would mean a target that
        // is gone or is no Listener. The tag is captured by value, as the parameter ends with this
        // call.
        EventManager::Instance().Listen(key, who, [this, tag](const std::string&, const engine::AnyRef& target,
                                                               const BoxedValue&) {
            auto* l = dynamic_cast<Listener*>(target.Get());
            calls.push_back((l ? l->Owner().Name() : std::string("?")) + (tag.empty() ? "" : ":" + tag));
        });
    }

    EventManager& Bus() { return EventManager::Instance(); }
    std::vector<std::string> calls;
};

// Delivery follows slot position, not the time of registration. A, B and C fill slots 0 to 2,
// removing B frees slot 1 and D moves in, so D is called before C although it registered last.
TEST_F(EventManagerTest, RemovedSlotIsReusedByTheNextRegistration) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    Listener* c = Make("C");
    Listener* d = Make("D");
    for (Listener* l : {a, b, c}) ListenRecording("CLEAR_MINOR_STAGE", l);
    Bus().Unlisten("CLEAR_MINOR_STAGE", b);
    ListenRecording("CLEAR_MINOR_STAGE", d);
    Bus().Broadcast("CLEAR_MINOR_STAGE");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "D", "C"}));
}

// Freed slots are handed out like a stack, last freed first. When none is left, a registration
// goes to the end, so slots 0 to 4 finally hold A, F, E, D, B and F is called before E despite
// registering later.
TEST_F(EventManagerTest, LastRemovedSlotIsReusedFirst) {
    std::vector<Listener*> l;
    for (const char* n : {"A", "B", "C", "D", "E", "F"}) l.push_back(Make(n));
    for (int i = 0; i < 4; ++i) ListenRecording("K", l[i]);  // A B C D
    Bus().Unlisten("K", l[1]);                                // frees B's slot
    Bus().Unlisten("K", l[2]);                                // then C's
    ListenRecording("K", l[4]);                               // E takes C's slot
    ListenRecording("K", l[5]);                               // F takes B's slot
    ListenRecording("K", l[1]);                               // B anew, at the end
    Bus().Broadcast("K");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "F", "E", "D", "B"}));
}

// A listener has at most one registration per key. The second Listen is ignored rather than
// replacing the first, so a callback can be swapped only by calling Unlisten before it.
TEST_F(EventManagerTest, SecondListenOnTheSameKeyKeepsTheFirstCallback) {
    Listener* a = Make("A");
    ListenRecording("K", a, "first");
    ListenRecording("K", a, "second");
    Bus().Broadcast("K");
    EXPECT_EQ(calls, (std::vector<std::string>{"A:first"}));
    EXPECT_EQ(Bus().KeysOf(a), (std::vector<std::string>{"K"}));
}

TEST_F(EventManagerTest, CallbackReceivesKeyListenerAndPayload) {
    Listener* a = Make("A");
    std::string gotKey;
    engine::AnyRef gotTarget;
    int gotValue = 0;
    // Capturing locals by reference works here because Broadcast calls the callback before it
    // returns, so the values can be checked on the next lines.
    Bus().Listen("UPDATE_GOLD", a, [&](const std::string& key, const engine::AnyRef& target, const BoxedValue& p) {
        gotKey = key;
        gotTarget = target;
        gotValue = p.AsInt();
    });
    Bus().Broadcast("UPDATE_GOLD", 1200);
    EXPECT_EQ(gotKey, "UPDATE_GOLD");
    EXPECT_EQ(gotTarget.Get(), a);
    EXPECT_EQ(gotValue, 1200);
}

TEST_F(EventManagerTest, KeysAreCaseSensitive) {
    ListenRecording("UPDATE_GEM", Make("A"));
    Bus().Broadcast("update_gem");
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, UnlistenWarnsOnlyForAKeyNeverRegistered) {
    Listener* a = Make("A");
    Bus().Unlisten("NEVER_SEEN", a);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "EventManager doesn't have a key NEVER_SEEN"));

    // Clearing drops the warning just provoked, so the count below covers only the calls that must
    // stay quiet.
    log->Clear();
    ListenRecording("K", a);
    Bus().Unlisten("K", a);
    // The warning depends on whether the key was ever registered, not on whether this listener is
    // on it. Removing twice is therefore harmless and silent.
    Bus().Unlisten("K", a);          // its table is empty but exists
    Bus().Unlisten("K", Make("B"));  // never registered on K
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0u);
    EXPECT_TRUE(Bus().KeysOf(a).empty());
}

TEST_F(EventManagerTest, BroadcastOfAnUnknownKeyIsSilent) {
    Bus().Broadcast("NOBODY", 3);
    EXPECT_TRUE(log->lines.empty());
}

// The exception leaves Broadcast unchanged, and C, whose slot lies behind the throwing B, is not
// called.
TEST_F(EventManagerTest, ThrowingCallbackEndsTheDeliveryAndReachesTheCaller) {
    Listener* a = Make("A");
    ListenRecording("K", a);
    Bus().Listen("K", Make("B"), [](const std::string&, const engine::AnyRef&, const BoxedValue&) {
        throw std::runtime_error("boom");
    });
    ListenRecording("K", Make("C"));
    EXPECT_THROW(Bus().Broadcast("K"), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));

    // The bus is still usable and nothing was lost.
    calls.clear();
    Bus().Unlisten("K", a);
    // B throws again, which shows that its registration survived the first failure. Nothing is
    // recorded this time: A has been removed and C is still behind B.
    EXPECT_THROW(Bus().Broadcast("K"), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, ChangingTheDeliveredKeyEndsTheDeliveryWithAnError) {
    struct Case {
        const char* name;
        bool remove;  // else add
    };
    for (Case c : {Case{"remove itself", true}, Case{"add another", false}}) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty bus; otherwise the listeners of the first round would be called
        // again in the second.
        EventManager::ResetForTests();
        calls.clear();
        Listener* a = Make("A");
        Listener* b = Make("B");
        Listener* extra = Make("X");
        ListenRecording("K", a);
        // The case is captured by value and the rest by reference. Removing goes through the
        // reference the bus passed in, so Unlisten must accept that as well as a plain pointer.
        Bus().Listen("K", b, [&, c](const std::string& key, const engine::AnyRef& self, const BoxedValue&) {
            calls.push_back("B");
            if (c.remove) Bus().Unlisten(key, self);
            else ListenRecording(key, extra);
            calls.push_back("B after");  // the callback itself runs to its end
        });
        ListenRecording("K", Make("C"));
        // The change is not refused on the spot. The callback runs on, then the delivery stops
        // with the error, so C is never reached in either case.
        EXPECT_THROW(Bus().Broadcast("K"), EventDeliveryError);
        EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "B after"}));
    }
}

// Only the key being delivered is closed to changes, so the callback may add to INNER, broadcast
// it and remove from it again. The inner delivery ends before the outer one goes on: the first "B"
// in the record comes from INNER, the second from OUTER.
TEST_F(EventManagerTest, CallbacksMayChangeOtherKeysAndBroadcastThemDepthFirst) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    Bus().Listen("OUTER", a, [&](const std::string&, const engine::AnyRef&, const BoxedValue&) {
        calls.push_back("outer A");
        ListenRecording("INNER", b);
        Bus().Broadcast("INNER");
        Bus().Unlisten("INNER", b);
        calls.push_back("outer A done");
    });
    ListenRecording("OUTER", b);
    Bus().Broadcast("OUTER");
    EXPECT_EQ(calls, (std::vector<std::string>{"outer A", "B", "outer A done", "B"}));
}

TEST_F(EventManagerTest, DestroyedListenerIsSkippedNotCalled) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    ListenRecording("K", a);
    ListenRecording("K", b);
    // Nobody calls Unlisten for A, so its registration is still there when the key is broadcast
    // and the delivery has to pass over it.
    engine->Destroy(&a->Owner());
    Step();
    Bus().Broadcast("K");
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
}

TEST_F(EventManagerTest, TargetedBroadcastCallsOnlyThatListener) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    Listener* stranger = Make("S");
    ListenRecording("STAGE_SELECT", a);
    ListenRecording("STAGE_SELECT", b);
    // The third argument limits the delivery to one registered listener; the others on the key are
    // left out.
    Bus().Broadcast("STAGE_SELECT", 2, b);
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));

    calls.clear();
    Bus().Broadcast("STAGE_SELECT", 2, stranger);
    // An explicit null target calls nobody. It is not the same as leaving the argument out, which
    // calls every live listener.
    Bus().Broadcast("STAGE_SELECT", 2, nullptr);
    // Made while B is alive, so that it goes stale with the destruction. B's own registration goes
    // stale too, and two references that both read as none must still not lead to a call.
    const engine::AnyRef stale(b);
    engine->Destroy(&b->Owner());
    Step();
    Bus().Broadcast("STAGE_SELECT", 2, stale);  // a destroyed listener equals none
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, UnlistenAllRemovesEveryKeyOfOneListener) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    for (const char* key : {"K1", "K2", "K3"}) ListenRecording(key, a);
    // B shares K2 with A, so the single "B" in the result shows that only A's registration was
    // taken from that key.
    ListenRecording("K2", b);
    Bus().UnlistenAll(a);
    for (const char* key : {"K1", "K2", "K3"}) Bus().Broadcast(key);
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
    EXPECT_TRUE(Bus().KeysOf(a).empty());
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0u);
}

TEST_F(EventManagerTest, UnlistenAllOfNoneClearsDestroyedListeners) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    ListenRecording("K", a);
    ListenRecording("K", b);
    engine->Destroy(&a->Owner());
    Step();
    // A destroyed listener reads as none, so passing null picks out the registrations left behind
    // by destroyed objects: A's goes, B's stays, and the count falls from 2 to 1.
    Bus().UnlistenAll(nullptr);
    EXPECT_EQ(Bus().ListenerCount("K"), 1u);
    // The freed slot is the first one reused.
    Listener* c = Make("C");
    // A's registration was in slot 0, so C is called before B.
    ListenRecording("K", c);
    Bus().Broadcast("K");
    EXPECT_EQ(calls, (std::vector<std::string>{"C", "B"}));
}

TEST_F(EventManagerTest, RejectsListenWithoutListenerOrCallback) {
    Bus().Listen("K", nullptr, [](const std::string&, const engine::AnyRef&, const BoxedValue&) {});
    Bus().Listen("K", Make("A"), nullptr);
    EXPECT_EQ(Bus().ListenerCount("K"), 0u);
    // Each rejected call logs one error and registers nothing, so the two calls give exactly two.
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 2u);
}

}  // namespace
