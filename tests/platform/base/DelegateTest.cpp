/*
 * Checks how a Delegate's list of callbacks follows the life of its owners, of the Subscription
 * handles taken from it and of the list itself. Most callbacks append to the shared calls vector,
 * so the order and number of calls can be read back, and clearing it between invocations isolates
 * the latest one. Owners are components on scene objects, whose deletion may wait for the end of
 * the frame; their entries must fall silent from the destroy call on, not from the deletion.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Delegate.h"
#include "platform/object/SceneObject.h"
#include "support/TestRuntime.h"

using namespace Platform;

namespace {

class Listener : public Component {
    PLATFORM_TYPE_NAME("Test.DelegateListener")
};

class DelegateTest : public TestSupport::RuntimeTest {
protected:
    Listener* MakeListener(const std::string& name) { return SceneObject::Create(name)->AddComponent<Listener>(); }
    std::vector<std::string> calls;
    // The callback holds its own copy of the text, so it may run long after this call returns, but
    // it also holds the fixture's pointer and must not outlive the test.
    auto Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

TEST_F(DelegateTest, AnEntryGoesWithItsOwner) {
    struct Case {
        const char* name;
        std::function<void(Listener*)> end;
    };
    const Case cases[] = {
        {"object destroyed", [](Listener* l) { Destroy(&l->Object()); }},
        {"object destroyed at once", [](Listener* l) { DestroyImmediate(&l->Object()); }},
        {"component destroyed", [](Listener* l) { Destroy(l); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        Delegate<> d;
        Listener* gone = MakeListener("Gone");
        Listener* kept = MakeListener("Kept");
        d.Add(gone, Note("gone"));
        d.Add(kept, Note("kept"));
        // With no owner, nothing but a removal can take this entry away, so it is expected in
        // every round.
        d.Add(Note("free"));
        d.Invoke();
        EXPECT_EQ(calls, (std::vector<std::string>{"gone", "kept", "free"}));
        // After the immediate case the pointer dangles, so nothing below may use gone again.
        c.end(gone);
        EXPECT_EQ(d.Count(), 2u) << "counted without the dead owner's entry, before the frame ends";
        calls.clear();
        d.Invoke();
        EXPECT_EQ(calls, (std::vector<std::string>{"kept", "free"}));
        Step(); // a deferred destruction completes
        calls.clear();
        d.Invoke();
        EXPECT_EQ(calls, (std::vector<std::string>{"kept", "free"}));
        EXPECT_EQ(d.Add(nullptr, Note("no owner")), 0) << "a null owner adds nothing";
        EXPECT_EQ(d.Count(), 2u);
    }
}

TEST_F(DelegateTest, AnOwnerDestroyedByAnEarlierListenerIsNotCalled) {
    Delegate<> d;
    Listener* victim = MakeListener("Victim");
    // The victim dies while the invocation is already under way, so its owner has to be looked at
    // right before its own call; a check made once at the start would still call it.
    d.Add([&] { Destroy(&victim->Object()); });
    d.Add(victim, Note("victim"));
    d.Invoke();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(d.Count(), 1u);
}

TEST_F(DelegateTest, AddOnceAttachesAnOwnerExactlyOnce) {
    Delegate<int> d;
    Listener* a = MakeListener("A");
    Listener* b = MakeListener("B");
    std::vector<std::string> heard;
    d.Add(a, [&](int v) { heard.push_back("a-old " + std::to_string(v)); });
    d.AddOnce(b, [&](int v) { heard.push_back("b " + std::to_string(v)); });
    // The first round drops a's plain entry and appends a new one behind b, which is why b is
    // heard before a below. The other two rounds leave a with one entry, so the count stays at 2.
    for (int i = 0; i < 3; ++i) d.AddOnce(a, [&](int v) { heard.push_back("a " + std::to_string(v)); });
    EXPECT_EQ(d.Count(), 2u);
    d.Invoke(7);
    EXPECT_EQ(heard, (std::vector<std::string>{"b 7", "a 7"}));
    EXPECT_EQ(d.RemoveOwnedBy(a), 1u);
    EXPECT_EQ(d.RemoveOwnedBy(a), 0u);
    EXPECT_EQ(d.Count(), 1u);
}

TEST_F(DelegateTest, ASubscriptionRemovesItsEntryWhenItGoes) {
    Delegate<> d;
    {
        Subscription s = d.Subscribe(Note("scoped"));
        EXPECT_TRUE(s.IsActive());
        d.Invoke();
    }
    d.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"scoped"});
    EXPECT_FALSE(d.HasListeners());

    // Moved into a member, reset, reassigned: one entry at a time.
    Subscription held = d.Subscribe(Note("first"));
    Subscription moved = std::move(held);
    // The moved-from handle must let go of the entry, or its own end would remove what moved now
    // holds.
    EXPECT_FALSE(held.IsActive());
    EXPECT_EQ(d.Count(), 1u);
    moved = d.Subscribe(Note("second"));
    EXPECT_EQ(d.Count(), 1u) << "assigning drops the earlier entry";
    calls.clear();
    d.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    moved.Reset();
    EXPECT_FALSE(d.HasListeners());

    // An owner-bound subscription of a destroyed owner holds nothing. (Destroyed, not yet deleted:
    // after DestroyImmediate the pointer would dangle.)
    Listener* dead = MakeListener("Dead");
    Destroy(&dead->Object());
    EXPECT_FALSE(d.Subscribe(dead, Note("dead")).IsActive());
}

TEST_F(DelegateTest, ASubscriptionOutlivingItsListIsHarmless) {
    auto d = std::make_unique<Delegate<>>();
    Subscription s = d->Subscribe(Note("x"));
    // The copy is taken while the entry still exists. The subscription belongs to the original
    // list, so resetting it later does not take the entry out of the copy.
    Delegate<> copy = *d;
    d.reset();
    EXPECT_FALSE(s.IsActive());
    s.Reset();
    copy.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"x"}) << "a copy keeps the entries, not the subscriptions";
}

TEST_F(DelegateTest, InvokeCallsTheEntriesListedWhenItStarts) {
    Delegate<> d;
    DelegateId later = 0;
    // The listener reads later by reference when it runs, after the id has been assigned below.
    // Its removal takes effect in the same round, before the removed entry's turn, while its
    // addition waits for the next one.
    d.Add([&] {
        calls.push_back("first");
        d.Remove(later);
        d.Add(Note("added"));
    });
    later = d.Add(Note("removed"));
    d.Add(Note("last"));
    d.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
    calls.clear();
    // The first listener adds another entry in this round as well, and it waits again, so added is
    // heard once and not twice.
    d.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last", "added"}));
}

TEST_F(DelegateTest, AListDestroyedByItsListenerStopsCalling) {
    auto d = std::make_unique<Delegate<>>();
    d->Add([&] {
        calls.push_back("destroys");
        // This destroys the list inside its own Invoke, which must notice it after the callback
        // returns and not go on to the next entry.
        d.reset();
    });
    d->Add(Note("after"));
    d->Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"destroys"});
}

TEST_F(DelegateTest, OneShotAnswersAreClearedBeforeTheyAreCalled) {
    Delegate<> d;
    Listener* gone = MakeListener("Gone");
    d.Add(gone, Note("gone"));
    std::function<void()> again = [&] {
        calls.push_back(d.HasListeners() ? "listed" : "cleared");
        // Adding itself from inside the call works because the list is emptied beforehand; if it
        // were emptied afterwards, this new entry would be lost and the count below would be 0.
        d.Add(again);
    };
    d.Add(again);
    Destroy(&gone->Object());
    d.InvokeOnce();
    EXPECT_EQ(calls, std::vector<std::string>{"cleared"});
    EXPECT_EQ(d.Count(), 1u) << "re-added for the next answer";
}

} // namespace
