#include "frontend/KX_AllyRoulette.h"

#include "platform/object/SceneObject.h"

namespace QRN::KX {

void KX_AllyRoulette::Reset() {
    if (Platform::Label* label = _labelAllyName.Get()) label->SetText("");
    if (Platform::SpriteWidget* portrait = _spriteAlly.Get()) {
        portrait->SetSpriteName("");
        portrait->Object().SetActive(false);
    }
    if (Platform::SpriteWidget* border = _spriteBorder.Get()) border->Object().SetActive(false);
    if (Platform::TweenPosition* slide = _tweenAllyNameBg.Get()) {
        slide->ResetToBeginning();
        slide->SetEnabled(false);
        slide->Object().SetActive(false);
    }
}

} // namespace QRN::KX
