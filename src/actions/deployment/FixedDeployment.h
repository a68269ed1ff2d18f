#pragma once
// Bringing a particular group into play: SpawnGroup deploys a group of a model and tells the
// players where, RevealEnemyGroup reveals a group laid out on the board, SetNamedEnemy makes a
// group a named enemy.

#include <functional>
#include <string>
#include <tuple>

#include "actions/ActionSupport.h"
#include "actions/deployment/GroupColorChoice.h"
#include "actions/groups/EnemyGroupBaseAction.h"
#include "content/KX_EnemyGroupModel.h"
#include "platform/fsm/FsmFields.h"
#include "platform/fsm/FsmStateAction.h"
#include "ui/GameViewHighlight.h"
#include "ui/KX_LocalizationPacket.h"
#include "ui/MessagePopupTypes.h"

namespace QRN::KX::Actions {

// A location reticle for a deployment: main highlight and circle off, reticle on, white.
void InitializeReticle(Common::GameViewHighlight* highlight);

// Shows a deployment message in the hub's dialog, as a colour choice when the group may pick a
// colour; the players' continue logs it, fades the dialog and then runs `done`.
class DeploymentMessage {
public:
    DeploymentMessage(const Platform::FsmStateAction& action) : _guard(action) {}
    void Show(KX_LocalizationPacket& message, const Common::PopupOptions& placement, KX_EnemyGroup* group, std::function<void()> done);

private:
    EntryGuard _guard;
    GroupColorChoice _colors;
};

class SpawnGroup : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SpawnGroup")
public:
    static constexpr const char* kAlreadyInPlay = "Cannot spawn {0}, it is already in play";

    KX_LocalizationPacket Message;
    KX_EnemyGroupModel* GroupToSpawn = nullptr;
    // Where the message and the location reticle point; the group has no spawn point.
    Platform::FsmObject SpawnPosition;
    Common::PopupOptions::PopupCenterOn MessageLocation = Common::PopupOptions::PopupCenterOn::OutsideIcon;
    // Anchors the message at SpawnPosition.
    bool FocusCamera = true;
    // Part of the content's contract; the message is logged whenever a game log exists.
    bool AddToLog = false;

    void OnReset() override;
    void OnEnter() override;
    void OnExit() override;
    static auto Fields() {
        using Platform::Field;
        using A = SpawnGroup;
        return std::make_tuple(Field("Message", &A::Message), Field("GroupToSpawn", &A::GroupToSpawn), Field("SpawnPosition", &A::SpawnPosition),
                               Field("MessageLocation", &A::MessageLocation), Field("FocusCamera", &A::FocusCamera), Field("AddToLog", &A::AddToLog));
    }

private:
    bool TrySpawnEnemy();
    void ReturnHighlight();

    Platform::Ref<Common::GameViewHighlight> _highlight;
    Platform::Ref<KX_EnemyGroup> _group;
    DeploymentMessage _message{*this};
};

class RevealEnemyGroup : public EnemyGroupBaseAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.RevealEnemyGroup")
public:
    KX_LocalizationPacket Message;
    Common::PopupOptions::PopupCenterOn MessageLocation = Common::PopupOptions::PopupCenterOn::OutsideIcon;

    void OnReset() override;
    void OnExit() override;
    void PerformAction() override;
    static auto Fields() {
        using Platform::Field;
        return std::tuple_cat(EnemyGroupBaseAction::Fields(), std::make_tuple(Field("Message", &RevealEnemyGroup::Message),
                                                                              Field("MessageLocation", &RevealEnemyGroup::MessageLocation)));
    }

private:
    DeploymentMessage _message{*this};
};

class SetNamedEnemy : public EnemyGroupBaseAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetNamedEnemy")
public:
    static constexpr const char* kUnknownKey = "Unknown key detected";

    Common::LocalizationPacket EnemyName;
    Common::LocalizationPacket InstructionsOverride;
    Platform::FsmInt ExtraHealth;
    Platform::FsmBool MultiplyByPlayerCount{true};
    Platform::FsmBool Undefeatable{false};

    void OnReset() override;
    // Without a group on the object nothing changes and the action finishes, so the script goes on.
    void PerformAction() override;
    std::string Validate() override;
    static auto Fields() {
        using Platform::Field;
        using A = SetNamedEnemy;
        return std::tuple_cat(EnemyGroupBaseAction::Fields(),
                              std::make_tuple(Field("EnemyName", &A::EnemyName), Field("InstructionsOverride", &A::InstructionsOverride),
                                              Field("ExtraHealth", &A::ExtraHealth), Field("MultiplyByPlayerCount", &A::MultiplyByPlayerCount),
                                              Field("Undefeatable", &A::Undefeatable)));
    }
};

} // namespace QRN::KX::Actions
