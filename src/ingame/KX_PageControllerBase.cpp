/*
 * Shows and hides a page, at once or through a fade that runs as a coroutine. The open and close
 * buttons add sound and checks, then call the virtual Show and Hide. _isVisible changes when a
 * fade starts, not when it ends, while _fade holds the one running sequence so that the opposite
 * call can stop it.
 */
#include "ingame/KX_PageControllerBase.h"

#include "content/KX_GameData.h"
#include "framework/QRNTools.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_UI_Game.h"

namespace QRN::KX {

void KX_PageControllerBase::Awake() {
    if (ButtonClose) ButtonClose->onClick.Add(this, [this] { OnButtonCloseClicked(); });
}

// A stopped fade never reaches its own last lines, so the input blocker it raised is lowered here.
void KX_PageControllerBase::StopFade() {
    if (!_fade.IsRunning()) return;
    StopCoroutine(_fade);
    _fade = {};
    if (InputBlocker) InputBlocker->SetActive(false);
}

void KX_PageControllerBase::Show(bool tween) {
    // A hide still fading would switch the page off at its end, under a page flagged visible.
    const bool wasFading = _fade.IsRunning();
    StopFade();
    Object().SetActive(true);
    if (tween)
        _fade = StartCoroutine(CoroutineShow());
    else if (wasFading && MenuTween) {
        // The stopped hide left the page partly faded; jumping to the tween's end makes it fully
        // shown.
        MenuTween->SetEnabled(false);
        MenuTween->ResetToEnd();
    }
    _isVisible = true;
}

void KX_PageControllerBase::Hide(bool tween) {
    if (!_isVisible) return;
    StopFade();
    // On an inactive object the fade is skipped and the page just switched off.
    if (tween && Object().ActiveInHierarchy())
        _fade = StartCoroutine(CoroutineHide());
    else
        Object().SetActive(false);
    _isVisible = false;
}

void KX_PageControllerBase::OnButtonOpenClicked() {
    if (_isVisible) return;
    KX_AudioExtension::PlayWindowOpenSound();
    Show(true);
}

void KX_PageControllerBase::OnButtonCloseClicked() {
    if (!_isVisible) return;
    const KX_UI_Game* hub = KX_UI_Game::Existing();
    // A refused click leaves the page open, without sound or tutorial record.
    if (!IsLogPage() && !BypassElementBlock && hub && !hub->CanClickElement(UI_Element::TrainingInventoryLogFullscreenClose)) return;
    KX_AudioExtension::PlayWindowCloseSound();
    Hide(true);
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    if (RecordsTutorialClose() && globals && globals->IsTutorial()) KX_UI_Game::LastTutorialClicked = UI_Element::TrainingInventoryLogFullscreenClose;
}

Platform::Routine KX_PageControllerBase::CoroutineShow() {
    if (InputBlocker) InputBlocker->SetActive(true);
    Platform::Ref<Platform::Tween> tween(MenuTween.Get());
    if (tween) co_await Common::QRNTools::CoroutinePlayForward(tween);
    if (InputBlocker) InputBlocker->SetActive(false);
}

Platform::Routine KX_PageControllerBase::CoroutineHide() {
    if (InputBlocker) InputBlocker->SetActive(true);
    Platform::Ref<Platform::Tween> tween(MenuTween.Get());
    if (tween) co_await Common::QRNTools::CoroutinePlayReverse(tween);
    if (InputBlocker) InputBlocker->SetActive(false);
    // Last: switching the page off ends this sequence.
    Object().SetActive(false);
}

} // namespace QRN::KX
