#include "ingame/KX_UI_Game.h"

#include <algorithm>
#include <string>

#include "ui/MessagePopup.h"

namespace QRN::KX {

namespace {

bool IsOpen(const Platform::Ref<Common::MessagePopup>& popup) { return popup && popup->Object().ActiveInHierarchy(); }

void HideAtOnce(const Platform::Ref<Common::MessagePopup>& popup) {
    if (popup) popup->Hide(false, nullptr);
}

} // namespace

// ---- click gate ----

bool KX_UI_Game::CanClickElement(UI_Element element) const {
    // The surge priority and the log stay usable whatever a tutorial or a transition locks.
    if (element == UI_Element::ActivationSurgePriority || element == UI_Element::Log) return true;
    if (_isLocked) return false;
    if (_forcedUIElements && !_forcedUIElements->empty() && !Contains(_forcedUIElements, element)) return false;
    return !Contains(_lockedUIElements, element);
}

bool KX_UI_Game::IsForcedElement(UI_Element element) const { return Contains(_forcedUIElements, element); }

void KX_UI_Game::AddOnce(ElementList& list, UI_Element element) {
    if (list && !Contains(list, element)) list->push_back(element);
}

void KX_UI_Game::Remove(ElementList& list, UI_Element element) {
    if (list) std::erase(*list, element);
}

bool KX_UI_Game::Contains(const ElementList& list, UI_Element element) {
    return list && std::find(list->begin(), list->end(), element) != list->end();
}

// ---- messages ----

bool KX_UI_Game::IsShowingMessage() const {
    return IsOpen(MessageDialog) || IsOpen(MessageDialogInterrupt) || IsOpen(MessageDialogTutorial) || IsOpen(MessageDialogWorldmap) ||
           IsOpen(MessageDialogWorldmapTutorial) || IsOpen(MessageDialogTask) || IsSpawnRandomAnimating || IsTurnTransitioning;
}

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
    SetActive(PanelTitlescreen, title);
    SetActive(PanelSharedGameWorldmap, shared);
    SetActive(PanelWorldmap, worldmap);
    SetActive(PanelGame, game);
    SetActive(PanelStoryBG, storyBackground);
}

void KX_UI_Game::ResetForScene(Scene scene) {
    Object().SetActive(true);
    for (auto* popup : {&MessageDialog, &MessageDialogTutorial, &MessageDialogWorldmap, &MessageDialogWorldmapTutorial, &MessageDialogInterrupt,
                        &MessageDialogTask})
        HideAtOnce(*popup);
    SetActive(ButtonCloseDrawer, false);
    SetActive(ButtonMedPack, false);
    SetActive(LabelMedpacs, false);
    SetActive(HUD, false);
    ClearForcedElements();
    ClearLockedElements();

    switch (scene) {
    case Scene::Titlescreen:
        SetPanels(true, false, false, false, false);
        break;
    case Scene::WorldMap:
        SetActive(HUD, true);
        SetPanels(false, true, true, false, true);
        break;
    case Scene::Game:
        SetActive(HUD, true);
        SetPanels(false, true, false, true, true);
        SetActive(ButtonMedPack, true);
        SetActive(LabelMedpacs, true);
        break;
    case Scene::DemoScene:
    case Scene::CampaignPromo:
        SetPanels(false, false, false, false, false);
        break;
    case Scene::Loading:
    case Scene::Cutscene:
        break;
    }
}

void KX_UI_Game::SetMedPackCount(int medPackCount) {
    Platform::Label* label = LabelMedPackCount.Get();
    if (!label) return;
    label->Object().SetActive(medPackCount >= 0);
    label->SetText(std::to_string(medPackCount));
}

void KX_UI_Game::StartSceneObject(Platform::SceneObject* object, bool keepActive) {
    if (!object || object->ActiveInHierarchy()) return;
    object->SetActive(true);
    if (!keepActive) object->SetActive(false);
}

// ---- lifecycle ----

void KX_UI_Game::Initialize() {
    Platform::DontDestroyOnLoad(&Object());
    _forcedUIElements.emplace();
    _forcedUIElements->reserve(8);
    _lockedUIElements.emplace();
    _lockedUIElements->reserve(8);
    // The HUD and the main dialog run their creation hooks once now, so a first show finds them set up.
    StartSceneObject(HUD.Get(), true);
    StartSceneObject(MessageDialog.Get(), false);
    _isLocked = false;
    ResetForScene(KX_LevelLoader::CurrentScene());
}

void KX_UI_Game::Shutdown() {
    // A second hub (a scene loaded twice) takes its whole object with it.
    if (IsInitialized() && Instance() != this) Platform::Destroy(ObjectPtr());
}

} // namespace QRN::KX
