/*
 * Spawns, reveals and names enemy groups for the scripts, with an optional message to the players.
 * SpawnGroup and RevealEnemyGroup finish at once when the message key is empty; otherwise they
 * pass Finish to DeploymentMessage::Show, which calls it after the popup is hidden, or directly
 * when there is no dialog. Show also logs the message and offers the colour choice for a group
 * that needs one. SetNamedEnemy shows nothing and finishes after changing the group.
 */
#include "actions/deployment/FixedDeployment.h"

#include "content/KX_GameData.h"
#include "content/MasterMessageCache.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "framework/QRNDebug.h"
#include "ingame/KX_EnemyMenu.h"
#include "ingame/KX_UI_Game.h"
#include "platform/widgets/Localization.h"
#include "ui/MessagePopup.h"
#include "ui/TemplatePool.h"

namespace QRN::KX::Actions {
namespace {
using Common::PopupOptions;

Common::MessagePopup* Dialog() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    return hub ? hub->MessageDialog.Get() : nullptr;
}

void LogMessage(const KX_LocalizationPacket& message) {
    if (MasterMessageCache* log = KX_GameData::GetCurrentMessageCache()) log->AddMessage(message, KX_GameData::GetCurrentMessageIndex(), 0);
}

Common::TemplatePool* LocationHighlights() {
    if (!Common::GameViewHighlightManager::IsInitialized()) return nullptr;
    return Common::GameViewHighlightManager::Instance()->PoolLocationHighlights.Get();
}

bool IsTrue(const Platform::FsmBool& field) { return !field.IsNone() && field.Value(); }
} // namespace

