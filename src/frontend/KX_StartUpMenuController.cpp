/*
 * Runs the title menu from the first frame to the opening of its tabs. Start launches
 * CoroutineStartupMenu, which goes straight to the logo or stops at the reminder, whose closing
 * rejoins the same path at CoroutineDisplayLogoAndButtons. HideButtons gathers the button tweens
 * that AnimateMenuButtons later plays, so it has to run first. Each tab moves through a chain of
 * tween callbacks, with IsAnimating set from the first step to the last, and ToggleTab ignores
 * clicks while either tab is moving.
 */
#include "frontend/KX_StartUpMenuController.h"

#include "framework/AudioController.h"
#include "framework/QRNPlayerPrefs.h"
#include "framework/QRNTools.h"
#include "framework/Version.h"
#include "framework/Links.h"
#include "framework/WebLinks.h"
#include "frontend/SetupPages.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_UI_Game.h"
#include "platform/assets/resources/Resources.h"
#include "platform/render/Texture.h"

namespace QRN::KX {

using Common::QRNPlayerPrefs;
using Common::QRNTools;

namespace {
Platform::Ref<Platform::Tween> AsTween(Platform::Tween* tween) { return Platform::Ref<Platform::Tween>(tween); }
void SetTweenObjectActive(Platform::Tween* tween, bool active) {
    if (tween) tween->Object().SetActive(active);
}
} // namespace

// ---- tab ----

void KX_TitlescreenTab::OpenTab() {
    // Set before anything else, because without tweens the whole chain runs inside this call and
    // clears the flag again before it returns.
    IsAnimating = true;
    if (TweenTabWidth) TweenTabWidth->ClearOnFinished();
    // Height runs alongside the width and has no callback. The width tween alone decides when the
    // next stage begins.
    if (TweenTabHeight) TweenTabHeight->PlayForward();
    if (TweenTabWidth) {
        TweenTabWidth->SetOnFinished(this, [this] { OpenTabAnimationCallback(); });
        TweenTabWidth->PlayForward();
    } else {
        // A missing tween must still continue the chain, or IsAnimating would stay true and block
        // both tabs.
        OpenTabAnimationCallback();
    }
    if (ParentButton) ParentButton->SetNormalSprite(kOpenSprite);
}

void KX_TitlescreenTab::OpenTabAnimationCallback() {
    if (TweenTabWidth) TweenTabWidth->ClearOnFinished();
    // The tab counts as open once its frame has grown, while IsAnimating stays true until the
    // buttons are in.
    IsOpen = true;
    if (TweenButtons) {
        TweenButtons->SetOnFinished(this, [this] { AnimationFinishedCallback(); });
        TweenButtons->PlayForward();
    } else {
        AnimationFinishedCallback();
    }
}

// Opening in reverse order: the buttons go first, and the frame shrinks in the callback.
void KX_TitlescreenTab::CloseTab() {
    IsAnimating = true;
    if (TweenButtons) {
        TweenButtons->ClearOnFinished();
        TweenButtons->SetOnFinished(this, [this] { CloseTabAnimationCallback(); });
        TweenButtons->PlayReverse();
    } else {
        CloseTabAnimationCallback();
    }
    if (ParentButton) ParentButton->SetNormalSprite(kClosedSprite);
}

void KX_TitlescreenTab::CloseTabAnimationCallback() {
    if (TweenButtons) TweenButtons->ClearOnFinished();
    // Already counts as closed while the frame is still shrinking. IsAnimating keeps clicks out
    // until that ends.
    IsOpen = false;
    if (TweenTabHeight) TweenTabHeight->PlayReverse();
    if (TweenTabWidth) {
        TweenTabWidth->SetOnFinished(this, [this] { AnimationFinishedCallback(); });
        TweenTabWidth->PlayReverse();
    } else {
        AnimationFinishedCallback();
    }
}

// Shared last step of opening and closing. Both handlers are removed so that a later play of
// either tween cannot trigger an old stage.
void KX_TitlescreenTab::AnimationFinishedCallback() {
    if (TweenTabWidth) TweenTabWidth->ClearOnFinished();
    if (TweenButtons) TweenButtons->ClearOnFinished();
    IsAnimating = false;
}

Platform::Routine KX_TitlescreenTab::DelayedOpenTab() {
    // A fixed head start for the other tab's closing. It does not wait for that animation to
    // report its end.
    co_await Platform::WaitSeconds{0.2};
    OpenTab();
}

// Undoes Hide by activating the objects again, then puts each tween at its start.
void KX_TitlescreenTab::Reset() {
    for (Platform::Tween* tween : {static_cast<Platform::Tween*>(TweenTabWidth.Get()), static_cast<Platform::Tween*>(TweenTabHeight.Get()),
                                   static_cast<Platform::Tween*>(TweenButtons.Get())}) {
        if (!tween) continue;
        tween->Object().SetActive(true);
        // Sampling applies the starting value to the widget at once, the factor makes the next
        // PlayForward begin there, and disabling stops the tween from running on by itself.
        tween->Sample(0.0f, false);
        tween->SetFactor(0.0f);
        tween->SetEnabled(false);
    }
}

void KX_TitlescreenTab::Hide() {
    SetTweenObjectActive(TweenTabWidth.Get(), false);
    SetTweenObjectActive(TweenButtons.Get(), false);
}

// ---- menu ----

void KX_StartUpMenuController::Awake() {
    SetupPages::Bind(ButtonCloseReminder, this, [this] { HideCompanionReminder(); });
    // The tab buttons are handled here and not in the tab, because opening one tab may first have
    // to close the other.
    if (NewGameTab && NewGameTab->ParentButton) SetupPages::Bind(NewGameTab->ParentButton, this, [this] { OnNewGameButtonClicked(); });
    if (MoreTab && MoreTab->ParentButton) SetupPages::Bind(MoreTab->ParentButton, this, [this] { OnMoreButtonClicked(); });
    SetupPages::Bind(ButtonRules, this, [this] { OpenWebRules(); });
}

void KX_StartUpMenuController::OpenWebRules() {
    KX_AudioExtension::PlayDefaultClickSound();
    Common::WebLinks::Open(Common::Links::kRulesPage);
}

void KX_StartUpMenuController::Start() { StartCoroutine(CoroutineStartupMenu()); }

Platform::Routine KX_StartUpMenuController::CoroutineStartupMenu() {
    // Comes before the first wait, so the buttons are out of sight during the transition, and it
    // collects them while they are still active.
    HideButtons();
    if (IntroAnim) IntroAnim->Object().SetActive(false);
    if (Common::AudioController::IsInitialized()) Common::AudioController::Instance()->FadeInMusic(kThemeMusic, 4.0f, 1.0f, nullptr, false);
    KX_UI_Game* hub = KX_UI_Game::Existing();
    // Awaited, so neither reminder nor logo starts before the transition has played. Without a hub
    // the step is skipped.
    if (hub && hub->SceneTransitioner) co_await QRNTools::CoroutinePlayReverse(AsTween(hub->SceneTransitioner.Get()), true);
    // A preference that was never stored counts as true. This branch ends the routine, and closing
    // the reminder starts the logo instead.
    if (QRNPlayerPrefs::GetBool(kFirstStartupPref, true)) {
        co_await Platform::WaitSeconds{1.0};
        ShowCompanionReminder();
        co_return;
    }
    StartCoroutine(CoroutineDisplayLogoAndButtons());
    ClearReminderPicture();
}

void KX_StartUpMenuController::ClearReminderPicture() {
    if (Platform::TextureWidget* picture = TextureCompanionReminder.Get(); picture && picture->MainTexture()) {
        // Unloading comes before the widget is cleared, since the texture is reached through the
        // widget and would be null afterwards.
        if (Platform::Resources* resources = Platform::Resources::Current()) resources->Unload(picture->MainTexture());
        picture->SetTexture(nullptr);
    }
}

void KX_StartUpMenuController::ShowCompanionReminder() {
    if (Platform::TextureWidget* picture = TextureCompanionReminder.Get())
        if (Platform::Resources* resources = Platform::Resources::Current()) picture->SetTexture(resources->Load<Platform::Texture>(kReminderPicture));
    SetTweenObjectActive(CompanionAlpha.Get(), true);
    if (CompanionAlpha) CompanionAlpha->PlayForward();
    if (CompanionScale) CompanionScale->PlayForward();
    KX_AudioExtension::PlayWindowOpenSound();
}

void KX_StartUpMenuController::HideCompanionReminder() {
    // Ignores a click while the reminder is closing or not shown. A second run would start the
    // logo and button sequence twice.
    if (_reminderClosing || !CompanionAlpha || !CompanionAlpha->Object().ActiveSelf()) return;
    StartCoroutine(CoroutineHideCompanionReminder());
}

Platform::Routine KX_StartUpMenuController::CoroutineHideCompanionReminder() {
    _reminderClosing = true;
    // Stored on closing and not on showing, so quitting with the reminder still open brings it
    // back at the next start.
    QRNPlayerPrefs::SetBool(kFirstStartupPref, false);
    if (CompanionAlpha) CompanionAlpha->PlayReverse();
    // Alpha and scale run together and just the scale is awaited. The object and its picture go
    // after that, so they do not vanish in the middle of the animation.
    co_await QRNTools::CoroutinePlayReverse(AsTween(CompanionScale.Get()));
    SetTweenObjectActive(CompanionAlpha.Get(), false);
    ClearReminderPicture();
    _reminderClosing = false;
    StartCoroutine(CoroutineDisplayLogoAndButtons());
}

Platform::Routine KX_StartUpMenuController::CoroutineDisplayLogoAndButtons() {
    if (IntroAnim) {
        IntroAnim->Object().SetActive(true);
        IntroAnim->Play(kLogoState);
    }
    QRNPlayerPrefs::SetString(kLastVersionPref, Common::Version::AppVersion());
    co_await Platform::WaitSeconds{1.5};
    // Started without waiting, so the next delay runs beside the buttons. The animator is switched
    // off about 1.5 + 1.6 = 3.1 seconds after the logo began.
    StartCoroutine(AnimateMenuButtons());
    co_await Platform::WaitSeconds{1.6};
    if (IntroAnim) IntroAnim->SetEnabled(false);
}

Platform::Routine KX_StartUpMenuController::AnimateMenuButtons() {
    if (Platform::SceneObject* buttons = MenuButtons.Get()) {
        buttons->SetActive(true);
        co_await QRNTools::CoroutinePlayForward(AsTween(buttons->GetComponent<Platform::TweenScale>()), true);
    }
    // Loops over a copy because the routine pauses inside the loop, and a HideButtons call in a
    // pause would clear _tweens and invalidate the iterators.
    const auto tweens = _tweens;
    for (const auto& tween : tweens) {
        if (!tween) continue;
        tween->Object().SetActive(true);
        QRNTools::ResetPlayForward(tween.Get());
        KX_AudioExtension::PlayButtonSlideInSound();
        // Staggers the buttons: with four of them, the last starts about 0.45 seconds after the
        // first.
        co_await Platform::WaitSeconds{0.15};
    }
    // HideButtons had hidden the tabs. They return at their closed size once the last button has
    // been started.
    if (MoreTab) MoreTab->Reset();
    if (NewGameTab) NewGameTab->Reset();
    _startupDone = true;
}

void KX_StartUpMenuController::HideButtons() {
    _tweens.clear();
    // Takes just the buttons active at this moment, so it must precede the hiding below. A call
    // while the menu is already hidden leaves the list empty, and no button would slide in.
    if (Platform::Grid* grid = GridButtons.Get())
        for (Platform::SceneObject* child : grid->GetChildList())
            if (auto* slide = child->GetComponent<Platform::TweenPosition>(); slide && child->ActiveInHierarchy()) _tweens.emplace_back(slide);
    for (const auto& tween : _tweens) tween->Object().SetActive(false);
    SetupPages::SetActive(MenuButtons, false);
    if (MoreTab) MoreTab->Hide();
    if (NewGameTab) NewGameTab->Hide();
}

namespace {
void ToggleTab(KX_StartUpMenuController& menu, KX_TitlescreenTab* tab, KX_TitlescreenTab* other) {
    if (!tab || menu.IsTabAnimating()) return;
    if (tab->IsOpen) {
        tab->CloseTab();
    } else if (other && other->IsOpen) {
        // The other tab starts closing now and this one opens after the delay, so the two frames
        // do not grow and shrink from the same moment.
        other->CloseTab();
        tab->StartCoroutine(tab->DelayedOpenTab());
    } else {
        tab->OpenTab();
    }
}
} // namespace

void KX_StartUpMenuController::OnNewGameButtonClicked() { ToggleTab(*this, NewGameTab.Get(), MoreTab.Get()); }

void KX_StartUpMenuController::OnMoreButtonClicked() { ToggleTab(*this, MoreTab.Get(), NewGameTab.Get()); }

void KX_StartUpMenuController::CloseTabs() {
    // Past this check at least one tab is open, so if it is not MoreTab it must be NewGameTab.
    if (!IsTabOpened()) return;
    if (MoreTab && MoreTab->IsOpen)
        MoreTab->CloseTab();
    else if (NewGameTab)
        NewGameTab->CloseTab();
}

} // namespace QRN::KX
