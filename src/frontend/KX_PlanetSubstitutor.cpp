/*
 * Lets one picture pose as another on the world map: Substitute copies the look and placement of
 * the given sprite and object, and SetDefaultParent puts the picture away again under the parent
 * that Start has settled.
 */
#include "frontend/KX_PlanetSubstitutor.h"

#include "frontend/MissionSelector.h"
#include "ingame/KX_UI_Game.h"
#include "platform/object/SceneObject.h"

namespace QRN::KX {

void KX_PlanetSubstitutor::Start() {
    // A parent already set wins; while none is found, SetDefaultParent only hides the object.
    if (LocationImageParent || !KX_UI_Game::IsInitialized()) return;
    if (MissionSelector* panel = KX_UI_Game::Instance()->MissionSelector.Get()) LocationImageParent = &panel->Object();
}

void KX_PlanetSubstitutor::Substitute(Platform::SceneObject* t, Platform::SpriteWidget* s) {
    Platform::SpriteWidget* image = Image.Get();
    if (image) {
        image->Object().SetActive(true);
        if (s) {
            image->SetAtlas(s->AtlasPath());
            image->SetSpriteName(s->SpriteName());
            image->SetWidth(s->Width());
            image->SetHeight(s->Height());
        }
        image->SetAlpha(1.0f);
    }
    Object().SetActive(true);
    // Without a source object the picture still shows, at its present placement.
    if (!t) return;
    GetTransform().SetPosition(t->GetTransform().Position());
    GetTransform().SetRotation(t->GetTransform().Rotation());
    GetTransform().SetLocalScale(t->GetTransform().LocalScale());
}

void KX_PlanetSubstitutor::SetDefaultParent() {
    if (Platform::SceneObject* parent = LocationImageParent.Get()) Object().SetParent(parent);
    Object().SetActive(false);
}

} // namespace QRN::KX
