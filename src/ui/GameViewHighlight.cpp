#include "ui/GameViewHighlight.h"

#include "platform/object/RefCodec.h"
#include "platform/render/Renderer.h"

namespace QRN::Common {

void GameViewHighlight::SetColor(const Platform::Color& color) { SetSpriteRendererColorRecursive(&GetTransform(), color); }

void GameViewHighlight::SetSpriteRendererColorRecursive(Platform::Transform* go, const Platform::Color& color) {
    if (!go) return;
    go->Object().Walk([&color](Platform::SceneObject& o) {
        if (!o.CompareTag(kDynamicColorTag)) return;
        for (auto* renderer : o.GetComponents<Platform::SpriteRenderer>()) renderer->SetColor(color);
    });
}

void GameViewHighlight::Register() {
    Platform::RegisterType<GameViewHighlight>(Platform::Field("MainHighlight", &GameViewHighlight::MainHighlight),
                                              Platform::Field("Circle", &GameViewHighlight::Circle),
                                              Platform::Field("Reticle", &GameViewHighlight::Reticle));
}

void GameViewHighlightManager::Register() {
    Platform::RegisterType<GameViewHighlightManager>(Platform::Field("PoolNodeHighlights", &GameViewHighlightManager::PoolNodeHighlights),
                                                     Platform::Field("PoolLocationHighlights", &GameViewHighlightManager::PoolLocationHighlights));
}

} // namespace QRN::Common
