/*
 * Gives an enemy figure its group's look: the highlight colour comes from the model, the marker is
 * reduced to its circle, and the token sprite is chosen by colour.
 */
#include "engine/KX_NodeEnemy.h"

#include "platform/object/SceneObject.h"
#include "platform/render/Renderer.h"
#include "ui/GameViewHighlight.h"

namespace QRN::KX {

Platform::Color KX_NodeEnemy::GetHighlightColor() {
    return Model ? Model->GetDefaultColor() : Platform::Color(1, 1, 1, 1);
}

void KX_NodeEnemy::InitializeHighlight() {
    Common::GameViewHighlight* marker = Highlight.Get();
    if (!marker) return;
    if (auto* o = marker->MainHighlight.Get()) o->SetActive(false);
    if (auto* o = marker->Circle.Get()) o->SetActive(true);
    if (auto* o = marker->Reticle.Get()) o->SetActive(false);
}

void KX_NodeEnemy::ShowGroupColor(const Platform::Color& color) {
    auto* renderer = GetComponent<Platform::SpriteRenderer>();
    if (!renderer) return;
    const std::string atlas = renderer->atlas.empty() ? std::string(kTokenAtlas) : renderer->atlas;
    // The renderer's alpha belongs to its fades.
    Platform::Color tint = renderer->GetColor();
    const char* name = KX_EnemyGroupModel::ColorName(color);
    // A sprite made for the colour is drawn with a white tint, since a coloured one would tint it
    // twice. If the colour has no name or the atlas lacks the sprite, the plain mark takes the
    // tint: (0.2, 0.4, 0.6) at a current alpha of 0.5 gives (0.2, 0.4, 0.6, 0.5).
    if (name && renderer->SetSprite(atlas, std::string(kColorMarkPrefix) + name)) {
        tint.r = tint.g = tint.b = 1.0f;
    } else {
        renderer->SetSprite(atlas, kPlainMark);
        tint.r = color.r, tint.g = color.g, tint.b = color.b;
    }
    renderer->SetColor(tint);
}

} // namespace QRN::KX
