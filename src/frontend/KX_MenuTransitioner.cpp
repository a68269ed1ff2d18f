#include "frontend/KX_MenuTransitioner.h"

#include "framework/AudioController.h"
#include "framework/QRNTools.h"
#include "frontend/ISelectionMenu.h"
#include "frontend/KX_CampaignSelectController.h"
#include "frontend/KX_GameSetupController.h"
#include "frontend/KX_SavedGameController.h"
#include "frontend/KX_StartUpMenuController.h"
#include "frontend/SetupPages.h"
#include "ingame/KX_AudioExtension.h"
#include "platform/system/Application.h"
#include "ui/OrvelExtensions.h"

namespace QRN::KX {

using Common::OrvelExtensions;

namespace {
void SwitchMusic(const char* playlist) {
    if (Common::AudioController::IsInitialized()) Common::AudioController::Instance()->SwitchMusic(playlist, std::string(), -1.0f, -1.0f, 1.0f);
}
Platform::Ref<Platform::Panel> PanelOf(const Platform::Ref<Platform::SceneObject>& object) {
    return Platform::Ref<Platform::Panel>(object ? object->GetComponent<Platform::Panel>() : nullptr);
}
Platform::Ref<Platform::SceneObject> ObjectOf(const Platform::Component* component) {
    return Platform::Ref<Platform::SceneObject>(component ? component->ObjectPtr() : nullptr);
}
} // namespace

KX_GameSetupController* KX_MenuTransitioner::GameSetup() const { return SetupPages::Coordinator(); }

void KX_MenuTransitioner::Awake() {
    SetupPages::Bind(ButtonNewCampaign, this, [this] { OnNewCampaignClicked(); });
    SetupPages::Bind(ButtonNewRaid, this, [this] { OnNewRaidClicked(); });
    SetupPages::Bind(ButtonLoad, this, [this] { DisplayLoadCampaign(); });
    SetupPages::Bind(ButtonQuit, this, [this] { QuitApplication(); });
}

void KX_MenuTransitioner::OnEnable() {
    for (const auto& background : {PanelWarRoomBackground, PanelScoreScreenBackground})
        if (background) background->SetAlpha(1.0f);
    if (_spriteDarkening) {
        _spriteDarkening->Object().SetActive(true);
        _spriteDarkening->ResetToEnd();
        _spriteDarkening->Sample(1.0f, false);
        _spriteDarkening->SetEnabled(false);
    }
    StartCoroutine(CoroutineClearDarkening());
}

Platform::Routine KX_MenuTransitioner::CoroutineClearDarkening() {
    co_await Platform::WaitSeconds{0.5};
    Common::QRNTools::ResetPlayReverse(_spriteDarkening.Get());
}

void KX_MenuTransitioner::SetBlocker(bool raised) {
    if (_inputBlocker) _inputBlocker->SetActive(raised);
}

bool KX_MenuTransitioner::IsTabAnimating() const { return StartupMenu && StartupMenu->IsTabAnimating(); }

void KX_MenuTransitioner::BeforeLeavingTitle() {
    KX_AudioExtension::PlayDefaultButtonSound(true);
    if (StartupMenu) StartupMenu->CloseTabs();
}

void KX_MenuTransitioner::DisplaySetupMenu(bool isCampaign) {
    if (IsTabAnimating() || IsBlockingInput()) return;
    BeforeLeavingTitle();
    StartCoroutine(CoroutineToSetup(isCampaign, false));
}

void KX_MenuTransitioner::DisplayLoadCampaign() {
    if (IsTabAnimating() || IsBlockingInput()) return;
    BeforeLeavingTitle();
    StartCoroutine(CoroutineToSetup(false, true));
}

Platform::Routine KX_MenuTransitioner::CoroutineToSetup(bool isCampaign, bool load) {
    SetBlocker(true);
    if (load && WarRoomFX) WarRoomFX->Play();
    if (PanelTitleMenu) StartCoroutine(OrvelExtensions::CoroutineWipeHide(PanelTitleMenu, false));
    if (PanelWarRoomBackground) StartCoroutine(OrvelExtensions::CoroutineWipeShow(PanelWarRoomBackground, false));
    if (!load && WarRoomFX) WarRoomFX->Play();
    if (CampaignSetupMenu) co_await OrvelExtensions::CoroutineWipeShow(CampaignSetupMenu, false);
    if (KX_GameSetupController* setup = GameSetup()) {
        if (load)
            setup->ShowSavedGameMenu();
        else
            setup->ShowFirstMenu(isCampaign);
    }
    SetBlocker(false);
}

void KX_MenuTransitioner::DisplayMainMenu() {
    KX_GameSetupController* setup = GameSetup();
    if (setup && setup->InTransition) return;
    StartCoroutine(CoroutineSetupToTitle());
}

namespace {
bool IsShowing(const Platform::Component* page) { return page && page->Enabled() && page->Object().ActiveInHierarchy(); }
} // namespace

Platform::Routine KX_MenuTransitioner::CoroutineSetupToTitle() {
    SwitchMusic("ThemeMusic");
    Platform::Ref<KX_CampaignSelectController> campaigns(GameSetup() ? GameSetup()->CampaignSelectController.Get() : nullptr);
    Platform::Ref<KX_SavedGameController> saves(GameSetup() ? GameSetup()->SavedGameController.Get() : nullptr);
    if (IsShowing(campaigns.Get())) {
        KX_AudioExtension::PlayDefaultButtonSound(false);
        co_await campaigns->CoroutineHide();
        if (IsShowing(saves.Get())) co_await saves->CoroutineHide();
    } else if (IsShowing(saves.Get())) {
        co_await saves->CoroutineHide();
    }
    co_await CoroutineBackToTitle(CampaignSetupMenu, PanelWarRoomBackground);
    // The set-up has been left: it starts over, with no page in a transition.
    if (KX_GameSetupController* setup = GameSetup()) setup->Reset();
}

Platform::Routine KX_MenuTransitioner::CoroutineBackToTitle(Platform::Ref<Platform::Panel> from, Platform::Ref<Platform::Panel> background) {
    StartCoroutine(CoroutinePanelWipeTransition(ObjectOf(from.Get()), ObjectOf(PanelTitleMenu.Get()), true));
    if (StartupMenu) StartupMenu->HideButtons();
    if (background) co_await OrvelExtensions::CoroutineWipeHide(background, true);
    if (WarRoomFX) WarRoomFX->Stop(true, true);
    Platform::Ref<KX_StartUpMenuController> menu = StartupMenu;
    if (menu) co_await menu->AnimateMenuButtons();
}

void KX_MenuTransitioner::ShowMenuPanelFade(Platform::Ref<Platform::SceneObject> menuToHide, Platform::Ref<Platform::SceneObject> menuToShow) {
    KX_AudioExtension::PlayDefaultClickSound();
    if (!menuToHide || !menuToShow) return;
    StopAllCoroutines();
    StartCoroutine(CoroutinePanelWipeTransition(menuToHide, menuToShow, false));
}

Platform::Routine KX_MenuTransitioner::FadeTransition(Platform::Ref<Platform::SceneObject> toHide, Platform::Ref<Platform::SceneObject> toShow) {
    if (Platform::Ref<Platform::Panel> panel = PanelOf(toHide)) co_await OrvelExtensions::FadeOut(panel.Get(), kPanelFade, false);
    if (Platform::Ref<Platform::Panel> panel = PanelOf(toShow)) co_await OrvelExtensions::FadeIn(panel.Get(), kPanelFade);
}

void KX_MenuTransitioner::QuitApplication() { Platform::Application::Quit(); }

void KX_MenuTransitioner::EndStoppedChain() {
    if (KX_GameSetupController* setup = GameSetup()) setup->InTransition = false;
}

Platform::Routine KX_MenuTransitioner::CoroutineTransition(Platform::Routine toDoFirst, Platform::Routine toDoAfter) {
    const Platform::RoutineHandle first = StartCoroutine(std::move(toDoFirst));
    co_await first;
    if (first.WasStopped()) {
        EndStoppedChain();
        co_return;
    }
    const Platform::RoutineHandle after = StartCoroutine(std::move(toDoAfter));
    co_await after;
    if (after.WasStopped()) EndStoppedChain();
}

Platform::Routine KX_MenuTransitioner::CoroutineTransition(Platform::Routine toDoFirst, Platform::Routine toDoSecond, Platform::Routine toDoLast) {
    const Platform::RoutineHandle first = StartCoroutine(std::move(toDoFirst));
    co_await first;
    if (first.WasStopped()) {
        EndStoppedChain();
        co_return;
    }
    co_await CoroutineTransition(std::move(toDoSecond), std::move(toDoLast));
}

Platform::Routine KX_MenuTransitioner::HideMenuBlackFade(Platform::Ref<Platform::SceneObject> menuToHide, float duration) {
    if (!menuToHide) co_return;
    StopAllCoroutines();
    const Platform::RoutineHandle fade = StartCoroutine(CoroutinePanelFadeHide(menuToHide, duration));
    co_await fade;
}

Platform::Routine KX_MenuTransitioner::CoroutinePanelWipeTransition(Platform::Ref<Platform::SceneObject> menuToHide,
                                                                    Platform::Ref<Platform::SceneObject> menuToShow, bool reverse) {
    SetBlocker(true);
    if (Platform::Ref<Platform::Panel> hide = PanelOf(menuToHide)) StartCoroutine(OrvelExtensions::CoroutineWipeHide(hide, reverse));
    if (Platform::Ref<Platform::Panel> show = PanelOf(menuToShow)) co_await OrvelExtensions::CoroutineWipeShow(show, reverse);
    SetBlocker(false);
}

Platform::Routine KX_MenuTransitioner::CoroutinePanelFadeHide(Platform::Ref<Platform::SceneObject> menuToHide, float duration) {
    SetBlocker(true);
    if (Platform::Ref<Platform::Panel> panel = PanelOf(menuToHide)) StartCoroutine(OrvelExtensions::FadeOut(panel.Get(), duration, true));
    if (_spriteDarkening) {
        _spriteDarkening->Object().SetActive(true);
        _spriteDarkening->SetDuration(duration);
        co_await Common::QRNTools::CoroutinePlayForward(Platform::Ref<Platform::Tween>(_spriteDarkening.Get()));
    } else {
        co_await Platform::WaitSeconds{duration};
    }
    if (menuToHide) {
        ISelectionMenu* page = nullptr;
        for (const auto& c : menuToHide->Components())
            if ((page = dynamic_cast<ISelectionMenu*>(c.get()))) break;
        if (page)
            page->Hide();
        else
            menuToHide->SetActive(false);
    }
    SetBlocker(false);
}

Platform::Routine KX_MenuTransitioner::CoroutineFadeOutMenu() {
    if (!_spriteDarkening) co_return;
    _spriteDarkening->Sample(0.0f, false);
    co_await Common::QRNTools::CoroutinePlayForward(Platform::Ref<Platform::Tween>(_spriteDarkening.Get()));
}

} // namespace QRN::KX
