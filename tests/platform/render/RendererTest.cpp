/*
 * Checks renderers from their data to the drawn frame: world bounds, shared and own materials,
 * property blocks, loading from resource files, set-up through templates, and draw order. Most
 * tests act on components directly and read the result back at once. The loading tests first write
 * small pictures and JSON assets into the temporary resources folder, and the last test steps the
 * runtime and inspects what the recording backend received. Sorting layers are static state, so
 * the test that sets them clears them at its end.
 */
#include <stb_image_write.h>

#include <gtest/gtest.h>

#include "platform/assets/resources/Resources.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Renderer.h"
#include "platform/world/Runtime.h"

using namespace Platform;

namespace {

class RendererTest : public RenderAssetsTest {
protected:
    // A w x h picture whose pixel (x, y) is (x, y, 7, 255).
    void WritePng(const std::string& relative, int w, int h) {
        std::vector<unsigned char> px(static_cast<size_t>(w * h * 4));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Row by row, four bytes to a pixel. In a picture 4 wide, pixel (3, 1) starts at
                // byte (1 * 4 + 3) * 4 = 28.
                size_t i = static_cast<size_t>((y * w + x) * 4);
                // The cast keeps the low 8 bits, so positions stay distinguishable up to 255.
                px[i] = static_cast<unsigned char>(x);
                px[i + 1] = static_cast<unsigned char>(y);
                px[i + 2] = 7;
                px[i + 3] = 255;
            }
        auto path = ResourcePath(relative);
        FileSystem::CreateDirectory(path.parent_path());
        // The last argument is the length of a row in bytes. stb returns 0 on failure, and the
        // folder must exist by then because stb doesn't create it.
        ASSERT_NE(stbi_write_png(path.string().c_str(), w, h, 4, px.data(), w * 4), 0);
    }
    // A sprite without a texture: the bounds tests need just its rectangle and pivot.
    std::shared_ptr<Sprite> SpriteOf(float w, float h, glm::vec2 pivot) {
        auto s = std::make_shared<Sprite>();
        s->name = "S";
        s->rect = {0, 0, w, h};
        s->pivot = pivot;
        return s;
    }
};

TEST_F(RendererTest, SpriteBoundsFollowSizePivotAndTransform) {
    // Expected bounds are axis-aligned boxes in world space, flat in z for a sprite. With the
    // pivot at (0, 0) the object's position is the lower-left corner, so the centre moves by half
    // the size, to (1, 0.5). A quarter turn about z swaps width and height, from 2 x 1 to 1 x 2.
    struct Case {
        const char* what;
        glm::vec2 pivot;
        glm::vec3 position;
        glm::vec3 euler;
        glm::vec3 scale;
        glm::vec3 center;
        glm::vec3 size;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {2, 1, 0}},
        {"bottom-left pivot", {0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 0.5f, 0}, {2, 1, 0}},
        {"scaled", {0.5f, 0.5f}, {0, 0, 0}, {0, 0, 0}, {2, 3, 1}, {0, 0, 0}, {4, 3, 0}},
        {"turned a quarter about z", {0.5f, 0.5f}, {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {0, 0, 0}, {1, 2, 0}},
    };
    for (const auto& c : cases) {
        SceneObject* o = SceneObject::Create("Sprite");
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(SpriteOf(200, 100, c.pivot)); // 2 x 1 units at 100 pixels a unit
        o->GetTransform().SetPosition(c.position);
        o->GetTransform().SetEulerAngles(c.euler);
        o->GetTransform().SetLocalScale(c.scale);
        Bounds b = r->WorldBounds();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.center[i], c.center[i], 1e-4f) << c.what << " centre " << i;
            EXPECT_NEAR(b.Size()[i], c.size[i], 1e-4f) << c.what << " size " << i;
        }
        DestroyImmediate(o);
    }
}

