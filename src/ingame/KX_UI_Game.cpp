/*
 * Switches the interface between its scene layouts, decides whether a click on an element is
 * accepted, and runs the timed sequences for trackers, story background, turn banners and gain
 * pop-ups. Initialize creates the forced and locked lists, wires the HUD buttons and then calls
 * ResetForScene, which clears what the last scene left behind before it turns on the new scene's
 * panels. Button handlers pass through the lock flag, the two lists or IsShowingMessage, then open
 * a page or a dialog. The sequences are coroutines that share the lock and the transition flags
 * with those gates, so a sequence that sets or ends such a state also decides when clicks work
 * again.
 */
#include "ingame/KX_UI_Game.h"

#include <algorithm>
#include <string>

#include "content/KX_GameData.h"
#include "engine/KX_EnemyActivationController.h"
#include "framework/CameraController.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "frontend/KX_StartUpMenuController.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_UI_EdgesController.h"
#include "ingame/ViewLooks.h"
#include "platform/time/Time.h"
#include "platform/widgets/Button.h"
#include "platform/audio/AudioSource.h"
#include "framework/AudioController.h"
#include "ui/MessagePopup.h"

namespace QRN::KX {

namespace {

// An unset popup counts as closed, and so does one whose own switch is on while a parent is off,
// because the test is for being active in the hierarchy.
bool IsOpen(const Platform::Ref<Common::MessagePopup>& popup) { return popup && popup->Object().ActiveInHierarchy(); }

void HideAtOnce(const Platform::Ref<Common::MessagePopup>& popup) {
    if (popup) popup->Hide(false, nullptr);
}

// Among the set banners, the first that shows and is drawn with a material.
Platform::Renderer* FirstShownBanner(const std::vector<Platform::Ref<Platform::SceneObject>>& banners) {
    const auto set = static_cast<size_t>(std::count_if(banners.begin(), banners.end(), [](const auto& b) { return static_cast<bool>(b); }));
    for (size_t i = 0; i < set && i < banners.size(); ++i) {
        Platform::SceneObject* banner = banners[i].Get();
        if (!banner || !banner->ActiveInHierarchy()) continue;
        auto* renderer = banner->GetComponent<Platform::Renderer>();
        // Either kind of material will do, but a renderer with neither is passed over, because the
        // callers go straight on to read and write the colour of its material.
        if (renderer && (renderer->SharedMaterial() || renderer->HasMaterialCopy())) return renderer;
    }
    return nullptr;
}

// Mixes the four channels linearly and does not clamp t, so the caller has to keep it between 0
// and 1. With alpha 0.3 to 0.7 and t = 0.5 the result is 0.3 + 0.4 * 0.5 = 0.5.
Platform::Color Lerp(const Platform::Color& from, const Platform::Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

} // namespace

// ---- click gate ----

bool KX_UI_Game::CanClickElement(UI_Element element) const {
    // The surge priority and the log stay usable whatever a tutorial or a transition locks.
    if (element == UI_Element::ActivationSurgePriority || element == UI_Element::Log) return true;
    if (_isLocked) return false;
    // An unset or empty forced list restricts nothing; once it has an entry it becomes the list of
    // what may be clicked. With Skills forced, Inventory is refused here, while Skills goes on to
    // the locked test below, so an element in both lists is still refused.
    if (_forcedUIElements && !_forcedUIElements->empty() && !Contains(_forcedUIElements, element)) return false;
    return !Contains(_lockedUIElements, element);
}

bool KX_UI_Game::IsForcedElement(UI_Element element) const { return Contains(_forcedUIElements, element); }

// The lists are optionals that stay unset until Initialize fills them, so an early call is dropped
// instead of creating a list. Keeping entries unique means one Remove undoes any number of adds;
// the lists do not count how often an element was added.
void KX_UI_Game::AddOnce(ElementList& list, UI_Element element) {
    if (list && !Contains(list, element)) list->push_back(element);
}

void KX_UI_Game::Remove(ElementList& list, UI_Element element) {
    if (list) std::erase(*list, element);
}

// An unset list contains nothing, which lets CanClickElement work before Initialize has run.
bool KX_UI_Game::Contains(const ElementList& list, UI_Element element) {
    return list && std::find(list->begin(), list->end(), element) != list->end();
}

// ---- messages ----

bool KX_UI_Game::IsShowingMessage() const {
    // The two animation flags count as messages although no dialog is open, so handlers that ask
    // here also hold back during a roulette or a banner change. A flag left set would block them
    // for good, which is why ResetForScene clears both.
    return IsOpen(MessageDialog) || IsOpen(MessageDialogInterrupt) || IsOpen(MessageDialogTutorial) || IsOpen(MessageDialogWorldmap) ||
           IsOpen(MessageDialogWorldmapTutorial) || IsOpen(MessageDialogTask) || IsSpawnRandomAnimating || IsTurnTransitioning;
}

// Outside a mission a non-null popup is accepted without looking at the others. In a mission, with
// the main, tutorial and interrupt dialogs all open, the main one fails on the tutorial test, the
// tutorial one fails on the interrupt test, and the interrupt one reaches the last line and
// passes.
bool KX_UI_Game::IsTopMessagePopup(const Common::MessagePopup* popup) const {
    if (!popup) return false;
    if (KX_LevelLoader::CurrentScene() != Scene::Game) return true;
    const bool isMain = popup == MessageDialog.Get();
    if (isMain && IsOpen(MessageDialogTutorial)) return false;
    if (isMain || popup == MessageDialogTutorial.Get()) return !IsOpen(MessageDialogInterrupt);
    return true;
}

// ---- layout ----

void KX_UI_Game::SetPanels(bool title, bool shared, bool worldmap, bool game, bool storyBackground) {
    // Takes the state of the five panels together, so a scene that calls this cannot keep a panel
    // on from the scene before.
    SetActive(PanelTitlescreen, title);
    SetActive(PanelSharedGameWorldmap, shared);
    SetActive(PanelWorldmap, worldmap);
    SetActive(PanelGame, game);
    SetActive(PanelStoryBG, storyBackground);
}

void KX_UI_Game::HideTrackers() {
    // The enemy tracker is not hidden here; its visibility is driven through its own coroutine in
    // the story background sequence.
    if (HeroMenu) HeroMenu->Hide();
    if (AllyMenu) AllyMenu->Hide();
}

// The steps before the switch apply to whichever scene comes next and put things into a neutral
// state; the cases then turn on what their scene needs. A step moved below the switch would undo
// the layout, for instance by hiding the trackers a mission has just shown.
void KX_UI_Game::ResetForScene(Scene scene) {
    Object().SetActive(true);
    for (auto* popup : {&MessageDialog, &MessageDialogTutorial, &MessageDialogWorldmap, &MessageDialogWorldmapTutorial, &MessageDialogInterrupt,
                        &MessageDialogTask})
        HideAtOnce(*popup);
    HideTrackers();
    if (KX_EnemyActivationPopup* card = EnemyActivationPopup.Get()) {
        card->Hide(false);
        card->SetPausedActivationVisibility(false, false);
    }
    KX_EnemyActivationController::CloseInfoDialogs(nullptr, false);
    if (MenuPage) MenuPage->LoadMenuButtons();
    // Unlike HideMenusExcept, this list includes OperationsPage, and the pages go without their
    // fade because the layout changes at once.
    for (KX_PageControllerBase* page : {static_cast<KX_PageControllerBase*>(MenuPage.Get()), static_cast<KX_PageControllerBase*>(LogPage.Get()),
                                        static_cast<KX_PageControllerBase*>(InventoryPage.Get()), static_cast<KX_PageControllerBase*>(SkillsPage.Get()),
                                        static_cast<KX_PageControllerBase*>(OperationsPage.Get())})
        if (page) page->Hide(false);
    SetActive(ButtonCloseDrawer, false);
    SetActive(ButtonMedPack, false);
    SetActive(LabelMedpacs, false);
    if (LogPage) LogPage->IsMissionLog = scene == Scene::Game;
    // The bars have to be out before the switch, because the world map case brings its own bars
    // back in.
    if (KX_UI_EdgesController::IsInitialized()) KX_UI_EdgesController::Instance()->HideAll(false);
    if (RuleDisplayer) RuleDisplayer->ClearRules();
    SetActive(HUD, false);
    if (KX::MissionSelector* panel = MissionSelector.Get()) panel->Reset();
    if (Platform::TextureWidget* background = TaskBackground.Get()) {
        background->Object().SetActive(false);
        // Rewinds the fade as well as switching the object off, so the next story background does
        // not begin from a half-played or finished fade.
        if (auto* fade = background->GetComponent<Platform::TweenAlpha>()) {
            fade->SetFactor(0.0f);
            fade->Sample(0.0f);
        }
    }
    // A tutorial's restrictions belong to the scene that set them; carried over, they could refuse
    // clicks on elements that no step there would ever release.
    ClearForcedElements();
    ClearLockedElements();
    // A roulette or a banner change cut off by the scene change would leave every tap refused.
    IsSpawnRandomAnimating = false;
    IsTurnTransitioning = false;
    // On is the default for the scenes; the mission case turns it off again further down.
    SetAudioListener(true);

    switch (scene) {
    case Scene::Titlescreen:
        SetPanels(true, false, false, false, false);
        // The set-up starts over (its record, its page handlers, the difficulty pictures).
        if (KX_GameSetupController* setup = GameSetupController.Get()) {
            setup->Reset();
            // Leaving the title released them.
            if (KX_CampaignSelectController* campaigns = setup->CampaignSelectController.Get()) campaigns->LoadCampaignTextures();
        }
        break;
    case Scene::WorldMap:
        SetActive(HUD, true);
        SetPanels(false, true, true, false, true);
        HideTrackers();
        if (PanelWarRoomBackground) PanelWarRoomBackground->Object().SetActive(false);
        // Run here: the edge controller may be switched off until the sequence switches it on.
        if (KX_UI_EdgesController::IsInitialized()) StartCoroutine(KX_UI_EdgesController::Instance()->CoroutineCampaign(true, false));
        if (KX::MissionSelector* panel = MissionSelector.Get()) panel->ResetLocationBackground();
        break;
    case Scene::Game:
        SetActive(HUD, true);
        SetPanels(false, true, false, true, true);
        if (HeroMenu) HeroMenu->Show();
        // Started after Show, since the fade changes the alpha of the panel on the tracker's
        // parent and does not show the tracker itself when that panel exists.
        StartCoroutine(CoroutineFadeInHeroMenu());
        if (AllyMenu) AllyMenu->Show();
        if (PanelWarRoomBackground) PanelWarRoomBackground->Object().SetActive(false);
        SetActive(ButtonMedPack, true);
        SetActive(LabelMedpacs, true);
        if (EnemyMenu) BannerFadeIn(EnemyMenu->EnemyBanner);
        if (HeroMenu) BannersFadeIn(HeroMenu->HeroBanners);
        if (AllyMenu) BannersFadeIn(AllyMenu->AllyBanners);
        // The board camera hears the mission.
        SetAudioListener(false);
        break;
    case Scene::DemoScene:
    case Scene::CampaignPromo:
        SetPanels(false, false, false, false, false);
        break;
    // These two leave the five panels as the previous scene had them, but the general reset above
    // has still run, so the HUD, popups and trackers are off.
    case Scene::Loading:
    case Scene::Cutscene:
        break;
    }
}

void KX_UI_Game::ResetTitlescreen() {
    // An unset panel leaves both lookups null, so both errors are logged and nothing is switched.
    Platform::SceneObject* panel = PanelTitlescreen.Get();
    auto* startUp = panel ? panel->GetComponentInChildren<KX_StartUpMenuController>(true) : nullptr;
    if (startUp)
        startUp->Object().SetActive(true);
    else
        Common::QRNDebug::LogError("No startup controller!");
    auto* setup = panel ? panel->GetComponentInChildren<KX_GameSetupController>(true) : nullptr;
    if (setup)
        setup->Object().SetActive(false);
    else
        Common::QRNDebug::LogError("No setup controller!");
}

void KX_UI_Game::SetAudioListener(bool enabled) {
    // Does nothing while there is no audio controller, so a layout can be applied before the audio
    // is set up.
    if (!Common::AudioController::IsInitialized()) return;
    if (auto* listener = Common::AudioController::Instance()->GetComponent<Platform::AudioListener>()) listener->SetEnabled(enabled);
}

// ---- hero tracker fades ----

Platform::Routine KX_UI_Game::CoroutineFadeHeroMenu(bool fadeIn) {
    constexpr float kSeconds = 0.25f;
    KX_HeroMenu* menu = HeroMenu.Get();
    if (!menu) co_return;
    // The alpha belongs to a panel on the tracker's parent object, not to the tracker. If there is
    // no parent or it has no panel, there is nothing to fade and the tracker is switched directly.
    Platform::SceneObject* parent = menu->Object().Parent();
    Platform::Ref<Platform::Panel> panel(parent ? parent->GetComponent<Platform::Panel>() : nullptr);
    if (!panel) {
        menu->Object().SetActive(fadeIn);
        co_return;
    }
    const float from = fadeIn ? 0.0f : 1.0f, to = fadeIn ? 1.0f : 0.0f;
    // Switched on for a fade-out too, and left on afterwards at alpha 0; after a fade-out the
    // tracker is invisible, not inactive.
    panel->Object().SetActive(true);
    // The alpha moves linearly with the frame time: 0.125 s into a fade-in it is 0.125 / 0.25 =
    // 0.5. The panel is tested again on each pass because it can be destroyed while the coroutine
    // waits for the next frame.
    for (float t = 0.0f; t < kSeconds && panel; t += Platform::Time::DeltaTime()) {
        panel->SetAlpha(from + (to - from) * (t / kSeconds));
        co_await Platform::WaitNextFrame{};
    }
    // The loop stops before writing a value at or past the full time, so the exact end value is
    // set here.
    if (panel) panel->SetAlpha(to);
}

// ---- story background ----

Platform::Routine KX_UI_Game::CoroutineAnimateStoryBGVisibility(bool toShow) {
    Platform::Ref<Platform::TextureWidget> background = TaskBackground;
    if (!background) co_return;
    // Showing twice is refused before the lock is taken. Hiding has no such test and runs its
    // whole sequence even when the background is already off.
    if (toShow && background->Object().ActiveInHierarchy()) {
        Common::QRNDebug::LogWarning("Please use 'ChangeImageLive' to change images while the TaskBackground is on.");
        co_return;
    }
    co_await Platform::WaitEndOfFrame{};
    // From here on clicks are refused, and both ways out below release the lock themselves. A new
    // early return placed after this line has to do the same, or the interface stays locked.
    _isLocked = true;
    // Read once, so the steps after the waits keep to the same branch even if the current scene
    // changes meanwhile.
    const Scene scene = KX_LevelLoader::CurrentScene();
    // The background is tested again because a frame's end has passed since the first check.
    Platform::Ref<Platform::Tween> fade(background ? background->GetComponent<Platform::TweenAlpha>() : nullptr);
    if (toShow) {
        if (scene == Scene::Game) {
            // The enemy tracker runs as a coroutine of its own while the hero fade is awaited, so
            // both leave together; the background then appears without waiting for the enemy side.
            if (EnemyMenu) EnemyMenu->StartCoroutine(EnemyMenu->CoroutineEnemyTrackerVisibility(false, true));
            co_await CoroutineFadeOutHeroMenu();
        } else if (scene == Scene::WorldMap) {
            // The map's credits and mission list fade out, then its edge bars slide away.
            if (OperationsPage && OperationsPage->TweenCurrency) OperationsPage->TweenCurrency->PlayReverse();
            if (OperationsPage) co_await Common::QRNTools::CoroutinePlayReverse(Platform::Ref<Platform::Tween>(OperationsPage->TweenMissionSelection.Get()));
            if (KX_UI_EdgesController::IsInitialized()) co_await KX_UI_EdgesController::Instance()->CoroutineCampaign(false, true);
        }
        if (background) background->Object().SetActive(true);
        if (fade) co_await Common::QRNTools::CoroutinePlayForward(fade, true);
        _isLocked = false;
        co_return;
    }
    // Hiding mirrors showing: the background goes first, and the trackers or map controls return
    // once it no longer covers them.
    if (fade) co_await Common::QRNTools::CoroutinePlayReverse(fade, true);
    if (background) background->Object().SetActive(false);
    if (scene == Scene::Game) {
        if (EnemyMenu) EnemyMenu->StartCoroutine(EnemyMenu->CoroutineEnemyTrackerVisibility(true, true));
        co_await CoroutineFadeInHeroMenu();
    } else if (scene == Scene::WorldMap) {
        if (KX_UI_EdgesController::IsInitialized()) co_await KX_UI_EdgesController::Instance()->CoroutineCampaign(true, true);
        if (OperationsPage && OperationsPage->TweenCurrency) OperationsPage->TweenCurrency->PlayForward();
        if (OperationsPage && OperationsPage->TweenMissionSelection) OperationsPage->TweenMissionSelection->PlayForward();
    }
    // The picture is let go after the object has been switched off, so no empty background is
    // seen.
    if (background) background->SetTexture(nullptr);
    _isLocked = false;
}

// Plays the colour tween one way, swaps the picture at its far end and plays it back, which hides
// the change. Without a colour tween the picture is swapped straight away.
Platform::Routine KX_UI_Game::CoroutineAnimateStoryBGImage(Platform::AssetPtr newTexture) {
    Platform::Ref<Platform::TextureWidget> background = TaskBackground;
    if (!background) co_return;
    Platform::Ref<Platform::Tween> tint(background->GetComponent<Platform::TweenColor>());
    if (tint) co_await Common::QRNTools::CoroutinePlay(tint, true);
    // The widget may have been destroyed while the tint was playing, so it is tested again before
    // use.
    if (!background) co_return;
    background->SetTexture(std::move(newTexture));
    if (tint) co_await Common::QRNTools::CoroutinePlay(tint, false);
}

// ---- turn banners ----

void KX_UI_Game::SetTurnBanner(bool showHeroBanner, bool showEnemyBanner) { StartCoroutine(CoroutineTurnBanner(showHeroBanner, showEnemyBanner)); }

// The awaited steps last as long as their pauses, not their fades. On a change to the heroes' turn
// the enemy side starts at 0 s, the hero and ally sides at about 0.3 s, and the flag clears at
// about 0.6 s, while the last fades run on to about 0.8 s. When both arguments are equal the sides
// change together and the flag clears after about 0.3 s.
Platform::Routine KX_UI_Game::CoroutineTurnBanner(bool showHeroBanner, bool showEnemyBanner) {
    using Banners = std::vector<Platform::Ref<Platform::SceneObject>>;
    // A missing menu leaves its beam and banners empty; BannerVisibility then changes nothing for
    // that side but still waits its pause, so the timing stays the same.
    Platform::Ref<Common::UITweenShowHide> heroBeam, allyBeam, enemyBeam;
    Banners heroBanners, allyBanners, enemyBanners;
    if (KX_HeroMenu* menu = HeroMenu.Get()) {
        heroBeam = menu->HeroBeam;
        heroBanners = menu->HeroBanners;
    }
    if (KX_AllyMenu* menu = AllyMenu.Get()) {
        allyBeam = menu->AllyBeam;
        allyBanners = menu->AllyBanners;
    }
    if (KX_EnemyMenu* menu = EnemyMenu.Get()) {
        enemyBeam = menu->EnemyBeam;
        enemyBanners = {menu->EnemyBanner};
    }
    if (showHeroBanner && !showEnemyBanner) {
        co_await BannerVisibility(false, enemyBeam, enemyBanners);
        StartCoroutine(BannerVisibility(true, allyBeam, allyBanners));
        co_await BannerVisibility(true, heroBeam, heroBanners);
    } else if (!showHeroBanner && showEnemyBanner) {
        StartCoroutine(BannerVisibility(false, allyBeam, allyBanners));
        co_await BannerVisibility(false, heroBeam, heroBanners);
        co_await BannerVisibility(true, enemyBeam, enemyBanners);
    } else {
        StartCoroutine(BannerVisibility(showHeroBanner, heroBeam, heroBanners));
        StartCoroutine(BannerVisibility(showHeroBanner, allyBeam, allyBanners));
        co_await BannerVisibility(showEnemyBanner, enemyBeam, enemyBanners);
    }
    // Each branch has to arrive here, since IsShowingMessage keeps reporting a message until the
    // flag is cleared.
    IsTurnTransitioning = false;
}

// The beam and the banner list are taken by value because some calls are started and not awaited:
// the coroutine can outlive the caller's variables, and a reference would then dangle.
Platform::Routine KX_UI_Game::BannerVisibility(bool show, Platform::Ref<Common::UITweenShowHide> beam,
                                              std::vector<Platform::Ref<Platform::SceneObject>> banners) {
    // The fade is started on its own and not awaited, so it overlaps with the beam and with the
    // next side's change.
    if (Platform::Renderer* banner = FirstShownBanner(banners)) StartCoroutine(FadeBannerAlpha(show, Platform::Ref<Platform::Renderer>(banner)));
    if (beam) {
        const Platform::SceneObject& beamObject = beam->Object();
        // A beam already in the wanted state is left alone, so its sound is heard only on a real
        // change. A beam that is switched on under an inactive parent matches neither branch.
        if (show && !beamObject.ActiveInHierarchy() && !beamObject.ActiveSelf()) {
            KX_AudioExtension::PlayBeamONSound();
            beam->Show(true);
        } else if (!show && beamObject.ActiveInHierarchy() && beamObject.ActiveSelf()) {
            KX_AudioExtension::PlayBeamOFFSound();
            beam->Hide(true);
        }
    }
    co_await Platform::WaitSeconds{kBannerPauseSeconds};
}

Platform::Routine KX_UI_Game::FadeBannerAlpha(bool fadeIn, Platform::Ref<Platform::Renderer> banner) {
    if (!banner) co_return;
    // Starts from the colour the banner has now instead of a fixed level, so a fade that begins at
    // an in-between alpha does not jump.
    const Platform::Color start = banner->GetMaterial()->GetColor();
    Platform::Color end = start;
    end.a = fadeIn ? kBannerOnAlpha : kBannerOffAlpha;
    // Progress comes from the clock and not from counted frames, so a long frame shortens the
    // number of steps but not the duration.
    const double startTime = Platform::Time::TimeSinceStart();
    while (banner) {
        const double elapsed = Platform::Time::TimeSinceStart() - startTime;
        // Past the limit the exact end colour is written and the coroutine ends; this also keeps
        // the Lerp factor from going above 1.
        if (elapsed > kBannerFadeSeconds) {
            banner->GetMaterial()->SetColor(end);
            co_return;
        }
        banner->GetMaterial()->SetColor(Lerp(start, end, static_cast<float>(elapsed / kBannerFadeSeconds)));
        co_await Platform::WaitNextFrame{};
    }
}

void KX_UI_Game::BannersFadeIn(const std::vector<Platform::Ref<Platform::SceneObject>>& banners) {
    Platform::Renderer* banner = FirstShownBanner(banners);
    if (!banner) return;
    Platform::Color clear = banner->GetMaterial()->GetColor();
    clear.a = 0.0f;
    banner->GetMaterial()->SetColor(clear);
    // Passing false is right even though the banner appears: it selects the resting alpha of 0.3
    // as the target, and since the alpha was just set to 0, the fade rises. Half way, at 0.25 s,
    // it stands at 0.15.
    StartCoroutine(FadeBannerAlpha(false, Platform::Ref<Platform::Renderer>(banner)));
}

// ---- gain pop-ups ----

Platform::Routine KX_UI_Game::CoroutineAnimateGained(Platform::Ref<Platform::TweenTransform> tweener, std::string messageKey, int valueGained,
                                                    bool plural) {
    KX_AudioExtension::PlayGainAnimation();
    if (!tweener) co_return;
    // Zero counts as a gain and is shown with a plus sign.
    const bool positive = valueGained >= 0;
    Platform::SceneObject& popup = tweener->Object();
    // The minus comes from the number itself, so just a gain needs a sign added. A gain of 3
    // medpacks passes "+", "3" and "s"; a loss of 1 passes an empty sign, "-1" and no ending.
    if (auto* label = popup.GetComponentInChildren<Platform::Label>(true))
        label->SetText(ViewLooks::FormatKey(messageKey, {positive ? "+" : "", std::to_string(valueGained), plural ? "s" : ""}));
    popup.SetActive(true);
    if (auto* alpha = popup.GetComponent<Platform::TweenAlpha>()) {
        // The pop-up object is reused, so its alpha tween has to be rewound, or a second gain
        // would start from the end of the last one.
        alpha->ResetToBeginning();
        alpha->PlayForward();
    }
    Platform::Ref<Platform::TweenColor> colour(popup.GetComponent<Platform::TweenColor>());
    if (!positive && colour) colour->PlayForward();
    Platform::Ref<Platform::Tween> move(tweener.Get());
    co_await Common::QRNTools::CoroutinePlayForward(move, true);
    // The object may be gone after the wait. From here on it is reached through the reference
    // again, not through the popup variable taken before the wait.
    if (!tweener) co_return;
    // Undoes the loss colour so that the next gain does not inherit it.
    if (!positive && colour) colour->ResetToBeginning();
    tweener->Object().SetActive(false);
}

// ---- pages ----

void KX_UI_Game::HideMenusExcept(const KX_PageControllerBase* keep) {
    for (KX_PageControllerBase* page : {static_cast<KX_PageControllerBase*>(InventoryPage.Get()), static_cast<KX_PageControllerBase*>(LogPage.Get()),
                                        static_cast<KX_PageControllerBase*>(SkillsPage.Get()), static_cast<KX_PageControllerBase*>(MenuPage.Get())})
        if (page && page != keep) page->Hide(true);
    // Cleared even when one page is kept; SetPageVisibility therefore sets the new page type after
    // this call, not before it.
    _currentPage = GamePageType::None;
}

// With false the page and the type are ignored: whichever page is current is cleared, and nothing
// is hidden.
void KX_UI_Game::SetPageVisibility(KX_PageControllerBase* page, bool isVisible, GamePageType type) {
    if (!isVisible) {
        _currentPage = GamePageType::None;
        return;
    }
    // The page itself stays: a hide and a show of one fade would leave it flagged open but off.
    HideMenusExcept(page);
    if (page) page->Open();
    _currentPage = type;
}

void KX_UI_Game::SetSkillsPageVisibility(bool isVisible) { SetPageVisibility(SkillsPage.Get(), isVisible, GamePageType::Skills); }
void KX_UI_Game::SetLogPageVisibility(bool isVisible) { SetPageVisibility(LogPage.Get(), isVisible, GamePageType::Log); }
void KX_UI_Game::SetMenuPageVisibility(bool isVisible) { SetPageVisibility(MenuPage.Get(), isVisible, GamePageType::Menu); }
// Opening this page closes the other four, but opening one of those does not close this one,
// because HideMenusExcept leaves OperationsPage out.
void KX_UI_Game::SetCityPageVisibility(bool isVisible) { SetPageVisibility(OperationsPage.Get(), isVisible, GamePageType::City); }

void KX_UI_Game::SetInventoryPageVisibility(bool isVisible, bool isSelectionMode) {
    if (isVisible && InventoryPage) InventoryPage->IsItemSelectionMode = isSelectionMode;
    SetPageVisibility(InventoryPage.Get(), isVisible, GamePageType::Inventory);
}

// ---- HUD ----

void KX_UI_Game::RecordTutorialClick(UI_Element element) {
    // Outside a tutorial, or without the global variables, the last recorded element is left
    // unchanged.
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    if (globals && globals->IsTutorial()) LastTutorialClicked = element;
}

void KX_UI_Game::OnTrainingButtonClicked() {
    if (!SkillsPage || !CanClickElement(UI_Element::Skills)) return;
    SetSkillsPageVisibility(!SkillsPage->IsVisible());
    // Recorded after the gate has let the click through, so a refused click never counts as a
    // tutorial step. The other page buttons keep the same order.
    RecordTutorialClick(UI_Element::Skills);
}

void KX_UI_Game::OnInventoryButtonClicked() {
    if (!InventoryPage || !CanClickElement(UI_Element::Inventory)) return;
    SetInventoryPageVisibility(!InventoryPage->IsVisible(), false);
    RecordTutorialClick(UI_Element::Inventory);
}

void KX_UI_Game::OnLogButtonClicked() {
    if (!LogPage) return;
    // Its own gate: the lock flag does not stop it, a tutorial's lists do.
    if (_forcedUIElements && !_forcedUIElements->empty() && !Contains(_forcedUIElements, UI_Element::Log)) return;
    if (Contains(_lockedUIElements, UI_Element::Log)) return;
    SetLogPageVisibility(!LogPage->IsVisible());
    RecordTutorialClick(UI_Element::Log);
}

void KX_UI_Game::OnMenuButtonClicked() {
    if (!MenuPage || !CanClickElement(UI_Element::InGameMenu)) return;
    // The menu stays reachable over the story dialog.
    if ((IsShowingMessage() || KX_LevelLoader::IsLoading()) && !IsOpen(MessageDialogTask)) return;
    SetMenuPageVisibility(!MenuPage->IsVisible());
    RecordTutorialClick(UI_Element::InGameMenu);
}

void KX_UI_Game::OnMedPackButtonClicked() {
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    // With no medpack left, or outside a mission, the click ends without a sound or a dialog.
    if (KX_LevelLoader::CurrentScene() != Scene::Game || !globals || globals->MedpackCount() <= 0) return;
    if (IsShowingMessage() || IsOpen(MessageDialogInterrupt) || KX_EnemyActivationController::IsEnemyActivationRunning()) return;
    if (!MessageDialogInterrupt) return;
    KX_AudioExtension::PlayDefaultClickSound();
    // Nothing is spent here; the count changes in the callback, after a confirmation. The callback
    // holds a plain pointer to the hub, which Initialize keeps alive across scene loads.
    MessageDialogInterrupt->ShowConfirmCancelMessage(Common::LocalizationPacket("UI_MEDPACK_CONFIRMATION"), Common::LocalizationPacket::ConfirmPacket,
                                                    Common::LocalizationPacket::CancelPacket, Common::PopupOptions(),
                                                    [this](bool confirm) { ChangeMedPackCountConfirmation(confirm); });
}

void KX_UI_Game::ChangeMedPackCountConfirmation(bool confirm) {
    // Closed for either answer, so a cancel also takes the dialog away before returning.
    if (MessageDialogInterrupt) MessageDialogInterrupt->Hide();
    KX_AudioExtension::PlayDefaultClickSound();
    if (!confirm) return;
    // The count is changed first, then the pop-up is started; with -1 it shows no plural ending
    // and plays the loss colour.
    KX_GameData::ChangeMedPackCount(-1);
    AnimateMedpackGained(-1);
    KX_AudioExtension::PlayMedPackSound();
}

void KX_UI_Game::OnButtonCloseDrawer() {
    // While a message is showing, the tap is ignored and the catcher stays on.
    if (!IsShowingMessage()) SetActive(ButtonCloseDrawer, false);
}

void KX_UI_Game::ResetGameViewCamera() {
    if (KX_LevelLoader::CurrentScene() != Scene::Game || !Common::CameraController::IsInitialized()) return;
    Common::CameraController::Instance()->ResetOrbit(0.0f);
    Common::CameraController::ForceZoom(0.0f);
}

bool KX_UI_Game::IsValid() {
    // Uses Existing so that asking has no side effect when there is no hub. The test covers the
    // members named below; others, such as OperationsPage, can still be unset when this returns
    // true.
    const KX_UI_Game* hub = Existing();
    return hub && hub->HeroMenu && hub->AllyMenu && hub->EnemyMenu && hub->RewardSkillMenu && hub->MenuPage && hub->LogPage && hub->InventoryPage &&
           hub->SkillsPage;
}

void KX_UI_Game::WireHudButtons() {
    // Pairs each button's reference with its handler, so a new HUD button needs one more row here.
    const std::pair<Platform::Ref<Platform::SceneObject>*, void (KX_UI_Game::*)()> buttons[] = {
        {&ButtonTraining, &KX_UI_Game::OnTrainingButtonClicked}, {&ButtonInventory, &KX_UI_Game::OnInventoryButtonClicked},
        {&ButtonLog, &KX_UI_Game::OnLogButtonClicked},           {&ButtonMenu, &KX_UI_Game::OnMenuButtonClicked},
        {&ButtonMedPack, &KX_UI_Game::OnMedPackButtonClicked},   {&ButtonCloseDrawer, &KX_UI_Game::OnButtonCloseDrawer}};
    for (const auto& [object, handler] : buttons) {
        // An unset object or one without a Button component is skipped silently, and the remaining
        // buttons are still wired.
        auto* button = *object ? (*object)->GetComponent<Platform::Button>() : nullptr;
        // The handler is copied into the lambda because the table is local and gone by the time a
        // click arrives.
        if (button) button->onClick.Add(this, [this, handler = handler] { (this->*handler)(); });
    }
}

void KX_UI_Game::SetMedPackCount(int medPackCount) {
    Platform::Label* label = LabelMedPackCount.Get();
    if (!label) return;
    // Zero still shows as "0"; the label goes off from -1 downwards, though its text is updated in
    // that case too.
    label->Object().SetActive(medPackCount >= 0);
    label->SetText(std::to_string(medPackCount));
}

void KX_UI_Game::StartSceneObject(Platform::SceneObject* object, bool keepActive) {
    // An object that is already active is left on, even when keepActive is false.
    if (!object || object->ActiveInHierarchy()) return;
    object->SetActive(true);
    if (!keepActive) object->SetActive(false);
}

// ---- lifecycle ----

void KX_UI_Game::Initialize() {
    Platform::DontDestroyOnLoad(&Object());
    // Until this point the list setters do nothing, so the lists have to exist before other code
    // adds tutorial restrictions.
    _forcedUIElements.emplace();
    _forcedUIElements->reserve(8);
    _lockedUIElements.emplace();
    _lockedUIElements->reserve(8);
    // The HUD and the main dialog run their creation hooks once now, so a first show finds them set up.
    StartSceneObject(HUD.Get(), true);
    StartSceneObject(MessageDialog.Get(), false);
    // The armory binds the world map's armory button when it wakes.
    StartSceneObject(OperationsPage.Get(), false);
    WireHudButtons();
    _isLocked = false;
    // Comes last because it needs the objects started above and decides their final state; the
    // HUD, for example, was left on and is now switched to suit the current scene.
    ResetForScene(KX_LevelLoader::CurrentScene());
}

void KX_UI_Game::Shutdown() {
    // A second hub (a scene loaded twice) takes its whole object with it.
    if (IsInitialized() && Instance() != this) Platform::Destroy(ObjectPtr());
}

} // namespace QRN::KX
