/*
 * Presents an ally in steps that the caller puts in order: Reset blanks the view, then portrait,
 * name background and name come in through separate calls. No step checks that an earlier one has
 * run, and a missing widget just drops its own part.
 */
#include "frontend/KX_AllyRoulette.h"

#include "content/KX_AllyModel.h"
#include "framework/QRNTools.h"
#include "ingame/ViewLooks.h"
#include "platform/object/SceneObject.h"
#include "ui/MiniViewBase.h"
#include "ui/OrvelExtensions.h"

namespace QRN::KX {

void KX_AllyRoulette::Reset() {
    if (Platform::Label* label = _labelAllyName.Get()) label->SetText("");
    if (Platform::SpriteWidget* portrait = _spriteAlly.Get()) {
        ViewLooks::ShowSprite(portrait, nullptr);
        portrait->Object().SetActive(false);
    }
    if (Platform::SpriteWidget* border = _spriteBorder.Get()) border->Object().SetActive(false);
    if (Platform::TweenPosition* slide = _tweenAllyNameBg.Get()) {
        // Rewound and stopped before its object is hidden, so a slide that was cut short does not
        // carry on when the object is activated again.
        slide->ResetToBeginning();
        slide->SetEnabled(false);
        slide->Object().SetActive(false);
    }
}

void KX_AllyRoulette::SetAllyPortrait(KX_AllyModel* ally) {
    if (Platform::SpriteWidget* portrait = _spriteAlly.Get()) {
        portrait->Object().SetActive(true);
        // A null ally still switches the portrait on, but without a sprite, and gets the grey
        // border below.
        ViewLooks::ShowSprite(portrait, ally ? ally->Icon.Asset() : nullptr);
    }
    if (Platform::SpriteWidget* border = _spriteBorder.Get()) {
        border->Object().SetActive(true);
        border->SetColor(ally && ally->IsElite ? Common::MiniViewBase<>::EnemyRed : Common::MiniViewBase<>::MildGrey);
    }
}

void KX_AllyRoulette::SetAllyName(const std::string& name) {
    if (Platform::Label* label = _labelAllyName.Get()) label->SetText(name);
}

Platform::Routine KX_AllyRoulette::CoroutineAnimateNameBackground() {
    Platform::Ref<Platform::TweenPosition> slide = _tweenAllyNameBg;
    if (!slide) co_return;
    // Reset leaves this object inactive, so it is switched on before the tween is rewound and
    // played.
    slide->Object().SetActive(true);
    slide->ResetToBeginning();
    co_await Common::QRNTools::CoroutinePlayForward(Platform::Ref<Platform::Tween>(slide.Get()), false);
}

void KX_AllyRoulette::FadeInAllyName(const std::string& name) {
    SetAllyName(name);
    // The fade runs as a coroutine of the label, not of this component.
    if (Platform::Label* label = _labelAllyName.Get()) label->StartCoroutine(Common::OrvelExtensions::FadeIn(label, kNameFadeSeconds));
}

} // namespace QRN::KX
