#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/assets/resources/Resources.h"
#include "platform/object/SceneObject.h"
#include "platform/system/Log.h"

namespace Platform {

Bounds Renderer::WorldBounds() const { return LocalBounds().Transformed(GetTransform().LocalToWorldMatrix()); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial = std::move(material);
    _ownsCopy = false;
}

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

Bounds SpriteRenderer::LocalBounds() const {
    if (!sprite) return Bounds();
    glm::vec2 size = sprite->WorldSize();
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
    if (!sprite && !atlas.empty() && !spriteName.empty()) SetSprite(atlas, spriteName);
}

void SetSharedMaterialRecursively(SceneObject& root, const std::shared_ptr<Material>& material) {
    root.Walk([&](SceneObject& o) {
        for (Renderer* r : o.GetComponents<Renderer>()) r->SetSharedMaterial(material);
    });
}

} // namespace Platform
