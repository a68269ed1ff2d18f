/*
 * Prepares a script message before a concrete action shows it. OnEnter chooses a popup from the
 * game's interface, stores it, sets up the story title or hides the task background, and hands
 * over to PerformAction. BeginDisplayMessage records where the message comes from, resolves its
 * arguments and may pause the enemy activation. GetPopupOptions and GetNodeSource read the source
 * it stored, so they depend on that call having come first. LogMessage and LogKey add entries to
 * the current message log.
 */
#include "actions/story/DisplayMessageBase.h"

#include "content/KX_GameData.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_GameController.h"
#include "engine/KX_LevelLoader.h"
#include "engine/KX_Mission.h"
#include "framework/QRNDebug.h"
#include "frontend/KX_CampaignTaskManager.h"
#include "ingame/KX_UI_Game.h"

namespace QRN::KX::Actions {

namespace {

// The hub must not be null. Automatic names no dialog and yields null; OnEnter filters it out
// beforehand and uses LoadPopup.
Common::MessagePopup* DialogOf(KX_UI_Game* hub, DisplayMessageBase::MessagePopupDialogType type) {
    using T = DisplayMessageBase::MessagePopupDialogType;
    switch (type) {
    case T::GameViewNormal: return hub->MessageDialog.Get();
    case T::GameViewTutorial: return hub->MessageDialogTutorial.Get();
    case T::WorldmapNormal: return hub->MessageDialogWorldmap.Get();
    case T::WorldmapTutorial: return hub->MessageDialogWorldmapTutorial.Get();
    case T::Story: return hub->MessageDialogTask.Get();
    case T::Automatic: break;
    }
    return nullptr;
}

// The story dialog's title: the task being processed on the world map, the mission in a mission.
const std::string* StoryTitleKey() {
    const Scene scene = KX_LevelLoader::CurrentScene();
    if (scene == Scene::WorldMap) {
        KX_Campaign* campaign = KX_Campaign::IsInitialized() ? KX_Campaign::Instance() : nullptr;
        KX_CampaignTaskManager* tasks = campaign ? campaign->TaskManager.Get() : nullptr;
        if (!tasks || !tasks->IsProcessingTask()) return nullptr;
        KX_CampaignTaskModel* task = KX_UserCollectionManager::GetTask(tasks->PendingTaskId, false);
        return task ? &task->NameKey : nullptr;
    }
    if (scene == Scene::Game) {
        KX_MissionModel* mission = KX_GameController::CurrentMissionModel();
        return mission ? &mission->NameKey : nullptr;
    }
    return nullptr;
}

} // namespace

void DisplayMessageBase::OnReset() {
    _nodeSource.Reset();
    _messageSource.Reset();
    Message.Key.clear();
}

std::string DisplayMessageBase::Validate() {
    std::string error;
    return Message.IsValid(error) ? std::string() : error;
}

// Only the world map and the mission scene have a default dialog; every other scene gives null,
// which OnEnter treats as nothing to show.
Common::MessagePopup* DisplayMessageBase::LoadPopup() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (!hub) return nullptr;
    switch (KX_LevelLoader::CurrentScene()) {
    case Scene::WorldMap: return hub->MessageDialogWorldmap.Get();
    case Scene::Game: return hub->MessageDialog.Get();
    default: return nullptr;
    }
}

void DisplayMessageBase::OnEnter() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    Common::MessagePopup* popup = nullptr;
    // An explicit override has no fallback: if the chosen dialog is missing, the popup stays null
    // and LoadPopup is not tried.
    if (hub && OverridePopupDialog && PopupOverride != MessagePopupDialogType::Automatic)
        popup = DialogOf(hub, PopupOverride);
    else
        popup = LoadPopup();
    // Stored before the null test, so a failed lookup also replaces the popup kept from an earlier
    // entry.
    _popup.Reset(popup);
    // Nothing to show it in: the script goes on rather than waiting for an answer that cannot come.
    if (!popup) {
        Common::QRNDebug::LogError(kNoDialog);
        Finish();
        return;
    }
    // Both ways of choosing a popup give null without a hub, so the hub can be used here; a change
    // to either must keep that. A null title leaves the dialog's previous title in place.
    if (popup == hub->MessageDialogTask.Get()) {
        if (const std::string* title = StoryTitleKey(); title && hub->TaskDialogTitle) hub->TaskDialogTitle->UpdateLocalization(*title);
    } else if (Platform::TextureWidget* background = hub->TaskBackground.Get()) {
        background->Object().SetActive(false);
    }
    // From here on finishing is up to PerformAction, as this method finishes only when no popup
    // was found.
    PerformAction();
}

void DisplayMessageBase::BeginDisplayMessage(const Platform::FsmObject* messageSource) {
    Platform::SceneObject* source = messageSource && messageSource->HoldsObject() ? messageSource->Get() : nullptr;
    // Has to be set before GetNodeSource is called below, because that method looks for the node
    // on the stored source. A missing or empty source stores null.
    _messageSource.Reset(source);
    Message.ResolveArguments();
    _nodeSource.Reset(GetNodeSource());
    if (!PausesActivation() || KX_LevelLoader::CurrentScene() != Scene::Game) return;
    KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing();
    // Pauses only an activation that is running and not yet paused, and leaves the
    // PreActivationEvent state alone. Nothing in this method resumes it.
    if (engine && engine->IsRunning() && !engine->IsPaused() && engine->GetCurrentActivationState() != ActivationState::PreActivationEvent)
        engine->Pause();
}

// With a source, the options carry true and the source's position at the moment of the call;
// without one, false and a zero position.
Common::PopupOptions DisplayMessageBase::GetPopupOptions() const {
    if (Platform::SceneObject* source = _messageSource.Get())
        return Common::PopupOptions(true, MessageLocation, source->GetTransform().Position(), nullptr);
    return Common::PopupOptions(false, MessageLocation, glm::vec3(0.0f), nullptr);
}

// Null when there is no source or when the source carries no node component, so callers must
// expect both.
KX_NodeBase* DisplayMessageBase::GetNodeSource() const {
    Platform::SceneObject* source = _messageSource.Get();
    return source ? source->GetComponent<KX_NodeBase>() : nullptr;
}

void DisplayMessageBase::LogMessage() {
    // A message without a key is not logged, and the cache is asked for only once the game data is
    // initialized.
    if (!KX_GameData::IsInitialized() || Message.Key.empty()) return;
    if (MasterMessageCache* log = KX_GameData::GetCurrentMessageCache()) log->AddMessage(Message, KX_GameData::GetCurrentMessageIndex(), 0);
}

void DisplayMessageBase::LogKey(const std::string& key) {
    if (MasterMessageCache* log = KX_GameData::GetCurrentMessageCache()) log->AddMessage(key, KX_GameData::GetCurrentMessageIndex(), 0);
}

} // namespace QRN::KX::Actions