// Switches a pooled highlight to its plain white reticle form. All three parts are set, because a
// reused highlight may still show what its last user switched on.
void InitializeReticle(Common::GameViewHighlight* highlight) {
    if (!highlight) return;
    if (highlight->MainHighlight) highlight->MainHighlight->SetActive(false);
    if (highlight->Circle) highlight->Circle->SetActive(false);
    if (highlight->Reticle) highlight->Reticle->SetActive(true);
    highlight->SetColor(Platform::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

// ---- the message ----

void DeploymentMessage::Show(KX_LocalizationPacket& message, const PopupOptions& placement, KX_EnemyGroup* group, std::function<void()> done) {
    // The arguments are resolved before the branch, so the shown and the logged text are both
    // filled in.
    message.ResolveArguments();
    Common::MessagePopup* dialog = Dialog();
    if (!dialog) {
        // Nobody to show it to: as if the players had read it.
        LogMessage(message);
        done();
        return;
    }
    // The callback keeps a pointer, not a copy, so the caller's packet must live until the popup
    // is answered; the actions here pass their own Message field.
    KX_LocalizationPacket* shown = &message;
    // Closing runs in two steps: the answer logs the message and starts the hiding, and done
    // follows when the popup is hidden. The popup is held by a Ref and tested again, as it may be
    // gone by then.
    auto progress = _guard.Guard([shown, dialog = Platform::Ref<Common::MessagePopup>(dialog), done, this] {
        LogMessage(*shown);
        if (dialog) dialog->Hide(true, _guard.Guard(done));
    });
    if (_colors.Prepare(group)) {
        dialog->ShowColorPickMessage(message, placement, _colors.Colors(), progress, _guard.Guard([this](int index) { _colors.Pick(index); }));
        // The first colour is taken at once, so the group has a colour before the players choose;
        // a later choice replaces it through the callback above.
        _colors.Pick(0);
    } else {
        dialog->ShowNormalMessage(message, placement, true, progress);
    }
}

// ---- SpawnGroup ----

void SpawnGroup::OnReset() {
    MessageLocation = PopupOptions::PopupCenterOn::OutsideIcon;
    SpawnPosition.SetNone();
    _highlight.Reset();
    _group.Reset();
    Platform::FsmStateAction::OnReset();
}

bool SpawnGroup::TrySpawnEnemy() {
    if (!GroupToSpawn) return false;
    // Dropped before the check below, so a refused spawn leaves no earlier group for the message
    // to refer to.
    _group.Reset();
    KX_GameController* controller = KX_GameController::Existing();
    KX_Mission* mission = controller ? controller->CurrentMission() : nullptr;
    // A group model may be in play only once; a second spawn is logged as an error and refused.
    if (mission && mission->IsInPlay(GroupToSpawn)) {
        Common::QRNDebug::LogErrorFormat(Owner(), kAlreadyInPlay, std::string(ContentKind<KX_EnemyGroupModel>::Name) + ":" + ContentKey(*GroupToSpawn));
        return false;
    }
    KX_EnemyGroup* group = KX_Mission::SpawnGroup(GroupToSpawn);
    group->PlayRevealSound();
    group->AddToTracker(false);
    _group.Reset(group);
    return true;
}

void SpawnGroup::OnEnter() {
    // The result is not needed: the message is shown even if no group was spawned, with a null
    // group.
    TrySpawnEnemy();
    if (Message.Key.empty()) {
        Finish();
        return;
    }
    PopupOptions placement(false, MessageLocation, glm::vec3(0.0f), nullptr);
    if (Platform::SceneObject* at = SpawnPosition.HoldsObject() ? SpawnPosition.Get() : nullptr) {
        const glm::vec3 position = at->GetTransform().Position();
        placement = PopupOptions(FocusCamera, MessageLocation, position, nullptr);
        // A highlight from an earlier entry goes back to the pool before its reference is
        // overwritten below.
        ReturnHighlight();
        if (Common::TemplatePool* pool = LocationHighlights()) {
            _highlight.Reset(pool->Spawn<Common::GameViewHighlight>(position, glm::quat(1, 0, 0, 0)));
            InitializeReticle(_highlight.Get());
        }
    }
    // The reticle stays up while the message is read, as OnExit is what returns it.
    _message.Show(Message, placement, _group.Get(), [this] { Finish(); });
}

void SpawnGroup::OnExit() { ReturnHighlight(); }

void SpawnGroup::ReturnHighlight() {
    if (Common::GameViewHighlight* highlight = _highlight.Get()) {
        if (Common::TemplatePool* pool = LocationHighlights()) pool->Return(&highlight->Object());
    }
    // The reference is dropped even when the pool is gone, so a second call returns nothing twice.
    _highlight.Reset();
}

// ---- RevealEnemyGroup ----

void RevealEnemyGroup::OnReset() {
    EnemyGroupBaseAction::OnReset();
    MessageLocation = PopupOptions::PopupCenterOn::OutsideIcon;
}

void RevealEnemyGroup::PerformAction() {
    KX_EnemyGroup* group = _group.Get();
    if (!group) {
        Finish();
        return;
    }
    // Decides who finishes the action: the message when there is one, otherwise the last line
    // after the reveal.
    const bool withMessage = !Message.Key.empty();
    if (withMessage) _message.Show(Message, PopupOptions(false, MessageLocation, glm::vec3(0.0f), nullptr), group, [this] { Finish(); });
    // After the colour choice took its first colour: the tracker view is made in it.
    group->PlayRevealSound();
    group->Reveal(true, true, true);
    if (!withMessage) Finish();
}

void RevealEnemyGroup::OnExit() {
    // The group is tested again because it may have left play while the message was up.
    if (KX_EnemyGroup* group = _group.Get()) group->ClearHighlights();
}

// ---- SetNamedEnemy ----

void SetNamedEnemy::OnReset() {
    EnemyGroupBaseAction::OnReset();
    EnemyName.Key.clear();
    ExtraHealth.SetNone();
    // Only a field that already holds a value gets its default back; an unset one stays unset and
    // PerformAction then treats it as not given.
    if (!MultiplyByPlayerCount.IsNone()) MultiplyByPlayerCount.SetValue(true);
    if (!Undefeatable.IsNone()) Undefeatable.SetValue(false);
}

void SetNamedEnemy::PerformAction() {
    if (KX_EnemyGroup* group = _group.Get()) {
        group->SetUniqueNameKey(EnemyName.Key);
        // An unset field leaves the group's extra health alone, while a set 0 is passed on.
        if (!ExtraHealth.IsNone()) {
            int health = ExtraHealth.Value();
            if (IsTrue(MultiplyByPlayerCount)) {
                const int players = KX_GameData::GlobalVariables() ? KX_GameData::GlobalVariables()->PlayerCount() : 1;
                // Health 5 with 3 players gives 15. The product is formed unsigned because
                // overflow of a signed int is undefined, while unsigned values wrap.
                health = static_cast<int>(static_cast<unsigned>(health) * static_cast<unsigned>(players));
            }
            group->SetExtraHealth(health);
        }
        if (!Undefeatable.IsNone()) group->SetIsUndefeatable(Undefeatable.Value());
        group->SetAdditionalInformationKey(InstructionsOverride.Key);
        // Refreshed last, so that the menu reads the name, health and instructions set above.
        if (KX_UI_Game* hub = KX_UI_Game::Existing(); hub && hub->EnemyMenu) hub->EnemyMenu->Refresh();
    }
    Finish();
}

std::string SetNamedEnemy::Validate() {
    // An empty key is allowed; only a key that the localization does not know is reported.
    if (!EnemyName.Key.empty() && !Platform::Localization::Exists(EnemyName.Key)) return kUnknownKey;
    return {};
}

} // namespace QRN::KX::Actions
