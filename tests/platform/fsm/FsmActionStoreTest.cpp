#include <gtest/gtest.h>

#include <algorithm>

#include "FsmTestSupport.h"
#include "platform/fsm/StockActions.h"

using namespace Platform;
using FsmTest::Trace;

namespace {

class FsmActionStoreTest : public FsmTest::FsmRuntimeTest {};

size_t SizeOf(const FsmStateAction& action) { return TypeRegistry::Instance().Find(action.TypeName())->size; }

const std::byte* At(const void* p) { return static_cast<const std::byte*>(p); }

// A loaded state's list of actions and the actions themselves lie one after another in one block,
// so a frame's walk over them reads neighbouring memory; each state has a block of its own.
TEST_F(FsmActionStoreTest, ALoadedStatesActionsLieSideBySideAfterTheirList) {
    auto* c = Make(R"({"variables": [{"name": "T", "type": "float"}],
        "states": [{"name": "A", "actions": [{"type": "Test.Probe", "fields": {"label": "a"}},
                                             {"type": "Platform.Actions.FloatAdd", "fields": {"floatVariable": {"var": "T"}, "add": 1.0, "everyFrame": true}},
                                             {"type": "Test.FlagWait"}]},
                   {"name": "B", "actions": [{"type": "Platform.Actions.SetBool"}]}]})");
    for (const auto& state : M(c).States()) {
        SCOPED_TRACE(state->Name());
        const auto& actions = state->Actions();
        ASSERT_FALSE(actions.empty());
        const std::byte* list = At(actions.data());
        EXPECT_EQ(At(actions.front().get()), list + FsmActionStore::ListSize(actions.size(), sizeof(actions[0])) + FsmActionStore::SlotSize(0))
            << "the first action follows its list";
        for (size_t i = 0; i + 1 < actions.size(); ++i)
            EXPECT_EQ(At(actions[i + 1].get()), At(actions[i].get()) + FsmActionStore::SlotSize(SizeOf(*actions[i]))) << "action " << i + 1;
    }
    // Placed actions still run and still answer to their fields.
    auto* t = dynamic_cast<FsmVarFloat*>(M(c).Variables().Find("T"));
    ASSERT_NE(t, nullptr);
    const float before = t->Value;
    Trace().clear();
    Step(2);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"update:a", "update:a"}));
    EXPECT_FLOAT_EQ(t->Value - before, 2.0f);
}

// What does not fit in a store comes from the heap, a list that outgrows its room too, and either
// kind of action runs and is deleted with its state.
TEST_F(FsmActionStoreTest, WhatDoesNotFitInTheBlockComesFromTheHeap) {
    {
        FsmActionStore store;
        store.Reserve(FsmActionStore::SlotSize(sizeof(Actions::SetBool)));
        std::unique_ptr<FsmStateAction> placed, spilled, outside;
        {
            FsmActionStore::Placing placing(store);
            placed = std::make_unique<Actions::SetBool>();
            spilled = std::make_unique<Actions::SetBool>();
            {
                FsmActionStore other;
                FsmActionStore::Placing inner(other); // holds nothing: everything goes to the heap
                outside = std::make_unique<Actions::SetBool>();
            }
        }
        EXPECT_TRUE(store.Holds(placed.get()));
        EXPECT_FALSE(store.Holds(spilled.get()));
        EXPECT_FALSE(store.Holds(outside.get()));
        EXPECT_EQ(store.Used(), store.Capacity());
        auto after = std::make_unique<Actions::SetBool>(); // the scopes are closed
        EXPECT_FALSE(store.Holds(after.get()));
        placed.reset(); // deleted before the store, its room goes back with the block
    }

    // A running state given more actions than it has room for: its list moves and the frame
    // follows it.
    auto* c = Make(R"({"states": [{"name": "A", "actions": [{"type": "Test.Probe", "fields": {"label": "first"}}]}]})");
    FsmState* a = M(c).ActiveState();
    ASSERT_NE(a, nullptr);
    const TypeInfo* probe = TypeRegistry::Instance().Find("Test.Probe");
    for (int i = 0; i < 20; ++i) ASSERT_NE(a->MakeAction(*probe), nullptr);
    EXPECT_EQ(a->Actions().size(), 21u);
    EXPECT_EQ(a->MakeAction(*TypeRegistry::Instance().Find("Platform.StateMachineComponent")), nullptr) << "not an action";
    Trace().clear();
    Step(2);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"update:first", "update:first"})) << "actions added while running are entered next time";
    M(c).Restart();
    Trace().clear();
    Step();
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "update:"), 20) << "after a new entry every action runs";
}

} // namespace
