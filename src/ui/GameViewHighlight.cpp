/*
 * Recolours a marker by walking its object tree and setting the colour on tagged sprite renderers.
 */
#include "ui/GameViewHighlight.h"

#include "platform/object/RefCodec.h"
#include "platform/render/Renderer.h"

namespace QRN::Common {

void GameViewHighlight::SetColor(const Platform::Color& color) { SetSpriteRendererColorRecursive(&GetTransform(), color); }

void GameViewHighlight::SetSpriteRendererColorRecursive(Platform::Transform* go, const Platform::Color& color) {
    if (!go) return;
    go->Object().Walk([&color](Platform::SceneObject& o) {
        // Skips just this object: the return leaves the callback, not the walk, so tagged children
        // below an untagged parent are still reached.
        if (!o.CompareTag(kDynamicColorTag)) return;
        for (auto* renderer : o.GetComponents<Platform::SpriteRenderer>()) renderer->SetColor(color);
    });
}

} // namespace QRN::Common
