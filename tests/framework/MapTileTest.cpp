/*
 * Checks how map tiles show, hide and fade, and how the tile collection derives its bounds,
 * visible count and closest tile from them. The tile tests build tiles with MakeTile, call Reveal
 * or Hide, step frames of 0.05 s where a fade has to advance, and read the result from the
 * renderer or the collection. The last three tests use the material property tween on objects of
 * their own, without tiles.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "framework/TweenMaterialProperty.h"

using namespace QRN::Common;

namespace {

class MapTileTest : public BoardTests::BoardTest {
protected:
    // Reads the value the renderer really draws with, which includes its own property block and
    // not just the shared material.
    static float Fade(MapTile* tile) {
        return tile->GetComponent<Platform::Renderer>()->EffectiveFloat(Platform::Shader::PropertyToID(MapTile::kFadeProperty));
    }
    // Both corners must be inside, so the edges are inclusive. A point 0.01 left of the minimum or
    // 0.01 above the maximum must already be outside.
    void ExpectBounds(float minX, float minY, float maxX, float maxY) {
        EXPECT_TRUE(tiles->Contains({minX, minY, 0}));
        EXPECT_TRUE(tiles->Contains({maxX, maxY, 5})); // z plays no part
        EXPECT_FALSE(tiles->Contains({minX - 0.01f, minY, 0}));
        EXPECT_FALSE(tiles->Contains({maxX, maxY + 0.01f, 0}));
    }
};

} // namespace

TEST_F(MapTileTest, TilesStartHidden) {
    MapTile* tile = MakeTile("A", {0, 0}, {10, 10});
    EXPECT_FALSE(tile->IsVisible());
    EXPECT_EQ(tiles->GetVisibleTileCount(false), 0);
    EXPECT_EQ(tiles->GetClosestTile({0, 0, 0}), nullptr);
    tiles->UpdateBounds(); // with no visible tile the bounds cover no point
    EXPECT_FALSE(tiles->Contains({0, 0, 0}));
}

TEST_F(MapTileTest, RevealingTwiceAddsOnceAndFadesOnce) {
    MapTile* tile = MakeTile("A", {0, 0}, {10, 10});
    tile->Reveal(true);
    // Ten frames make 0.5 s, about the middle of the fade; the 15 frames further down bring it to
    // 1.25 s, past the end.
    Step(10, 0.05f);
    const float halfway = Fade(tile);
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.7f);
    // A reveal during the fade must neither restart it, hence the unchanged value, nor enter the
    // tile a second time, hence the count of 1.
    tile->Reveal(true);
    EXPECT_EQ(Fade(tile), halfway);
    EXPECT_EQ(tiles->GetVisibleTileCount(false), 1);
    EXPECT_EQ(tiles->GetVisibleTileCount(true), 1);
    Step(15, 0.05f);
    EXPECT_EQ(Fade(tile), 1.0f);
}

TEST_F(MapTileTest, FirstUnanimatedRevealStillFadesIn) {
    MapTile* tile = MakeTile("A", {0, 0}, {10, 10});
    // Asking for no animation does not skip the very first fade: after 0.5 s the tile is still
    // short of 1.
    tile->Reveal(false);
    EXPECT_TRUE(tile->IsVisible());
    Step(10, 0.05f);
    EXPECT_LT(Fade(tile), 1.0f);
    Step(15, 0.05f);
    EXPECT_EQ(Fade(tile), 1.0f);
}

TEST_F(MapTileTest, BoundsCoverTheRevealedTilesWithTheBorder) {
    MakeTile("A", {0, 0}, {10, 10})->Reveal(true);
    MakeTile("B", {10, 0}, {20, 5})->Reveal(true);
    // The tiles span x 0 to 20 and y 0 to 10, the height coming from the taller A. A border of 0.3
    // on each side gives -0.3 to 20.3 and -0.3 to 10.3.
    ExpectBounds(-0.3f, -0.3f, 20.3f, 10.3f);
}

TEST_F(MapTileTest, FadedHideShrinksTheBoundsOnlyAtTheEnd) {
    MapTile* a = MakeTile("A", {0, 0}, {10, 10});
    MapTile* b = MakeTile("B", {10, 0}, {20, 5});
    a->Reveal(true);
    b->Reveal(true);
    Step(25, 0.05f);
    // The count drops at once while the bounds keep B until its fade ends. They are unchanged
    // after 0.5 s, and after 1.25 s the right edge falls from 20.3 to 10.3.
    b->Hide(true);
    EXPECT_EQ(tiles->GetVisibleTileCount(false), 1);
    ExpectBounds(-0.3f, -0.3f, 20.3f, 10.3f);
    Step(10, 0.05f);
    ExpectBounds(-0.3f, -0.3f, 20.3f, 10.3f);
    Step(15, 0.05f);
    EXPECT_FALSE(b->IsVisible());
    ExpectBounds(-0.3f, -0.3f, 10.3f, 10.3f);
}

TEST_F(MapTileTest, UnanimatedHideShrinksAtOnce) {
    MapTile* a = MakeTile("A", {0, 0}, {10, 10});
    MapTile* b = MakeTile("B", {10, 0}, {20, 5});
    a->Reveal(true);
    b->Reveal(true);
    // No frame is stepped in this test, so the bounds have to shrink inside the Hide call itself.
    b->Hide(false);
    EXPECT_FALSE(b->IsVisible());
    ExpectBounds(-0.3f, -0.3f, 10.3f, 10.3f);
    a->Hide(false);
    EXPECT_FALSE(tiles->Contains({5, 5, 0}));
}

// A tile that counts as shown is seen: an unanimated reveal after a faded hide shows it fully.
TEST_F(MapTileTest, UnanimatedRevealAfterAFadedHideShowsTheTile) {
    MapTile* tile = MakeTile("A", {0, 0}, {10, 10});
    tile->Reveal(true);
    Step(25, 0.05f);
    tile->Hide(true);
    // Long enough for the fade out to finish, so the reveal below starts from a tile that is fully
    // faded out.
    Step(25, 0.05f);
    EXPECT_EQ(Fade(tile), 0.0f);
    tile->Reveal(false);
    EXPECT_TRUE(tile->IsVisible());
    EXPECT_EQ(Fade(tile), 1.0f);
    Step(5, 0.05f);
    EXPECT_EQ(Fade(tile), 1.0f);
    tile->Hide(false);
    EXPECT_EQ(Fade(tile), 0.0f);
}

TEST_F(MapTileTest, ClosestTileIsTheNearestRevealedVisibleOne) {
    MapTile* a = MakeTile("A", {0, 0}, {10, 10});
    MapTile* b = MakeTile("B", {10, 0}, {20, 5});
    MakeTile("C", {30, 0}, {40, 5});
    a->Reveal(true);
    b->Reveal(true);
    // The point lies inside B, which spans x 10 to 20 and y 0 to 5.
    EXPECT_EQ(tiles->GetClosestTile({16, 2, 0}), b);
    EXPECT_EQ(tiles->GetClosestTile({36, 2, 0}), b); // C was never revealed
    a->ObjectPtr()->SetActive(false); // an inactive tile is not visible
    // The origin is a corner of A, so B can be the answer only because A is switched off.
    EXPECT_EQ(tiles->GetClosestTile({0, 0, 0}), b);
}

TEST_F(MapTileTest, MaterialTweenWithoutRendererDoesNothing) {
    auto* o = Platform::SceneObject::Create("Bare");
    auto* fade = o->AddComponent<TweenMaterialProperty>();
    fade->PropertyName = "_Glow";
    fade->to = 3.0f;
    fade->SetDuration(0.5f);
    // One second is twice the duration. With no renderer to write to, the tween has stopped and
    // its value has stayed at 0.
    Step(20, 0.05f);
    EXPECT_FALSE(fade->IsRunning());
    EXPECT_EQ(fade->value(), 0.0f);
}

TEST_F(MapTileTest, MaterialTweenWritesTheBlockNotTheMaterial) {
    auto* o = Platform::SceneObject::Create("Glowing");
    auto* renderer = o->AddComponent<Platform::MeshRenderer>();
    auto material = std::make_shared<Platform::Material>();
    // 7 lies outside the tween's range of 1 to 3, so a write to the shared material would show up
    // in the last check.
    material->SetFloat("_Glow", 7.0f);
    renderer->SetSharedMaterial(material);
    auto* tween = o->AddComponent<TweenMaterialProperty>();
    tween->PropertyName = "_Glow";
    tween->from = 1.0f;
    tween->to = 3.0f;
    tween->SetDuration(1.0f);
    Step(10, 0.05f);
    // After 0.5 s of 1 s the value is near 1 + 0.5 * 2 = 2. One frame of 0.05 s moves it by 0.1,
    // which the tolerance of 0.15 covers.
    EXPECT_NEAR(tween->value(), 2.0f, 0.15f); // within a frame of halfway
    Step(20, 0.05f);
    // 1.5 s have passed in all, and the end value is met exactly, not just approached.
    EXPECT_EQ(tween->value(), 3.0f);
    EXPECT_EQ(renderer->EffectiveFloat(Platform::Shader::PropertyToID("_Glow")), 3.0f);
    EXPECT_EQ(material->GetFloat("_Glow"), 7.0f);
}

TEST_F(MapTileTest, MaterialTweenReadsItsTemplateFields) {
    std::vector<std::string> errors;
    Platform::SceneObject* o = Platform::Templates::Instantiate(Platform::Json::parse(R"({"name": "Fader",
        "components": [{"type": "QRN.Common.TweenMaterialProperty",
                        "fields": {"from": 0.5, "to": 2, "PropertyName": "_Glow", "duration": 0.25, "delay": 0.1}}]})"),
                                                               {}, &errors);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(errors.empty());
    auto* tween = o->GetComponent<TweenMaterialProperty>();
    EXPECT_EQ(tween->Duration(), 0.25f);
    EXPECT_EQ(tween->StartDelay(), 0.1f);
    EXPECT_EQ(tween->from, 0.5f);
    EXPECT_EQ(tween->PropertyName, "_Glow");
}