TEST_F(RendererTest, MeshBoundsAndEmptySpriteBounds) {
    SceneObject* o = SceneObject::Create("Token");
    o->GetTransform().SetPosition({5, 0, 0});
    auto* mesh = o->AddComponent<MeshRenderer>();
    mesh->boundsCenter = {0, 0, 1};
    mesh->boundsSize = {2, 2, 2};
    // The bounds are given in local space, so the object's position is added: (5, 0, 0) + (0, 0,
    // 1) = (5, 0, 1).
    EXPECT_EQ(mesh->WorldBounds().center, glm::vec3(5, 0, 1));
    EXPECT_EQ(mesh->WorldBounds().Size(), glm::vec3(2, 2, 2));
    auto* empty = SceneObject::Create("Empty")->AddComponent<SpriteRenderer>();
    empty->GetTransform().SetPosition({1, 1, 1});
    // With no sprite the bounds shrink to a point at the object's position, not at the world
    // origin.
    EXPECT_EQ(empty->WorldBounds().center, glm::vec3(1, 1, 1));
    EXPECT_EQ(empty->WorldBounds().Size(), glm::vec3(0));
}

// SharedMaterial hands out the common object, while GetMaterial gives the renderer a copy of its
// own on first use. Code that means to change one renderer must go through the copy, because a
// write to the shared material shows on each renderer that uses it.
TEST_F(RendererTest, MaterialCopiesAreOwnAndSharedMaterialsAreShared) {
    auto shared = std::make_shared<Material>();
    shared->name = "Bar";
    shared->SetFloat("_ProgressSlider", 0.25f);
    auto* a = SceneObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = SceneObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    shared->SetFloat("_ProgressSlider", 0.5f);
    EXPECT_FLOAT_EQ(b->SharedMaterial()->GetFloat("_ProgressSlider"), 0.5f) << "a shared change reaches every user";

    // From this call on, a works on the copy: later writes to own must not reach shared or b.
    Material* own = a->GetMaterial();
    EXPECT_EQ(own, a->GetMaterial()) << "one copy per renderer";
    EXPECT_EQ(own->name, "Bar (Instance)");
    own->SetFloat("_ProgressSlider", 0.9f);
    own->SetTextureOffset("_MainTex", {0, 0.2f});
    EXPECT_FLOAT_EQ(shared->GetFloat("_ProgressSlider"), 0.5f);
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), glm::vec2(0));
    // Once a copy exists, SharedMaterial returns that copy and no longer the material assigned
    // before.
    EXPECT_EQ(a->SharedMaterial().get(), own);
    EXPECT_TRUE(a->HasMaterialCopy());

    auto* none = SceneObject::Create("C")->AddComponent<SpriteRenderer>();
    ASSERT_NE(none->GetMaterial(), nullptr) << "a renderer without material gets an empty copy";
    EXPECT_EQ(none->GetMaterial()->GetColor(), Color());
}

TEST_F(RendererTest, SharedMaterialRecursivelyReachesInactiveChildren) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* child = SceneObject::Create("Child", root);
    SceneObject* grandchild = SceneObject::Create("Grandchild", child);
    // This makes the grandchild inactive in the hierarchy as well, so the walk has to pass through
    // an inactive object to reach it.
    child->SetActive(false);
    auto* r1 = root->AddComponent<SpriteRenderer>();
    auto* r2 = child->AddComponent<MeshRenderer>();
    auto* r3 = grandchild->AddComponent<SpriteRenderer>();
    // Called for its side effect: r3 now holds its own copy, and the check at the end shows that
    // assigning a shared material drops it.
    r3->GetMaterial();
    auto m = std::make_shared<Material>();
    SetSharedMaterialRecursively(*root, m);
    for (Renderer* r : {static_cast<Renderer*>(r1), static_cast<Renderer*>(r2), static_cast<Renderer*>(r3)}) EXPECT_EQ(r->SharedMaterial(), m);
    EXPECT_FALSE(r3->HasMaterialCopy());
}

