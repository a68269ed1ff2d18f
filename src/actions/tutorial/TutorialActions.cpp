/*
 * Runs the tutorial messages and the small actions that steer the interface: click gate, arrows,
 * trackers, pages, highlights, objective and story background. Most do their work in OnEnter and
 * finish there, even when the hub or a page is absent, so a script does not stall on them. Waiting
 * for a click means polling the shared KX_UI_Game::LastTutorialClicked in OnUpdate and setting it
 * back to Invalid once it matches. The tutorial message changes the gate on entry and undoes that
 * in OnExit; the background action may finish later, from a coroutine.
 */
#include "actions/tutorial/TutorialActions.h"

#include "content/KX_GameData.h"
#include "content/MasterMessageCache.h"
#include "engine/KX_LevelLoader.h"
#include "ingame/KX_UI_Game.h"
#include "platform/assets/resources/Resources.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX::Actions {

namespace {

// The hub when its trackers and pages are there; the gate and menu actions do nothing without it.
KX_UI_Game* ValidHub() { return KX_UI_Game::IsValid() ? KX_UI_Game::Existing() : nullptr; }

// Null until the controller is initialized, so callers test the result and otherwise leave the
// arrows alone.
KX_TutorialArrowController* Arrows() { return KX_TutorialArrowController::IsInitialized() ? KX_TutorialArrowController::Instance() : nullptr; }

} // namespace

// ---- DisplayTutorialMessage ----

void DisplayTutorialMessage::OnReset() {
    DisplayMessage::OnReset();
    WaitForUI = false;
    UIToWaitFor = UI_Element::Invalid;
}

std::string DisplayTutorialMessage::Validate() {
    // Invalid is also the cleared value of LastTutorialClicked, so waiting for it would match on
    // the first update without a click.
    if (WaitForUI && UIToWaitFor == UI_Element::Invalid) return kNeedsElement;
    return DisplayMessage::Validate();
}

// Picks the tutorial dialogs in place of the normal ones; null without a hub or outside the world
// map and a mission.
Common::MessagePopup* DisplayTutorialMessage::LoadPopup() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (!hub) return nullptr;
    switch (KX_LevelLoader::CurrentScene()) {
    case Scene::WorldMap: return hub->MessageDialogWorldmapTutorial.Get();
    case Scene::Game: return hub->MessageDialogTutorial.Get();
    default: return nullptr;
    }
}

void DisplayTutorialMessage::OnEnter() {
    _finishedAction = false;
    _isWaiting = WaitForUI;
    // Drops a click made before this state, which would otherwise answer the message at once.
    KX_UI_Game::LastTutorialClicked = UI_Element::Invalid;
    if (KX_UI_Game* hub = KX_UI_Game::Existing()) {
        if (WaitForUI) {
            hub->AddForcedElement(UIToWaitFor);
        } else {
            // The old lock state is kept so that OnExit can restore it; simply unlocking there
            // would open an interface that was already locked.
            _uiLockPrevValue = hub->IsLocked();
            hub->SetIsLocked(true);
        }
    }
    // Comes last because the base entry shows the dialog, and the gate has to be in place by then.
    DisplayMessageBase::OnEnter();
}

void DisplayTutorialMessage::PerformAction() {
    BeginDisplayMessage(&MessageSource);
    Message.ResolveArguments();
    // When an element is awaited, the dialog gets no callback and OnUpdate moves the message on.
    // Otherwise the continue tap calls Progress. Neither path logs here, since OnExit does that.
    if (WaitForUI)
        _popup->ShowNormalMessage(Message, GetPopupOptions(), false, nullptr);
    else
        _popup->ShowNormalMessage(Message, GetPopupOptions(), true, WhileAlive([this] { Progress(); }));
}

void DisplayTutorialMessage::OnUpdate() {
    if (!WaitForUI || !_isWaiting || KX_UI_Game::LastTutorialClicked != UIToWaitFor) return;
    // The click is used up, so a later waiter for the same element needs a new one. Clearing
    // _isWaiting keeps further updates during the fade from calling Progress again.
    KX_UI_Game::LastTutorialClicked = UI_Element::Invalid;
    if (KX_UI_Game* hub = KX_UI_Game::Existing()) hub->RemoveForcedElement(UIToWaitFor);
    _isWaiting = false;
    Progress();
}

