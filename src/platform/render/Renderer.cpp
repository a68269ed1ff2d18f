/*
 * Works out what a renderer draws: its world box, its final colour and a quad in world space.
 * Float values come from the renderer's property block first and its material second, and the
 * material stays shared until GetMaterial swaps in a private copy. Sprite quads follow the
 * sprite's size and pivot, mesh quads the configured bounds.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/assets/resources/Resources.h"
#include "platform/object/SceneObject.h"
#include "platform/system/Log.h"

namespace Platform {

Bounds Renderer::WorldBounds() const { return LocalBounds().Transformed(GetTransform().LocalToWorldMatrix()); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial = std::move(material);
    // The new material counts as shared even if a copy was in use, so the next GetMaterial copies
    // again.
    _ownsCopy = false;
}

// Copies once, then returns the same object until SetSharedMaterial resets the flag. The renderer
// keeps ownership, so a held pointer may dangle after the material is replaced.
Material* Renderer::GetMaterial() {
    if (!_ownsCopy) {
        sharedMaterial = sharedMaterial ? sharedMaterial->Copy() : std::make_shared<Material>();
        _ownsCopy = true;
    }
    return sharedMaterial.get();
}

float Renderer::EffectiveFloat(int propertyId) const {
    if (auto v = _block.FindFloat(propertyId)) return *v;
    return sharedMaterial ? sharedMaterial->GetFloat(propertyId) : 0.0f;
}

bool Renderer::HasFloat(int propertyId) const {
    if (_block.FindFloat(propertyId)) return true;
    return sharedMaterial && sharedMaterial->HasProperty(Shader::PropertyName(propertyId));
}

Color Renderer::DrawColor() const {
    // Ids are fixed for the run, so each name is looked up only once.
    static const int kAlphaSlider = Shader::PropertyToID("_AlphaSlider");
    static const int kAlphaFade = Shader::PropertyToID("_AlphaFade");
    Color c = color;
    if (sharedMaterial && sharedMaterial->HasProperty(Material::kColor)) {
        const Color m = sharedMaterial->GetColor();
        c = Color(c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a);
    }
    // The fades multiply: alpha 1 with both at 0.5 draws at 0.25. A missing fade must be skipped,
    // since EffectiveFloat would give 0 for it and hide the renderer.
    for (int fade : {kAlphaSlider, kAlphaFade})
        if (HasFloat(fade)) c.a *= std::clamp(EffectiveFloat(fade), 0.0f, 1.0f);
    return c;
}

namespace {
// The corners of a local rectangle spanned by two axes around a centre, in world space.
std::array<glm::vec3, 4> WorldCorners(const glm::mat4& toWorld, glm::vec3 centre, glm::vec3 u, glm::vec3 v) {
    auto at = [&](float su, float sv) { return glm::vec3(toWorld * glm::vec4(centre + su * u + sv * v, 1.0f)); };
    return {at(-0.5f, -0.5f), at(-0.5f, 0.5f), at(0.5f, 0.5f), at(0.5f, -0.5f)};
}
} // namespace

bool SpriteRenderer::DrawQuad(Quad& out) const {
    if (!sprite) return false;
    const Bounds local = LocalBounds();
    out.corners = WorldCorners(GetTransform().LocalToWorldMatrix(), local.center, glm::vec3(local.Size().x, 0, 0), glm::vec3(0, local.Size().y, 0));
    out.texture = sprite->texture;
    // Pixels become fractions of the picture: x 64 in a texture 256 wide gives 0.25. Without a
    // usable size, out.uv stays as the caller passed it.
    if (out.texture && out.texture->width > 0 && out.texture->height > 0) {
        const float w = static_cast<float>(out.texture->width), h = static_cast<float>(out.texture->height);
        out.uv = {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.z / w, sprite->rect.w / h};
    }
    return true;
}

bool MeshRenderer::DrawQuad(Quad& out) const {
    // The face across the two widest axes: a tile's floor, a flat map's ground.
    glm::vec3 axes[3] = {{boundsSize.x, 0, 0}, {0, boundsSize.y, 0}, {0, 0, boundsSize.z}};
    // Finds the thinnest axis, the earlier one on a tie. Size (1, 0.1, 1) gives axis 1, so u runs
    // along x and v along z; a thin z gives x and y, a thin x gives y and z.
    int thin = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(boundsSize[i]) < std::abs(boundsSize[thin])) thin = i;
    // The first remaining axis runs across the picture, the second up it (z up for a ground lying in x and z).
    const glm::vec3 u = axes[thin == 0 ? 1 : 0];
    const glm::vec3 v = axes[thin == 2 ? 1 : 2];
    out.corners = WorldCorners(GetTransform().LocalToWorldMatrix(), boundsCenter, u, v);
    out.texture = sharedMaterial ? sharedMaterial->GetTexture() : nullptr;
    if (!out.texture) out.texture = texture;
    out.uv = {0.0f, 0.0f, 1.0f, 1.0f};
    return true;
}

Bounds SpriteRenderer::LocalBounds() const {
    if (!sprite) return Bounds();
    glm::vec2 size = sprite->WorldSize();
    // Places the pivot at the local origin: pivot (0.5, 0) with size (1, 2) puts the centre at (0,
    // 1).
    glm::vec2 centre = (glm::vec2(0.5f) - sprite->pivot) * size;
    return Bounds(glm::vec3(centre, 0.0f), glm::vec3(size, 0.0f));
}

bool SpriteRenderer::SetSprite(const std::string& atlasPath, const std::string& name) {
    Resources* r = Resources::Current();
    auto a = r ? r->Load<SpriteAtlas>(atlasPath) : nullptr;
    auto s = a ? a->Find(name) : nullptr;
    if (!s) {
        Log::Warning("No sprite " + name + " in atlas " + atlasPath, this);
        return false;
    }
    sprite = s;
    atlas = atlasPath;
    spriteName = name;
    return true;
}

void SpriteRenderer::Awake() {
    // A sprite that is already set wins over the atlas and name pair.
    if (!sprite && !atlas.empty() && !spriteName.empty()) SetSprite(atlas, spriteName);
}

void SetSharedMaterialRecursively(SceneObject& root, const std::shared_ptr<Material>& material) {
    root.Walk([&](SceneObject& o) {
        for (Renderer* r : o.GetComponents<Renderer>()) r->SetSharedMaterial(material);
    });
}

} // namespace Platform
