#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/assets/resources/Resources.h"
#include "platform/object/SceneObject.h"
#include "platform/system/Log.h"

namespace Platform {

namespace {
std::vector<std::string>& LayerList() {
    static std::vector<std::string> layers{SortingLayers::kDefault};
    return layers;
}
} // namespace

void SortingLayers::SetLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), kDefault) == names.end()) names.insert(names.begin(), kDefault);
    LayerList() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Layers() { return LayerList(); }

int SortingLayers::IndexOf(const std::string& name) {
    const auto& l = LayerList();
    auto it = std::find(l.begin(), l.end(), name);
    if (it == l.end()) it = std::find(l.begin(), l.end(), kDefault);
    return static_cast<int>(it - l.begin());
}

bool SortingLayers::Exists(const std::string& name) {
    const auto& l = LayerList();
    return std::find(l.begin(), l.end(), name) != l.end();
}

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