void DisplayTutorialMessage::Progress() {
    // Set before the hide starts, so that OnExit knows the dialog is already being taken down and
    // does not hide it a second time.
    _finishedAction = true;
    HideThen([this] { Finish(); });
}

// Undoes what OnEnter did to the gate, and logs the message whether it was answered or its state
// was left early. Without initialized game data all of that is skipped and only the base exit
// runs.
void DisplayTutorialMessage::OnExit() {
    if (KX_GameData::IsInitialized()) {
        KX_UI_Game* hub = KX_UI_Game::Existing();
        if (WaitForUI) {
            // After an awaited click OnUpdate has already removed the element; this call covers a
            // state left before the click.
            if (hub) hub->RemoveForcedElement(UIToWaitFor);
            _isWaiting = false;
        } else if (hub) {
            hub->SetIsLocked(_uiLockPrevValue);
        }
        if (ClearArrowsOnExit)
            if (KX_TutorialArrowController* arrows = Arrows()) arrows->ClearAll();
        LogMessage();
        // Left before an answer: the dialog is hidden here with no continuation, as there is no
        // Finish left to call.
        if (!_finishedAction)
            if (Common::MessagePopup* popup = _popup.Get()) popup->Hide(true, nullptr);
    }
    DisplayMessage::OnExit();
}

// ---- the click gate ----

void SetForcedUI::OnEnter() {
    if (KX_UI_Game* hub = ValidHub()) {
        // An unset IsForced counts as false and removes the element from the gate.
        if (!IsForced.IsNone() && IsForced.Value())
            hub->AddForcedElement(ForcedElement);
        else
            hub->RemoveForcedElement(ForcedElement);
    }
    Finish();
}

void ClearForcedUI::OnEnter() {
    if (KX_UI_Game* hub = ValidHub()) hub->ClearForcedElements();
    Finish();
}

void SetLockedUI::OnEnter() {
    if (KX_UI_Game* hub = ValidHub()) {
        // An unset IsLocked means unlock. SetAll switches the lock of the whole interface;
        // otherwise only Element is added or removed.
        const bool lock = !IsLocked.IsNone() && IsLocked.Value();
        if (SetAll)
            hub->SetIsLocked(lock);
        else if (lock)
            hub->AddLockedElement(Element);
        else
            hub->RemoveLockedElement(Element);
    }
    Finish();
}

// Only watches for the click; unlike the tutorial message, it does not remove the element from the
// forced ones.
void WaitForUI::OnUpdate() {
    if (!_isWaiting || KX_UI_Game::LastTutorialClicked != UIToWaitFor) return;
    KX_UI_Game::LastTutorialClicked = UI_Element::Invalid;
    _isWaiting = false;
    Finish();
}

// ---- arrows ----