// A property block lays values over the material for a single renderer, without making a material
// copy. EffectiveFloat shows the outcome: the block's value if it has one, otherwise the
// material's.
TEST_F(RendererTest, PropertyBlocksOverrideOneRendererOnly) {
    auto shared = std::make_shared<Material>();
    int id = Shader::PropertyToID("_UniversalEffectSlider");
    // Ids are stable: the same name gives the same id again, and the id leads back to the name.
    EXPECT_EQ(Shader::PropertyToID("_UniversalEffectSlider"), id);
    EXPECT_EQ(Shader::PropertyName(id), "_UniversalEffectSlider");
    EXPECT_NE(Shader::PropertyToID("_Intensity"), id);
    shared->SetFloat(id, 0.3f);
    auto* a = SceneObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = SceneObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    MaterialPropertyBlock block;
    a->GetPropertyBlock(block);
    EXPECT_TRUE(block.IsEmpty());
    // The block is a separate object that the test fills. Its values count for the renderer once
    // SetPropertyBlock is called.
    block.SetFloat(id, 0.8f);
    EXPECT_FLOAT_EQ(a->EffectiveFloat(id), 0.3f) << "nothing changes before the block is applied";
    a->SetPropertyBlock(block);
    EXPECT_FLOAT_EQ(a->EffectiveFloat(id), 0.8f);
    EXPECT_FLOAT_EQ(b->EffectiveFloat(id), 0.3f);
    EXPECT_FLOAT_EQ(shared->GetFloat(id), 0.3f);

    // A second reader starts from the applied values.
    MaterialPropertyBlock again;
    a->GetPropertyBlock(again);
    EXPECT_FLOAT_EQ(again.GetFloat(id), 0.8f);
    // An unset property is reported as absent, which keeps it distinct from one set to zero.
    EXPECT_FALSE(again.FindFloat(Shader::PropertyToID("_Intensity")).has_value());
}

// Writes a picture, an atlas and a material that refer to one another, then loads them by path
// without an extension, relative to the Resources folder.
TEST_F(RendererTest, TexturesSpritesAtlasesAndMaterialsLoadFromResources) {
    WritePng("Textures/Tile.png", 4, 2);
    WriteResource("Atlases/Board.atlas",
                  R"({"texture": "Textures/Tile", "pixelsPerUnit": 2,
                      "sprites": [{"name": "Door", "rect": [0, 0, 2, 2], "pivot": [0, 0]}]})");
    WriteResource("Materials/Red.mat",
                  R"({"shader": "Board/Tile", "floats": {"_UniversalEffectSlider": 0.5},
                      "colors": {"_Color": "ff0000"}, "textures": {"_MainTex": "Textures/Tile"}})");
    Resources& res = Rt().GetResources();

    auto texture = res.Load<Texture>("Textures/Tile");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 4);
    EXPECT_EQ(texture->height, 2);
    // Packed as red, green, blue, alpha from the high byte down: x = 3, y = 1, blue 7, alpha 255.
    // Green being 1 also shows that the rows are not flipped on loading.
    EXPECT_EQ(texture->PixelAt(3, 1), 0x030107FFu);
    // x = 4 is one past the last column of a picture 4 wide; reading outside gives 0 rather than
    // failing.
    EXPECT_EQ(texture->PixelAt(4, 0), 0u);

    // The same path loaded as a Sprite yields one that covers the whole picture, named after the
    // file. At 100 pixels a unit, 4 x 2 pixels make 0.04 x 0.02 units.
    auto sprite = res.Load<Sprite>("Textures/Tile");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "Tile");
    EXPECT_EQ(sprite->WorldSize(), glm::vec2(0.04f, 0.02f));

    auto* r = SceneObject::Create("Door")->AddComponent<SpriteRenderer>();
    ASSERT_TRUE(r->SetSprite("Atlases/Board", "Door"));
    EXPECT_EQ(r->GetSprite()->atlas, "Board");
    // The atlas sets 2 pixels a unit, so the 2 x 2 pixel door is 1 x 1 unit. Its pivot is the
    // lower-left corner, which puts the centre at (0.5, 0.5).
    EXPECT_EQ(r->WorldBounds().center, glm::vec3(0.5f, 0.5f, 0));
    EXPECT_FALSE(r->SetSprite("Atlases/Board", "Window"));
    EXPECT_EQ(r->GetSprite()->name, "Door") << "a missing sprite leaves the current one";

    auto red = res.Load<Material>("Materials/Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->shader, "Board/Tile");
    EXPECT_FLOAT_EQ(red->GetFloat("_UniversalEffectSlider"), 0.5f);
    // Six hex digits carry no alpha, so it comes out as 1.
    EXPECT_EQ(red->GetColor(), Color(1, 0, 0, 1));
    // Compares pointers: the material must refer to the very texture loaded above, not to a second
    // copy of it.
    EXPECT_EQ(red->GetTexture(), texture);

    WriteResource("Textures/Broken.png", "not a picture");
    // Emptied first, so that the message found below must come from this load.
    _log.Clear();
    EXPECT_EQ(res.Load<Texture>("Textures/Broken"), nullptr);
    EXPECT_TRUE(_log.Contains("cannot decode picture"));
}

