/*
 * Checks how scene loads and unloads are queued, applied and ordered against the life-cycle hooks
 * of the objects involved. LoadSceneNow takes effect within the call, while the async requests
 * return an operation that a later Step completes. Recorder components append names such as
 * "boot.OnDestroy" to the shared Events list, so a test clears the list just before the frame it
 * cares about and then compares positions in it.
 */
#include <gtest/gtest.h>

#include "platform/object/CoreFixture.h"
#include "platform/world/Scene.h"

using namespace Platform;
using CoreTest::Events;
using CoreTest::Recorder;

namespace {

class SceneTest : public CoreTest::CoreRuntimeTest {
protected:
    // Names come in the manager's own order, so comparing the result checks the order of the
    // scenes as well as which ones are loaded.
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < Rt().Scenes().SceneCount(); ++i) names.push_back(Rt().Scenes().SceneAt(i)->Name());
        return names;
    }
};

TEST_F(SceneTest, SingleLoadReplacesScenesAndKeepsSurvivors) {
    Scene* boot = Rt().Scenes().LoadSceneNow("Boot");
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot->BuildIndex(), 0);
    SceneObject* keeper = SceneObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    // The Ref turns false once its object is destroyed, so it can be tested after the load, when a
    // plain pointer would dangle.
    Ref<SceneObject> bootObject(Rt().Find("BootObject"));
    ASSERT_TRUE(bootObject);

    auto op = Rt().Scenes().LoadSceneAsync("Titlescreen", LoadSceneMode::Single);
    EXPECT_FALSE(op->IsDone());
    // Drops what loading Boot recorded, so the positions below belong to the frame that swaps the
    // scenes.
    Events().clear();
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Titlescreen"});
    EXPECT_EQ(Rt().Scenes().ActiveScene()->Name(), "Titlescreen");
    EXPECT_FALSE(bootObject);
    EXPECT_NE(Rt().Find("Keeper"), nullptr);
    // The old scene's objects are gone before the new scene's objects are created.
    auto at = [](const std::string& e) { return std::find(Events().begin(), Events().end(), e) - Events().begin(); };
    // A missing event gets the position Events().size(). Checking first that the destroy event is
    // present keeps the comparisons below from resting on that end position.
    ASSERT_LT(at("boot.OnDestroy"), static_cast<long>(Events().size()));
    EXPECT_LT(at("boot.OnDisable"), at("boot.OnDestroy"));
    EXPECT_LT(at("boot.OnDestroy"), at("title.Awake"));
    // Every object of the new scene existed before the first creation hook.
    auto* title = Rt().Find("Title")->GetComponent<Recorder>();
    EXPECT_EQ(title->peer.Get(), Rt().Find("Later")->GetComponent<Recorder>());
    EXPECT_FALSE(title->peerAwokeFirst);
}

TEST_F(SceneTest, LoadsRequestedInOneFrameApplyInOrder) {
    Rt().Scenes().LoadSceneNow("Boot");
    auto single = Rt().Scenes().LoadSceneAsync("Titlescreen", LoadSceneMode::Single);
    // The order of the two requests matters: a Single load replaces the scenes already there, so
    // UI has to come second to be still loaded after the frame.
    auto additive = Rt().Scenes().LoadSceneAsync("UI", LoadSceneMode::Additive);
    Step();
    EXPECT_TRUE(single->IsDone());
    EXPECT_TRUE(additive->IsDone());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Titlescreen", "UI"}));
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(Rt().Scenes().ActiveScene()->Name(), "Titlescreen");
    // Inactive objects of a loaded scene have not woken.
    SceneObject* hidden = Rt().Scenes().SceneByName("UI")->RootObjects()[0]->FindChild("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->GetComponent<Recorder>()->HasAwoken());
}

TEST_F(SceneTest, UnloadRemovesOnlyThatScene) {
    Rt().Scenes().LoadSceneNow("Titlescreen");
    Rt().Scenes().LoadSceneNow("UI", LoadSceneMode::Additive);
    auto op = Rt().Scenes().UnloadSceneAsync("Titlescreen");
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->HasError());
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"UI"});
    EXPECT_EQ(Rt().Find("Title"), nullptr);

    // The scene is already gone, so the same request now ends in an error instead of passing as a
    // harmless repeat.
    auto missing = Rt().Scenes().UnloadSceneAsync("Titlescreen");
    Step();
    EXPECT_TRUE(missing->HasError());
}

