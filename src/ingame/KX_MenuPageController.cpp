/*
 * Drives the in-game menu: which buttons are shown, how the column and its background are laid
 * out, and what each button does. Awake ties the scene objects to their handlers. Show then
 * decides the visible buttons for the current scene and mission and lays them out, so every
 * opening starts from the current state. Most handlers end in OnButtonCloseClicked, which closes
 * the page and tells the interface hub, keeping both in agreement. Surrender takes two steps, the
 * second on its own confirmation dialog.
 */
#include "ingame/KX_MenuPageController.h"

#include "content/KX_GameData.h"
#include "engine/KX_GameController.h"
#include "engine/KX_LevelLoader.h"
#include "framework/CameraController.h"
#include "framework/Links.h"
#include "framework/PersistentSceneObject.h"
#include "framework/QRNDebug.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_UI_Game.h"
#include "ingame/ViewLooks.h"
#include "platform/system/Application.h"

namespace QRN::KX {

void KX_MenuPageController::Awake() {
    KX_PageControllerBase::Awake();
    const std::pair<Platform::Ref<Platform::SceneObject>*, void (KX_MenuPageController::*)()> buttons[] = {
        {&ButtonRules, &KX_MenuPageController::OnRulesButtonClicked},
        {&ButtonOptions, &KX_MenuPageController::OnOptionsButtonClicked},
        {&ButtonResetCamera, &KX_MenuPageController::OnResetCameraClicked},
        {&ButtonSaveQuit, &KX_MenuPageController::OnQuitCampaignButtonClicked},
        {&ButtonSurrender, &KX_MenuPageController::OnSurrenderButtonClicked},
        {&ButtonSurrenderConfirm, &KX_MenuPageController::OnSurrenderConfirmation}};
    // The init-capture copies the member pointer into the lambda, since the table of buttons is
    // gone once Awake returns.
    for (const auto& [object, handler] : buttons) ViewLooks::BindClick(object->Get(), this, [this, handler = handler] { (this->*handler)(); });
}

void KX_MenuPageController::Show(bool tween) {
    KX_PageControllerBase::Show(tween);
    LoadMenuButtons();
}

void KX_MenuPageController::OnButtonCloseClicked() {
    KX_PageControllerBase::OnButtonCloseClicked();
    if (KX_UI_Game* hub = KX_UI_Game::Existing()) hub->SetMenuPageVisibility(false);
}

void KX_MenuPageController::LoadMenuButtons() {
    // The mission is asked for only in the mission scene. On the world map the pointer stays null,
    // so surrender is hidden there without a further check.
    const KX_MissionModel* mission = KX_LevelLoader::CurrentScene() == Scene::Game ? KX_GameController::CurrentMissionModel() : nullptr;
    const bool canSurrender = mission && mission->CanFail;
    const KX_UI_Game* hub = KX_UI_Game::Existing();
    const bool storyDialogOpen = hub && hub->MessageDialogTask && hub->MessageDialogTask->Object().ActiveInHierarchy();
    ViewLooks::SetActive(ButtonSurrender, canSurrender);
    ViewLooks::SetActive(ButtonSaveQuit, !storyDialogOpen);
    UpdateMenu();
}

void KX_MenuPageController::UpdateMenu() {
    Platform::Grid* grid = GridButtons.Get();
    if (grid) {
        // Now, so the background finds the buttons in place, and once more on the grid's next update.
        grid->Reposition();
        grid->repositionNow = true;
    }
    if (LabelTitle) LabelTitle->UpdateAnchors();
    Platform::SpriteWidget* background = SpriteBackground.Get();
    if (!background || !grid) return;
    // Walks the children from the end to find the lowest visible button. With rules, options and
    // an inactive surrender as children, the result is options. If none is active the anchor keeps
    // its earlier target.
    Platform::SceneObject* last = nullptr;
    const std::vector<Platform::SceneObject*> children = grid->Object().Children();
    for (auto it = children.rbegin(); it != children.rend() && !last; ++it)
        if (*it && (*it)->ActiveInHierarchy()) last = *it;
    // The offset set in the scene stays: the edge keeps its margin under whichever button is last.
    if (last) background->BottomAnchor().target.Reset(last);
    background->UpdateAnchors();
}

void KX_MenuPageController::ResetCameraButtonVisibility(bool visible) {
    ViewLooks::SetActive(ButtonResetCamera, visible);
    // On a closed page only the button's own state changes; the next Show lays the column out with
    // it.
    if (Object().ActiveInHierarchy()) UpdateMenu();
}

void KX_MenuPageController::OnRulesButtonClicked() {
    // Saved first because opening the page may send the player out of the application. A failed
    // save is logged and the rules still open.
    if (!KX_GameData::Save(!Common::PersistentSceneObject::IsDebugGame(), false, true))
        Common::QRNDebug::LogError("The game could not be saved before the rules page opened; the last good save is kept");
    if (!Platform::Application::OpenURL(Common::Links::kRulesPage)) Common::QRNDebug::LogWarning("The rules page could not be opened");
}

void KX_MenuPageController::OnOptionsButtonClicked() {
    KX_AudioExtension::PlayWindowOpenSound();
    if (OptionsPage) OptionsPage->Show(true);
    OnButtonCloseClicked();
}

void KX_MenuPageController::OnResetCameraClicked() {
    if (Common::CameraController::IsInitialized()) Common::CameraController::Instance()->ResetOrbit(0.0f);
}

void KX_MenuPageController::OnQuitCampaignButtonClicked() {
    switch (KX_LevelLoader::CurrentScene()) {
    case Scene::Game: KX_LevelLoader::GameToTitlescreen(); break;
    case Scene::WorldMap: KX_LevelLoader::WorldmapToTitlescreen(); break;
    // From other scenes there is no transition to start, so the click just closes the menu.
    default: break;
    }
    OnButtonCloseClicked();
}

void KX_MenuPageController::OnSurrenderButtonClicked() {
    if (!DialogSurrenderConfirmation) return;
    DialogSurrenderConfirmation->Show(true);
    KX_AudioExtension::PlayWindowOpenSound();
}

void KX_MenuPageController::OnSurrenderConfirmation() {
    // The game is ended only if the mission scene is still the current one and its controller
    // exists; the dialog and the menu close in either case.
    if (KX_LevelLoader::CurrentScene() == Scene::Game)
        if (KX_GameController* controller = KX_GameController::Existing()) controller->EndGame(false);
    if (DialogSurrenderConfirmation) DialogSurrenderConfirmation->Hide(true);
    OnButtonCloseClicked();
}

} // namespace QRN::KX
