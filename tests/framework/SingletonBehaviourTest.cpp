/*
 * Pins down how a scene component becomes the one instance of its type: who takes the slot, what
 * happens to a second one, how a lookup behaves while nothing is active and how destruction
 * empties the slot. The helper components count their Initialize and Shutdown calls, either in the
 * object or in statics that outlive it. Statics carry over from test to test, so a test that
 * checks one sets it to zero first. Step advances the runtime, and the effects of a deferred
 * destruction are checked after it.
 */
#include <gtest/gtest.h>

#include "framework/SingletonBehaviour.h"
#include "platform/object/SceneObject.h"
#include "support/TestRuntime.h"

using namespace QRN::Common;

namespace {

// The counters can live in the object because the test reads them while the object is still alive.
class CountingSingleton : public SingletonBehaviour<CountingSingleton> {
    PLATFORM_TYPE_NAME("QRN.Tests.CountingSingleton")
public:
    void Initialize() override { ++initializeCount; }
    void Shutdown() override { ++shutdownCount; }
    int initializeCount = 0;
    int shutdownCount = 0;
};

class BaseLoader : public SingletonBehaviour<BaseLoader> {
    PLATFORM_TYPE_NAME("QRN.Tests.BaseLoader")
};

// Inherits the singleton base through BaseLoader, so its type argument stays BaseLoader and it has
// no slot of its own.
class DerivedLoader : public BaseLoader {
    PLATFORM_TYPE_NAME("QRN.Tests.DerivedLoader")
};

class ShutdownRecorder : public SingletonBehaviour<ShutdownRecorder> {
    PLATFORM_TYPE_NAME("QRN.Tests.ShutdownRecorder")
public:
    void Initialize() override { ++s_initializes; }
    void Shutdown() override { ++s_shutdowns; }
    // Static because the test reads the counts after the object that raised them has been
    // destroyed.
    static inline int s_initializes = 0;
    static inline int s_shutdowns = 0;
};

class SingletonBehaviourTest : public TestSupport::RuntimeTest {};

} // namespace

TEST_F(SingletonBehaviourTest, FirstCreatedBecomesInstanceAndInitializesOnce) {
    auto* a = Platform::SceneObject::Create("A")->AddComponent<CountingSingleton>();
    EXPECT_TRUE(CountingSingleton::IsInitialized());
    EXPECT_EQ(CountingSingleton::Instance(), a);
    EXPECT_EQ(a->initializeCount, 1);
}

TEST_F(SingletonBehaviourTest, DuplicateDestroysItselfWithoutInitializeButWithShutdown) {
    ShutdownRecorder::s_initializes = 0;
    ShutdownRecorder::s_shutdowns = 0;
    auto* first = Platform::SceneObject::Create("A")->AddComponent<ShutdownRecorder>();
    auto* secondObject = Platform::SceneObject::Create("B");
    // Held by Ref, since the component is destroyed during the step below and the reference can
    // then be tested for it.
    Platform::Ref<ShutdownRecorder> second = secondObject->AddComponent<ShutdownRecorder>();
    EXPECT_EQ(ShutdownRecorder::s_initializes, 1);
    EXPECT_EQ(ShutdownRecorder::Instance(), first);
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(secondObject->GetComponent<ShutdownRecorder>(), nullptr);
    // One shutdown, that of the duplicate; the first component is still in the slot.
    EXPECT_EQ(ShutdownRecorder::s_shutdowns, 1);
    EXPECT_EQ(ShutdownRecorder::Instance(), first);
}

TEST_F(SingletonBehaviourTest, IsInitializedFalseUntilLookedUpEvenWhenOneExists) {
    // An inactive object holds a component whose creation hook has not run yet.
    auto* holder = Platform::SceneObject::Create("Holder");
    // Deactivated before the component is added: on an active object the creation hook runs within
    // AddComponent and fills the slot at once.
    holder->SetActive(false);
    holder->AddComponent<BaseLoader>();
    EXPECT_FALSE(BaseLoader::IsInitialized());
    holder->SetActive(true);
    EXPECT_TRUE(BaseLoader::IsInitialized());
}

TEST_F(SingletonBehaviourTest, LookUpStoresFoundComponentThatLaterInitializesNormally) {
    ShutdownRecorder::s_initializes = 0;
    auto* parent = Platform::SceneObject::Create("Parent");
    auto* child = Platform::SceneObject::Create("Child", parent);
    child->SetActive(false);
    auto* c = child->AddComponent<ShutdownRecorder>();
    EXPECT_FALSE(ShutdownRecorder::IsInitialized());
    // Inactive: not found by the search.
    EXPECT_EQ(ShutdownRecorder::Instance(), nullptr);
    EXPECT_TRUE(_log.Contains("Unable to find SingletonBehaviour of type QRN.Tests.ShutdownRecorder"));
    // Activation runs the delayed creation hook; the lookup that follows must not initialize the
    // component a second time, so the count stays 1.
    child->SetActive(true);
    EXPECT_EQ(ShutdownRecorder::Instance(), c);
    EXPECT_EQ(ShutdownRecorder::s_initializes, 1);
}

TEST_F(SingletonBehaviourTest, DerivedTypeFillsTheBaseSlot) {
    auto* d = Platform::SceneObject::Create("Loader")->AddComponent<DerivedLoader>();
    EXPECT_EQ(BaseLoader::Instance(), d);
}

TEST_F(SingletonBehaviourTest, DestroyedInstanceEmptiesTheSlotAndShutsDown) {
    ShutdownRecorder::s_shutdowns = 0;
    auto* obj = Platform::SceneObject::Create("A");
    obj->AddComponent<ShutdownRecorder>();
    Platform::Destroy(obj);
    // The slot is already empty before the step, although Shutdown is counted only after it.
    EXPECT_FALSE(ShutdownRecorder::IsInitialized());
    Step();
    EXPECT_EQ(ShutdownRecorder::s_shutdowns, 1);
    // Cleared so that the single error counted below comes from the failed lookup alone.
    _log.Clear();
    EXPECT_EQ(ShutdownRecorder::Instance(), nullptr);
    EXPECT_EQ(_log.Errors().size(), 1u);
    // A new one can take the slot.
    auto* again = Platform::SceneObject::Create("B")->AddComponent<ShutdownRecorder>();
    EXPECT_EQ(ShutdownRecorder::Instance(), again);
}