TEST_F(SceneTest, UnknownSceneFailsWithAnError) {
    auto op = Rt().Scenes().LoadSceneAsync("Nowhere");
    Step();
    // A failed load still counts as done, so code waiting on IsDone does not hang; HasError tells
    // the two outcomes apart.
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->HasError());
    EXPECT_TRUE(_log.Contains("Nowhere"));
    EXPECT_EQ(Rt().Scenes().SceneCount(), 0);
}

TEST_F(SceneTest, NewRootsGoToTheActiveScene) {
    Rt().Scenes().LoadSceneNow("Titlescreen");
    Scene* ui = Rt().Scenes().LoadSceneNow("UI", LoadSceneMode::Additive);
    // The additive load left Titlescreen active, so without this call the new root would belong to
    // Titlescreen.
    ASSERT_TRUE(Rt().Scenes().SetActiveScene(ui));
    SceneObject* o = SceneObject::Create("Fresh");
    EXPECT_EQ(o->OwnerScene(), ui);
}

TEST_F(SceneTest, UnloadThenLoadInOneFrameRemovesTheOldObjectsFirst) {
    Rt().Scenes().LoadSceneNow("Titlescreen");
    Events().clear();
    auto unload = Rt().Scenes().UnloadSceneAsync("Titlescreen");
    auto load = Rt().Scenes().LoadSceneAsync("Boot", LoadSceneMode::Additive);
    Step();
    EXPECT_FALSE(unload->HasError());
    EXPECT_FALSE(load->HasError());
    auto at = [](const std::string& e) { return std::find(Events().begin(), Events().end(), e) - Events().begin(); };
    // Were boot.Awake missing, its position would be the list's size and the two comparisons below
    // would pass without proving an order; this check rules that out.
    ASSERT_LT(at("boot.Awake"), static_cast<long>(Events().size()));
    EXPECT_LT(at("title.OnDestroy"), at("boot.Awake"));
    EXPECT_LT(at("later.OnDestroy"), at("boot.Awake"));
    // The active scene was unloaded; the new one takes its place.
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Boot"});
    ASSERT_NE(Rt().Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(Rt().Scenes().ActiveScene()->Name(), "Boot");
    EXPECT_EQ(Rt().Scenes().ActiveScene()->BuildIndex(), 0);
}

TEST_F(SceneTest, LoadAskedForDuringALoadAppliesNextFrameAndKeptObjectsSurvive) {
    // Loading this scene makes its SceneRequester ask for a further load while the first is still
    // being applied. The first Step must therefore finish one request and leave the other waiting.
    auto first = Rt().Scenes().LoadSceneAsync("Requester");
    Step();
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Requester"});
    EXPECT_EQ(Rt().Scenes().ActiveScene()->BuildIndex(), 3);
    SceneObject* requester = Rt().Find("Requester");
    ASSERT_NE(requester, nullptr);
    EXPECT_TRUE(requester->DontDestroyOnLoad());
    auto second = requester->GetComponent<CoreTest::SceneRequester>()->request;
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->IsDone()); // asked for inside this frame's loads: waits for the next frame
    // From here the list covers the second load alone, so the zero counts below mean the kept
    // object was neither destroyed nor woken again.
    Events().clear();
    Step();
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Titlescreen"});
    EXPECT_EQ(Rt().Find("Requester"), requester); // kept across the single load, hooks not run again
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "requester.OnDestroy"), 0);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "requester.Awake"), 0);
    EXPECT_NE(Rt().FindObjectOfType<CoreTest::SceneRequester>(), nullptr);
}

} // namespace
