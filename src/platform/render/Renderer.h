#pragma once
// Renderers: what the board draws. Each has an enabled flag (the component's), a tint colour,
// world bounds, a sorting layer by name and an order within it, a material (shared until a copy is
// asked for) and a property block of per-renderer overrides.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/resources/AssetCodec.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/object/Layers.h"
#include "platform/physics/Geometry.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace Platform {

class Renderer : public Component {
    PLATFORM_TYPE_NAME("Platform.Renderer")
public:
    static auto Fields() {
        return std::make_tuple(Field("color", &Renderer::color), Field("sortingLayerName", &Renderer::sortingLayerName),
                               Field("sortingOrder", &Renderer::sortingOrder), Field("material", &Renderer::sharedMaterial));
    }
    // Bounds in the object's own space; the world bounds are derived from them.
    virtual Bounds LocalBounds() const = 0;
    // The axis-aligned world box around what is drawn.
    Bounds WorldBounds() const;

    // Visible when alive, enabled and on an object active in the hierarchy.
    bool IsVisible() const { return IsAlive() && IsActiveAndEnabled(); }

    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }

    const std::string& SortingLayerName() const { return sortingLayerName; }
    void SetSortingLayerName(std::string name) { sortingLayerName = std::move(name); }
    int SortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayerName); }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

    // The material drawn with: the renderer's own copy once one was made, else the shared one.
    const std::shared_ptr<Material>& SharedMaterial() const { return sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own copy, made from the shared material on first use (an empty material when
    // there is none); changes to it affect this renderer only.
    Material* GetMaterial();
    bool HasMaterialCopy() const { return _ownsCopy; }

    // Per-renderer overrides: the current block is copied out, a changed block is applied back.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    bool HasPropertyBlock() const { return !_block.IsEmpty(); }
    // What a float property draws as: the block's value, else the material's, else 0.
    float EffectiveFloat(int propertyId) const;
    // Whether the block or the material has the float property.
    bool HasFloat(int propertyId) const;
    // The colour drawn with: the tint times the material's colour, its alpha times the material's
    // fade sliders ("_AlphaSlider", "_AlphaFade") where it has them.
    Color DrawColor() const;
    // What is drawn, as a quad in world space (bottom left, top left, top right, bottom right)
    // with its picture and the picture's rectangle (normalised, from the top left); false when
    // there is nothing to draw.
    struct Quad {
        std::array<glm::vec3, 4> corners;
        std::shared_ptr<Texture> texture;
        glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    };
    virtual bool DrawQuad(Quad& out) const = 0;

    // Configured fields.
    Color color;
    std::string sortingLayerName = SortingLayers::kDefault;
    int sortingOrder = 0;
    std::shared_ptr<Material> sharedMaterial;

private:
    MaterialPropertyBlock _block;
    bool _ownsCopy = false;
};

class SpriteRenderer : public Renderer {
    PLATFORM_TYPE_NAME("Platform.SpriteRenderer")
public:
    static auto Fields() {
        return std::tuple_cat(Renderer::Fields(), std::make_tuple(Field("sprite", &SpriteRenderer::sprite), Field("atlas", &SpriteRenderer::atlas),
                                                                  Field("spriteName", &SpriteRenderer::spriteName)));
    }
    Bounds LocalBounds() const override;
    bool DrawQuad(Quad& out) const override;

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    // A sprite of an atlas by the atlas's resource path and the sprite's name; false (and a
    // warning) when either is missing, leaving the current sprite.
    bool SetSprite(const std::string& atlasPath, const std::string& spriteName);

    // Configured fields: a sprite by resource path, or an atlas and a sprite name.
    std::shared_ptr<Sprite> sprite;
    std::string atlas;
    std::string spriteName;

protected:
    void Awake() override;
};

class MeshRenderer : public Renderer {
    PLATFORM_TYPE_NAME("Platform.MeshRenderer")
public:
    static auto Fields() {
        return std::tuple_cat(Renderer::Fields(), std::make_tuple(Field("mesh", &MeshRenderer::mesh), Field("boundsCenter", &MeshRenderer::boundsCenter),
                                                                  Field("boundsSize", &MeshRenderer::boundsSize),
                                                                  Field("texture", &MeshRenderer::texture)));
    }
    Bounds LocalBounds() const override { return Bounds(boundsCenter, boundsSize); }
    bool DrawQuad(Quad& out) const override;

    // Configured fields: the mesh's name and its bounds in the object's space; the picture laid
    // over the mesh's widest face when its material has none.
    std::string mesh;
    glm::vec3 boundsCenter{0.0f};
    glm::vec3 boundsSize{1.0f};
    std::shared_ptr<Texture> texture;
};

// Gives every renderer in the tree (inactive ones included), depth first, the shared material.
void SetSharedMaterialRecursively(SceneObject& root, const std::shared_ptr<Material>& material);

} // namespace Platform