// Fields arrive as plain JSON values, and instantiating must turn them into what the renderer
// uses: resource paths into a sprite and a material, a hex string into a colour.
TEST_F(RendererTest, TemplatesConfigureRenderers) {
    WritePng("Textures/Tile.png", 4, 2);
    WriteResource("Materials/Plain.mat", R"({"floats": {"_AlphaSlider": 1}})");
    Json tree = Json::parse(R"({"name": "Token", "components": [
        {"type": "Platform.SpriteRenderer", "fields": {"sprite": "Textures/Tile", "sortingLayerName": "Enemies",
         "sortingOrder": 3, "color": "00ff00", "material": "Materials/Plain"}}]})");
    std::vector<std::string> errors;
    SceneObject* o = Templates::Instantiate(tree, {}, &errors);
    ASSERT_NE(o, nullptr);
    // The first error is added to the failure message, so a bad field can be identified from the
    // test output.
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    auto* r = o->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetSprite()->name, "Tile");
    EXPECT_EQ(r->SortingLayerName(), "Enemies");
    EXPECT_EQ(r->SortingOrder(), 3);
    EXPECT_EQ(r->GetColor(), Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(r->SharedMaterial()->GetFloat("_AlphaSlider"), 1.0f);
}

// Draw order goes by sorting layer, then by order within the layer, then from far to near. Floor
// has the highest order, 5, yet is drawn first because its layer comes first. The camera stands at
// z -10, so FarToken at z 8 is 18 away and is drawn before NearToken, which is 12 away.
TEST_F(RendererTest, FrameListsVisibleRenderersInSortingOrder) {
    SortingLayers::SetLayers({"Background", "Default", "Enemies"});
    auto add = [](const std::string& name, const std::string& layer, int order, float z) {
        auto* r = SceneObject::Create(name)->AddComponent<SpriteRenderer>();
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        r->GetTransform().SetPosition({0, 0, z});
        return r;
    };
    add("Enemy", "Enemies", 0, 0);
    add("Floor", "Background", 5, 0);
    add("NearToken", "Default", 1, 2);
    add("FarToken", "Default", 1, 8);
    add("Low", "Default", -1, 0);
    // A layer that isn't in the list sorts as Default. Its order of 0 places it between Low at -1
    // and the tokens at 1.
    add("Unknown", "NoSuchLayer", 0, 0);
    // Disabled, so it must be missing from the recorded frame.
    add("Hidden", "Default", 0, 0)->SetEnabled(false);
    auto* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    // The frame's camera is found by this tag, since no explicit main camera is set.
    camera->Object().SetTag(Camera::kMainCameraTag);
    camera->GetTransform().SetPosition({0, 0, -10});
    Step();
    EXPECT_EQ(_backend->FramesDrawn(), 1);
    std::vector<std::string> expected{"Floor", "Low", "Unknown", "FarToken", "NearToken", "Enemy"};
    EXPECT_EQ(_backend->LastPaths(), expected);
    EXPECT_EQ(_backend->LastFrame().camera.Get(), camera);
    EXPECT_EQ(_backend->LastFrame().items.back().sortingLayerName, "Enemies");
    SortingLayers::SetLayers({});
}

} // namespace