void ShowTutorialArrow::OnReset() {
    Location = KX_TutorialArrowController::UI_Positions::Invalid;
    Orientation = KX_TutorialArrowController::ArrowDirection::N;
    ArrowColor.SetConstant(Platform::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void ShowTutorialArrow::OnEnter() {
    // An unset color falls back to opaque white, the same value OnReset gives.
    const Platform::Color color = ArrowColor.IsNone() ? Platform::Color{1.0f, 1.0f, 1.0f, 1.0f} : ArrowColor.Value();
    if (KX_TutorialArrowController* arrows = Arrows()) arrows->ShowArrow(Location, Orientation, ClearCurrentArrows, color);
    Finish();
}

void HideTutorialArrows::OnEnter() {
    if (KX_TutorialArrowController* arrows = Arrows()) arrows->ClearAll();
    Finish();
}

// ---- trackers and pages ----

void SelectMenuIndex::OnEnter() {
    // Without an index the selection is left as it is and the action just finishes.
    if (KX_UI_Game* hub = ValidHub(); hub && !Index.IsNone()) {
        switch (Menu) {
        case MenuType::HeroMenu: hub->HeroMenu->SelectIndex(Index.Value()); break;
        case MenuType::AllyMenu: hub->AllyMenu->SelectIndex(Index.Value()); break;
        // Any value other than the hero or ally menu ends up at the enemy tracker.
        default: hub->EnemyMenu->SelectIndex(Index.Value()); break;
        }
    }
    Finish();
}

void UnselectMenuItem::OnEnter() {
    if (KX_UI_Game* hub = ValidHub()) {
        switch (Menu) {
        case SelectMenuIndex::MenuType::HeroMenu: hub->HeroMenu->SetDrawersVisibility(false, true); break;
        case SelectMenuIndex::MenuType::AllyMenu: hub->AllyMenu->SetDrawersVisibility(false, true); break;
        default: hub->EnemyMenu->SetDrawersVisibility(false, true); break;
        }
    }
    Finish();
}

void SetPageVisibility::OnEnter() {
    KX_UI_Game* hub = ValidHub();
    if (hub && !IsVisible.IsNone()) {
        const bool show = IsVisible.Value();
        const Scene scene = KX_LevelLoader::CurrentScene();
        if (scene == Scene::Game) {
            // In a mission the page is switched directly. City has no page in this branch, so page
            // stays null and nothing happens; on the world map the hub's own methods are used, and
            // City works there.
            KX_PageControllerBase* page = nullptr;
            if (Page == GamePageType::Skills) page = hub->SkillsPage.Get();
            if (Page == GamePageType::Inventory) page = hub->InventoryPage.Get();
            if (Page == GamePageType::Log) page = hub->LogPage.Get();
            if (page) page->SetVisibility(show, true);
        } else if (scene == Scene::WorldMap) {
            switch (Page) {
            case GamePageType::Skills: hub->SetSkillsPageVisibility(show); break;
            case GamePageType::Inventory: hub->SetInventoryPageVisibility(show, false); break;
            case GamePageType::Log: hub->SetLogPageVisibility(show); break;
            case GamePageType::City: hub->SetCityPageVisibility(show); break;
            default: break;
            }
        }
    }
    Finish();
}

void SetArmoryHighlight::OnEnter() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    // Does not go through ValidHub, so the hub, the page and its glow are each checked here.
    KX_OperationsPageController* armory = hub ? hub->OperationsPage.Get() : nullptr;
    if (armory && armory->ButtonGlow) armory->ButtonGlow->SetActive(isVisible);
    Finish();
}

void SetHeroHighlights::OnEnter() {
    if (KX_UI_Game* hub = ValidHub(); hub && !SelectionStorage.IsNone()) {
        // Cleared first so that the stored selection replaces the current highlights instead of
        // adding to them. With unset storage neither call is made.
        hub->HeroMenu->ClearSelectHighlights();
        hub->HeroMenu->SetSelectHighlights(SelectionStorage.Value());
    }
    Finish();
}

void ClearHeroHighlights::OnEnter() {
    if (KX_UI_Game* hub = ValidHub()) hub->HeroMenu->ClearSelectHighlights();
    Finish();
}

// ---- objective and story background ----

void SetObjective::OnEnter() {
    // An empty key leaves both the saved objective and the log page unchanged. The arguments are
    // resolved before the message is compressed for the save and shown on the page.
    if (!Message.Key.empty()) {
        Message.ResolveArguments();
        KX_GameSerializer* game = KX_GameData::Game();
        // The log form escapes what players typed or packages brought, so the saved line reads back whole.
        if (game && game->SerializedGame) game->SerializedGame->CurrentObjective = MasterMessageCache::CompressMessage(&Message, -1, 0);
        KX_UI_Game* hub = KX_UI_Game::Existing();
        // Text already in LocalizedValue wins; the key is looked up only when that is empty.
        if (hub && hub->LogPage) hub->LogPage->UpdateObjectiveText(Message.LocalizedValue.empty() ? Platform::Localization::Get(Message.Key) : Message.LocalizedValue);
    }
    Finish();
}

std::string EditStoryBackground::ImagePath(BackgroundImage image) {
    using I = BackgroundImage;
    // There is no default case: BG_WarRoom and any value outside the enum reach the war room path
    // at the end, so the result always names an image.
    switch (image) {
    case I::BG_Wilderness: return std::string(kFolder) + "BG_Wilderness";
    case I::BG_ShipInterior: return std::string(kFolder) + "BG_ShipInterior";
    case I::BG_City: return std::string(kFolder) + "BG_City";
    case I::BG_Emberdusk: return std::string(kFolder) + "BG_Ashglow";
    case I::BG_City02: return std::string(kFolder) + "BG_City02";
    case I::BG_Ombrevale: return std::string(kFolder) + "BG_Ombrevale";
    case I::BG_Ombrevale02: return std::string(kFolder) + "BG_Ombrevale02";
    case I::BG_Veyloria: return std::string(kFolder) + "BG_Veyloria";
    case I::BG_Veyloria02: return std::string(kFolder) + "BG_Veyloria02";
    case I::BG_Desert: return std::string(kFolder) + "BG_Desert";
    case I::BG_ForestWaterfall: return std::string(kFolder) + "BG_ForestWaterfall";
    case I::BG_Hideout: return std::string(kFolder) + "BG_Hideout";
    case I::BG_IcePlanet: return std::string(kFolder) + "BG_IcePlanet";
    case I::BG_CommandCenter: return std::string(kFolder) + "BG_CommandCenter";
    case I::BG_Quelmora: return std::string(kFolder) + "BG_Quelmora";
    case I::BG_Swamp: return std::string(kFolder) + "BG_Swamp";
    case I::BG_Sareth: return std::string(kFolder) + "BG_Sareth";
    case I::BG_Quelmora02: return std::string(kFolder) + "BG_Quelmora02";
    case I::BG_BrakkusPalace: return std::string(kFolder) + "BG_BrakkusPalace";
    case I::BG_Mountains: return std::string(kFolder) + "BG_Mountains";
    case I::BG_WarRoom: break;
    }
    return std::string(kFolder) + "BG_KessanWarRoom";
}

void EditStoryBackground::OnEnter() {
    // Any other effect finishes at once without starting a coroutine.
    if (Effect != BackgroundEffect::Enable && Effect != BackgroundEffect::Disable && Effect != BackgroundEffect::ChangeImageLive) {
        Finish();
        return;
    }
    StartCoroutine(CoroutineEffect(Effect, ImagePath(Image)));
}

// Takes the path by value so that the coroutine owns its copy. Enable and Disable finish after the
// fade, ChangeImageLive right after starting its animation.
Platform::Routine EditStoryBackground::CoroutineEffect(BackgroundEffect effect, std::string path) {
    auto finish = _guard.Guard([this] { Finish(); });
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (!hub) {
        finish();
        co_return;
    }
    Platform::Resources* resources = Platform::Resources::Current();
    // Disable loads nothing, since the fade-out needs no new image; the texture is also null
    // without a resource system.
    std::shared_ptr<Platform::Texture> texture = effect == BackgroundEffect::Disable || !resources ? nullptr : resources->Load<Platform::Texture>(path);
    if (effect == BackgroundEffect::ChangeImageLive) {
        hub->AnimateStoryBGImage(texture);
        finish();
        co_return;
    }
    // The image is set before the fade starts, so the background appears with the new picture.
    // Disable leaves the old texture in place while it fades out.
    if (effect == BackgroundEffect::Enable && hub->TaskBackground) hub->TaskBackground->SetTexture(texture);
    // The fade runs as the hub's coroutine, and this one only waits for its handle before
    // finishing.
    Platform::RoutineHandle fade = hub->StartCoroutine(hub->CoroutineAnimateStoryBGVisibility(effect == BackgroundEffect::Enable));
    co_await fade;
    finish();
}

} // namespace QRN::KX::Actions
