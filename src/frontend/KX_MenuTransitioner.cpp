/*
 * Runs each screen change as a coroutine. A public method decides whether the move may begin, and
 * its routine then wipes or fades panels: steps begun with StartCoroutine run side by side, and
 * co_await marks the ones the sequence waits for. The input blocker guards set-up, score and panel
 * moves, and InTransition additionally guards the collection screen. Chained steps are awaited
 * through handles, because a black fade or panel wipe may stop them midway and the set-up's own
 * flag must then be released.
 */
#include "frontend/KX_MenuTransitioner.h"

#include "framework/AudioController.h"
#include "framework/QRNTools.h"
#include "frontend/ISelectionMenu.h"
#include "content/KX_ProductModel.h"
#include "content/KX_UserCollectionManager.h"
#include "frontend/KX_CampaignSelectController.h"
#include "frontend/KX_CollectionManager.h"
#include "frontend/KX_GameSetupController.h"
#include "frontend/KX_SavedGameController.h"
#include "frontend/KX_ScoreScreenController.h"
#include "frontend/KX_StartUpMenuController.h"
#include "frontend/SetupPages.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_UI_EdgesController.h"
#include "platform/assets/resources/Resources.h"
#include "platform/system/Application.h"
#include "ui/OrvelExtensions.h"

