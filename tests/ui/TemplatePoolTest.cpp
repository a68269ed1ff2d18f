/*
 * Tests a fixed-size pool of template copies and a component that colours tagged sprites. The pool
 * makes its copies when it is activated, hands them out from the front of a queue and puts
 * returned ones at the back. Copies stay children of the pool throughout and are switched on or
 * off as they go out and come back. The order of spawns and returns therefore decides which copy
 * comes next, and the tests follow single copies by pointer.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/object/Reflection.h"
#include "platform/render/Renderer.h"
#include "platform/widgets/WidgetTestSupport.h"
#include "ui/GameViewHighlight.h"
#include "ui/TemplatePool.h"
#include "ui/UiTypes.h"

using namespace Platform;
using namespace QRN::Common;

namespace {

class PoolTest : public WidgetTests::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        QRN::KX::RegisterUiTypes();
        RegisterRenderTypesForTest();
    }
    static void RegisterRenderTypesForTest() { RegisterType<SpriteRenderer>(); }
    // Template and Size are set while the object is inactive, because activation is what builds
    // the copies. The pool sits away from the origin so that local and world positions differ.
    TemplatePool* MakePool(int size) {
        SceneObject* o = SceneObject::Create("Pool");
        o->SetActive(false);
        o->GetTransform().SetPosition({5, 5, 0});
        auto* pool = o->AddComponent<TemplatePool>();
        pool->Template = std::make_shared<TemplateAsset>();
        pool->Template->tree = Json::parse(R"({"name": "Marker", "scale": [2, 2, 2],
            "components": [{"type": "QRN.Common.GameViewHighlight"}]})");
        pool->Size = size;
        o->SetActive(true);
        return pool;
    }
};

TEST_F(PoolTest, CopiesAreHandedOutOnceAndReusedFirstInFirstOut) {
    TemplatePool* pool = MakePool(3);
    ASSERT_EQ(pool->Object().ChildCount(), 3u);
    for (SceneObject* c : pool->Object().Children()) {
        EXPECT_FALSE(c->ActiveSelf());
        EXPECT_EQ(c->GetTransform().LocalPosition(), glm::vec3(0.0f));
        EXPECT_EQ(c->GetTransform().LocalScale(), glm::vec3(2.0f)) << "the template's own scale";
    }
    std::set<SceneObject*> out;
    // A set drops duplicates, so a size of 3 proves that three different copies came out.
    for (int i = 0; i < 3; ++i) out.insert(pool->Spawn({1, 2, 3}, glm::quat(1, 0, 0, 0)));
    EXPECT_EQ(out.size(), 3u);
    EXPECT_EQ(out.count(nullptr), 0u);
    EXPECT_EQ(pool->Spawn(), nullptr) << "the pool never grows";
    EXPECT_EQ(pool->Spawn<GameViewHighlight>(), nullptr);
    // Count is the number of copies handed out, not the pool's size; it falls to 0 after
    // ReturnAll.
    EXPECT_EQ(pool->Count(), 3);
    // The set is ordered by address, so this may be any of the three; all were spawned at the same
    // place.
    SceneObject* back = *out.begin();
    EXPECT_TRUE(back->ActiveSelf());
    EXPECT_EQ(back->GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(back->Parent(), &pool->Object()) << "a copy handed out stays under the pool";
    pool->Return(back);
    EXPECT_FALSE(back->ActiveSelf());
    // The returned copy is the only free one, so the typed spawn must give back the component on
    // that same object.
    EXPECT_EQ(pool->Spawn<GameViewHighlight>(), back->GetComponent<GameViewHighlight>());
}

TEST_F(PoolTest, ReturnAllTakesBackInHandOutOrderAndBadReturnsAreRefused) {
    TemplatePool* pool = MakePool(3);
    SceneObject* a = pool->Spawn();
    SceneObject* b = pool->Spawn();
    pool->ReturnAll();
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    // The third copy was never out and is still at the front. The queue after ReturnAll is third,
    // a, b.
    SceneObject* neverOut = pool->Spawn();
    EXPECT_EQ(pool->Spawn(), a) << "returned in the order handed out";
    EXPECT_EQ(pool->Spawn(), b);
    EXPECT_NE(neverOut, a);

    pool->Return(a);
    // The second return is refused with a log message. Had it been queued, the same copy could go
    // to two users at once.
    pool->Return(a);
    EXPECT_TRUE(_log.Contains("already free"));
    SceneObject* stranger = SceneObject::Create("Stranger");
    pool->Return(stranger);
    EXPECT_TRUE(_log.Contains("not a copy of this pool"));
    EXPECT_EQ(stranger->Parent(), nullptr);
    EXPECT_EQ(pool->AvailableCount(), 1);
    EXPECT_EQ(pool->Spawn(), a);
    EXPECT_EQ(pool->Spawn(), nullptr) << "a copy returned twice is handed out once";
    // Returning null has to be harmless.
    pool->Return(nullptr);
}

TEST_F(PoolTest, EmptyOrTemplatelessPoolsHandOutNothing) {
    EXPECT_EQ(MakePool(0)->Spawn(), nullptr);
    auto* bare = SceneObject::Create("Bare")->AddComponent<TemplatePool>();
    bare->Size = 2;
    EXPECT_EQ(bare->Spawn(), nullptr);
}

TEST_F(PoolTest, OnlyTaggedSpriteRenderersTakeTheHighlightColour) {
    SceneObject* marker = SceneObject::Create("Marker");
    auto* highlight = marker->AddComponent<GameViewHighlight>();
    SceneObject* ring = SceneObject::Create("Ring", marker);
    // The holder between the two tagged objects has no tag, so the search must go on through
    // untagged objects to reach the deep one.
    SceneObject* deep = SceneObject::Create("Deep", SceneObject::Create("Holder", ring));
    SceneObject* plain = SceneObject::Create("Plain", marker);
    for (SceneObject* o : {ring, deep}) o->SetTag(GameViewHighlight::kDynamicColorTag);
    std::vector<SpriteRenderer*> renderers;
    for (SceneObject* o : {ring, deep, plain}) renderers.push_back(o->AddComponent<SpriteRenderer>());
    Color white = renderers[2]->GetColor();
    Color red{1, 0, 0, 1};
    highlight->SetColor(red);
    EXPECT_EQ(renderers[0]->GetColor(), red);
    EXPECT_EQ(renderers[1]->GetColor(), red) << "at any depth";
    EXPECT_EQ(renderers[2]->GetColor(), white);
    // A null root is accepted and colours nothing.
    GameViewHighlight::SetSpriteRendererColorRecursive(nullptr, red);
}

} // namespace