namespace QRN::KX {

using Common::OrvelExtensions;

namespace {
// Does nothing before the audio controller exists, so the menus also run without it.
void SwitchMusic(const char* playlist) {
    if (Common::AudioController::IsInitialized()) Common::AudioController::Instance()->SwitchMusic(playlist, std::string(), -1.0f, -1.0f, 1.0f);
}
// Turns an empty object or one without a panel into an empty Ref, which lets callers look up and
// test in a single if.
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
    SetupPages::Bind(ButtonCollection, this, [this] { DisplayCollectionManager(); });
    SetupPages::Bind(ButtonScoreScreen, this, [this] { DisplayScoreScreen(); });
    SetupPages::Bind(ButtonCollectionBack, this, [this] { ReturnFromCollectionManager(); });
    SetupPages::Bind(ButtonScoreScreenBack, this, [this] { ReturnFromScoreScreen(); });
    SetupPages::Bind(ButtonCollectionWarningClose, this, [this] { HideWarningDialogue(); });
}

void KX_MenuTransitioner::OnEnable() {
    for (const auto& background : {PanelWarRoomBackground, PanelScoreScreenBackground})
        if (background) background->SetAlpha(1.0f);
    // Jumps the darkening to its end value and disables the tween, so the menu starts covered and
    // stays so until CoroutineClearDarkening plays it backwards.
    if (_spriteDarkening) {
        _spriteDarkening->Object().SetActive(true);
        _spriteDarkening->ResetToEnd();
        _spriteDarkening->Sample(1.0f, false);
        _spriteDarkening->SetEnabled(false);
    }
    StartCoroutine(CoroutineClearDarkening());
}

Platform::Routine KX_MenuTransitioner::CoroutineClearDarkening() {
    // Holds the cover for half a second after enabling, before it begins to lift.
    co_await Platform::WaitSeconds{0.5};
    Common::QRNTools::ResetPlayReverse(_spriteDarkening.Get());
}

void KX_MenuTransitioner::SetBlocker(bool raised) {
    if (_inputBlocker) _inputBlocker->SetActive(raised);
}

bool KX_MenuTransitioner::IsTabAnimating() const { return StartupMenu && StartupMenu->IsTabAnimating(); }

// Call it only after the guards have passed, since it already plays the sound and closes the tabs.
// The sound's flag is true here and false on the ways back to the title.
void KX_MenuTransitioner::BeforeLeavingTitle() {
    KX_AudioExtension::PlayDefaultButtonSound(true);
    if (StartupMenu) StartupMenu->CloseTabs();
}

void KX_MenuTransitioner::DisplaySetupMenu(bool isCampaign) {
    // The running move keeps the blocker raised, so a second click during it is dropped here and
    // cannot start an overlapping sequence.
    if (IsTabAnimating() || IsBlockingInput()) return;
    BeforeLeavingTitle();
    StartCoroutine(CoroutineToSetup(isCampaign, false));
}

void KX_MenuTransitioner::DisplayLoadCampaign() {
    if (IsTabAnimating() || IsBlockingInput()) return;
    BeforeLeavingTitle();
    // The first argument has no effect when loading: the routine reads isCampaign only in its
    // other branch.
    StartCoroutine(CoroutineToSetup(false, true));
}

Platform::Routine KX_MenuTransitioner::CoroutineToSetup(bool isCampaign, bool load) {
    SetBlocker(true);
    if (load && WarRoomFX) WarRoomFX->Play();
    if (PanelTitleMenu) StartCoroutine(OrvelExtensions::CoroutineWipeHide(PanelTitleMenu, false));
    if (PanelWarRoomBackground) StartCoroutine(OrvelExtensions::CoroutineWipeShow(PanelWarRoomBackground, false));
    if (!load && WarRoomFX) WarRoomFX->Play();
    // The one wipe that is awaited. The title and background move alongside it, and the page opens
    // only once its panel is in place.
    if (CampaignSetupMenu) co_await OrvelExtensions::CoroutineWipeShow(CampaignSetupMenu, false);
    // Looked up after the wipe instead of before it, so no plain pointer is held across the wait.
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
    // This is the coordinator's flag for its page changes, not the InTransition of this class.
    if (setup && setup->InTransition) return;
    StartCoroutine(CoroutineSetupToTitle());
}

namespace {
// True only for a component that is enabled and whose object and parents are all active; null
// counts as not showing.
bool IsShowing(const Platform::Component* page) { return page && page->Enabled() && page->Object().ActiveInHierarchy(); }
} // namespace

Platform::Routine KX_MenuTransitioner::CoroutineSetupToTitle() {
    SwitchMusic("ThemeMusic");
    // Held as Refs because they are used again after waits, during which the pages could be
    // destroyed.
    Platform::Ref<KX_CampaignSelectController> campaigns(GameSetup() ? GameSetup()->CampaignSelectController.Get() : nullptr);
    Platform::Ref<KX_SavedGameController> saves(GameSetup() ? GameSetup()->SavedGameController.Get() : nullptr);
    // The campaign page goes first, and the saves page is tested again after it has hidden. With
    // only the saves page up, that one is hidden; with neither, the wipe starts at once.
    if (IsShowing(campaigns.Get())) {
        KX_AudioExtension::PlayDefaultButtonSound(false);
        co_await campaigns->CoroutineHide();
        if (IsShowing(saves.Get())) co_await saves->CoroutineHide();
    } else if (IsShowing(saves.Get())) {
        co_await saves->CoroutineHide();
    }
    // Awaited before the reset, so the pages are not changed while their panel is still leaving
    // the screen.
    co_await CoroutineBackToTitle(CampaignSetupMenu, PanelWarRoomBackground);
    // The set-up has been left: it starts over, with no page in a transition.
    if (KX_GameSetupController* setup = GameSetup()) setup->Reset();
}

// Both Refs are taken by value: the coroutine keeps its own copies, where references to a caller's
// temporaries, such as the result of PanelOf(), could dangle after the first wait.
Platform::Routine KX_MenuTransitioner::CoroutineBackToTitle(Platform::Ref<Platform::Panel> from, Platform::Ref<Platform::Panel> background) {
    StartCoroutine(CoroutinePanelWipeTransition(ObjectOf(from.Get()), ObjectOf(PanelTitleMenu.Get()), true));
    // The buttons are hidden as the title comes in, so that AnimateMenuButtons() can bring them on
    // once the background has gone.
    if (StartupMenu) StartupMenu->HideButtons();
    if (background) co_await OrvelExtensions::CoroutineWipeHide(background, true);
    // Stopped only after the background's wipe, so the effect keeps running while the background
    // is still partly visible.
    if (WarRoomFX) WarRoomFX->Stop(true, true);
    Platform::Ref<KX_StartUpMenuController> menu = StartupMenu;
    if (menu) co_await menu->AnimateMenuButtons();
}

// ---- collection screen ----

namespace {
KX_CollectionManager* CollectionOf(const Platform::Ref<Platform::SceneObject>& object) {
    return object ? object->GetComponent<KX_CollectionManager>() : nullptr;
}
KX_ScoreScreenController* ScoresOf(const Platform::Ref<Platform::SceneObject>& object) {
    return object ? object->GetComponent<KX_ScoreScreenController>() : nullptr;
}
// An empty panel ends the routine at once, so callers can start a fade for a part that may be
// missing.
Platform::Routine FadePanel(Platform::Ref<Platform::Panel> panel, bool in) {
    if (!panel) co_return;
    if (in)
        co_await OrvelExtensions::FadeIn(panel.Get(), KX_MenuTransitioner::kPanelFade);
    else
        co_await OrvelExtensions::FadeOut(panel.Get(), KX_MenuTransitioner::kPanelFade, false);
}
} // namespace

void KX_MenuTransitioner::DisplayCollectionManager() {
    // The blocker alone is not enough: the panel wipe lowers it when it finishes, while the edges
    // and fades may still be running. InTransition covers that remainder.
    if (IsTabAnimating() || IsBlockingInput() || InTransition) return;
    BeforeLeavingTitle();
    StartCoroutine(CoroutineToCollection());
}

Platform::Routine KX_MenuTransitioner::CoroutineToCollection() {
    InTransition = true;
    SwitchMusic("KessanWarRoomMusic");
    Platform::Ref<Platform::Panel> screen = PanelOf(CollectionManagerMenu);
    KX_CollectionManager* collection = CollectionOf(CollectionManagerMenu);
    // Refs to the two panels are taken now because they are needed after the waits; the plain
    // collection pointer is not used beyond this point.
    Platform::Ref<Platform::Panel> meter(collection ? collection->PanelCollectionMeter.Get() : nullptr);
    Platform::Ref<Platform::Panel> items(collection ? collection->PanelCollectionItems.Get() : nullptr);
    // The screen is made transparent and its two parts are switched off before the wipe shows it,
    // so the contents do not appear ahead of the fades below.
    if (screen) screen->SetAlpha(0.0f);
    if (meter) meter->Object().SetActive(false);
    if (items) items->Object().SetActive(false);
    StartCoroutine(CoroutinePanelWipeTransition(ObjectOf(PanelTitleMenu.Get()), CollectionManagerMenu, false));
    if (PanelWarRoomBackground) StartCoroutine(OrvelExtensions::CoroutineWipeShow(PanelWarRoomBackground, false));
    if (WarRoomFX) WarRoomFX->Play();
    // Not awaited, so the screen can open while pictures are still loading.
    StartCoroutine(CoroutineLoadProductImages());
    // A fixed second for the wipes started above; it does not follow their actual length, so
    // slower wipes would need a longer wait.
    co_await Platform::WaitSeconds{1.0};
    if (KX_UI_EdgesController::IsInitialized()) co_await KX_UI_EdgesController::Instance()->CoroutineCollectionManager(true, true);
    StartCoroutine(FadePanel(meter, true));
    StartCoroutine(FadePanel(items, true));
    // All three fades take kPanelFade, 0.25 seconds, so waiting for this one covers the other two
    // as well before the flag drops.
    co_await FadePanel(screen, true);
    InTransition = false;
}

void KX_MenuTransitioner::ReturnFromCollectionManager() {
    if (InTransition) return;
    KX_AudioExtension::PlayDefaultButtonSound(false);
    // Saved before it is loaded again, so the reload reads the choices just made; in the opposite
    // order it could replace them with older ones.
    KX_UserCollectionManager::SaveUserCollection();
    KX_UserCollectionManager::LoadUserCollection();
    if (KX_CollectionManager* collection = CollectionOf(CollectionManagerMenu)) collection->ResetButtonsState();
    StartCoroutine(CoroutineCollectionToTitle());
}

Platform::Routine KX_MenuTransitioner::CoroutineCollectionToTitle() {
    InTransition = true;
    if (CollectionManagerMenu) CollectionManagerMenu->SetActive(true);
    KX_CollectionManager* collection = CollectionOf(CollectionManagerMenu);
    Platform::Ref<Platform::Panel> meter(collection ? collection->PanelCollectionMeter.Get() : nullptr);
    Platform::Ref<Platform::Panel> items(collection ? collection->PanelCollectionItems.Get() : nullptr);
    StartCoroutine(FadePanel(meter, false));
    StartCoroutine(FadePanel(items, false));
    // Only the screen's fade is awaited; the meter and items fade beside it over the same time,
    // and the edges move once all are gone.
    if (Platform::Ref<Platform::Panel> screen = PanelOf(CollectionManagerMenu))
        co_await OrvelExtensions::FadeOut(screen.Get(), kPanelFade, true);
    if (KX_UI_EdgesController::IsInitialized()) co_await KX_UI_EdgesController::Instance()->CoroutineCollectionManager(false, true);
    SwitchMusic("ThemeMusic");
    // Runs beside the return to the title, so freeing the pictures does not hold up the wipe.
    StartCoroutine(CoroutineUnloadProductImages());
    co_await CoroutineBackToTitle(PanelOf(CollectionManagerMenu), PanelWarRoomBackground);
    InTransition = false;
}

void KX_MenuTransitioner::HideWarningDialogue() { StartCoroutine(CoroutineHideWarning()); }

Platform::Routine KX_MenuTransitioner::CoroutineHideWarning() {
    // A local copy, tested again after the tween because the dialogue may be destroyed while it
    // plays. Deactivating it any earlier would cut the fade short.
    Platform::Ref<Platform::TweenAlpha> warning = CollectionWarningDialogue;
    if (!warning) co_return;
    co_await Common::QRNTools::CoroutinePlayReverse(Platform::Ref<Platform::Tween>(warning.Get()));
    if (warning) warning->Object().SetActive(false);
}

Platform::Routine KX_MenuTransitioner::CoroutineLoadProductImages() {
    // A copy: the catalogue's lists may be rebuilt while the pictures load.
    const std::vector<KX_ProductModel*> products = KX_UserCollectionManager::GetProductCollection(false);
    // Each picture is awaited before the next is requested, so ten products mean ten loads in a
    // row, not ten at once. Null entries are skipped.
    for (KX_ProductModel* product : products)
        if (product) co_await product->Image.LoadAsync();
}

Platform::Routine KX_MenuTransitioner::CoroutineUnloadProductImages() {
    // Nothing is awaited inside this loop, so the list cannot be rebuilt between two steps and no
    // copy is needed as it is for loading.
    for (KX_ProductModel* product : KX_UserCollectionManager::GetProductCollection(false))
        if (product) product->Image.Unload();
    // Comes after every picture has been released, since only assets no longer in use can be
    // collected.
    if (Platform::Resources* resources = Platform::Resources::Current()) co_await resources->UnloadUnusedAssets();
}

// ---- hall of fame ----

void KX_MenuTransitioner::DisplayScoreScreen() {
    BeforeLeavingTitle();
    StartCoroutine(CoroutineToScoreScreen());
}

Platform::Routine KX_MenuTransitioner::CoroutineToScoreScreen() {
    SetBlocker(true);
    if (PanelTitleMenu) StartCoroutine(OrvelExtensions::CoroutineWipeHide(PanelTitleMenu, false));
    if (PanelScoreScreenBackground) StartCoroutine(OrvelExtensions::CoroutineWipeShow(PanelScoreScreenBackground, false));
    if (CampaignSetupMenu) co_await OrvelExtensions::CoroutineWipeShow(CampaignSetupMenu, false);
    // The edges move only after the panel is in, and the scores are shown after the edges; the
    // blocker stays up until then.
    if (KX_UI_EdgesController::IsInitialized()) co_await KX_UI_EdgesController::Instance()->CoroutineScoreScreen(true, true);
    if (KX_ScoreScreenController* scores = ScoresOf(ScoreScreenController)) scores->Show();
    SetBlocker(false);
}

void KX_MenuTransitioner::ReturnFromScoreScreen() {
    KX_AudioExtension::PlayDefaultButtonSound(false);
    StartCoroutine(CoroutineScoreScreenToTitle());
}

Platform::Routine KX_MenuTransitioner::CoroutineScoreScreenToTitle() {
    SetBlocker(true);
    // The reverse of the way in: the scores go first, then the edges, and only then do the panels
    // wipe back to the title.
    if (KX_ScoreScreenController* scores = ScoresOf(ScoreScreenController)) scores->Hide();
    if (KX_UI_EdgesController::IsInitialized()) co_await KX_UI_EdgesController::Instance()->CoroutineScoreScreen(false, true);
    StartCoroutine(CoroutinePanelWipeTransition(ScoreScreenController, ObjectOf(PanelTitleMenu.Get()), true));
    if (StartupMenu) StartupMenu->HideButtons();
    if (PanelScoreScreenBackground) co_await OrvelExtensions::CoroutineWipeHide(PanelScoreScreenBackground, true);
    if (WarRoomFX) WarRoomFX->Stop(true, true);
    Platform::Ref<KX_StartUpMenuController> menu = StartupMenu;
    if (menu) co_await menu->AnimateMenuButtons();
    SetBlocker(false);
}

void KX_MenuTransitioner::ShowMenuPanelFade(Platform::Ref<Platform::SceneObject> menuToHide, Platform::Ref<Platform::SceneObject> menuToShow) {
    KX_AudioExtension::PlayDefaultClickSound();
    if (!menuToHide || !menuToShow) return;
    // Cancels whatever sequence is running, which may have been about to lower the blocker. The
    // wipe started next raises and lowers it itself, so input comes back.
    StopAllCoroutines();
    StartCoroutine(CoroutinePanelWipeTransition(menuToHide, menuToShow, false));
}

// Strictly one after the other: 0.25 seconds out, then 0.25 in, about half a second with both
// panels. A missing panel drops its half, and the blocker is not touched.
Platform::Routine KX_MenuTransitioner::FadeTransition(Platform::Ref<Platform::SceneObject> toHide, Platform::Ref<Platform::SceneObject> toShow) {
    if (Platform::Ref<Platform::Panel> panel = PanelOf(toHide)) co_await OrvelExtensions::FadeOut(panel.Get(), kPanelFade, false);
    if (Platform::Ref<Platform::Panel> panel = PanelOf(toShow)) co_await OrvelExtensions::FadeIn(panel.Get(), kPanelFade);
}

void KX_MenuTransitioner::QuitApplication() { Platform::Application::Quit(); }

// A stopped step never reaches its own ending, so the set-up's flag is cleared here; left true, it
// would make DisplayMainMenu() refuse every call.
void KX_MenuTransitioner::EndStoppedChain() {
    if (KX_GameSetupController* setup = GameSetup()) setup->InTransition = false;
}

Platform::Routine KX_MenuTransitioner::CoroutineTransition(Platform::Routine toDoFirst, Platform::Routine toDoAfter) {
    // Started through a handle rather than awaited directly, because the handle can tell a stopped
    // step from a finished one.
    const Platform::RoutineHandle first = StartCoroutine(std::move(toDoFirst));
    co_await first;
    // The second routine has not been started at this point and is discarded with this one, so a
    // stopped hide is not followed by its show.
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
    // The last two steps become a chain of their own. If the second is stopped, the inner call
    // clears the flag and the third never starts.
    co_await CoroutineTransition(std::move(toDoSecond), std::move(toDoLast));
}

Platform::Routine KX_MenuTransitioner::HideMenuBlackFade(Platform::Ref<Platform::SceneObject> menuToHide, float duration) {
    if (!menuToHide) co_return;
    // The stop must come before the fade is started, or it would cancel the fade along with the
    // rest.
    StopAllCoroutines();
    const Platform::RoutineHandle fade = StartCoroutine(CoroutinePanelFadeHide(menuToHide, duration));
    co_await fade;
}

// Only the show wipe is awaited, so it alone decides how long input is blocked; the hide runs
// beside it.
Platform::Routine KX_MenuTransitioner::CoroutinePanelWipeTransition(Platform::Ref<Platform::SceneObject> menuToHide,
                                                                    Platform::Ref<Platform::SceneObject> menuToShow, bool reverse) {
    SetBlocker(true);
    if (Platform::Ref<Platform::Panel> hide = PanelOf(menuToHide)) StartCoroutine(OrvelExtensions::CoroutineWipeHide(hide, reverse));
    if (Platform::Ref<Platform::Panel> show = PanelOf(menuToShow)) co_await OrvelExtensions::CoroutineWipeShow(show, reverse);
    SetBlocker(false);
}

Platform::Routine KX_MenuTransitioner::CoroutinePanelFadeHide(Platform::Ref<Platform::SceneObject> menuToHide, float duration) {
    SetBlocker(true);
    // The page's fade and the darkening share one duration, so awaiting the darkening, or the
    // plain wait when there is none, covers both.
    if (Platform::Ref<Platform::Panel> panel = PanelOf(menuToHide)) StartCoroutine(OrvelExtensions::FadeOut(panel.Get(), duration, true));
    if (_spriteDarkening) {
        _spriteDarkening->Object().SetActive(true);
        // The new duration stays on the tween, so a later CoroutineFadeOutMenu() plays at this
        // length too.
        _spriteDarkening->SetDuration(duration);
        co_await Common::QRNTools::CoroutinePlayForward(Platform::Ref<Platform::Tween>(_spriteDarkening.Get()));
    } else {
        co_await Platform::WaitSeconds{duration};
    }
    // Tested again because the object may have been destroyed during the fade.
    if (menuToHide) {
        ISelectionMenu* page = nullptr;
        // Takes the first component that implements ISelectionMenu and lets it hide itself; an
        // object without one is simply deactivated.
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
    // Set to the clear end first, so the fade covers the whole range even if the screen was left
    // partly dark. Nothing here lifts it again afterwards.
    _spriteDarkening->Sample(0.0f, false);
    co_await Common::QRNTools::CoroutinePlayForward(Platform::Ref<Platform::Tween>(_spriteDarkening.Get()));
}

} // namespace QRN::KX
