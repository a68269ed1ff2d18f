#pragma once
// Base of the story messages: the dialog chosen by scene or by the script's override, the story
// dialog's title and background, the placement over the message's source, the pause of a running
// enemy activation and the log line of an answered message.

#include <memory>
#include <string>
#include <tuple>

#include "engine/KX_NodeBase.h"
#include "platform/base/Ref.h"
#include "platform/fsm/FsmFields.h"
#include "platform/fsm/FsmStateAction.h"
#include "platform/object/Reflection.h"
#include "platform/system/EnumNames.h"
#include "ui/KX_LocalizationPacket.h"
#include "ui/MessagePopup.h"
#include "ui/MessagePopupTypes.h"

namespace QRN::KX::Actions {

class DisplayMessageBase : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.DisplayMessageBase")
public:
    enum class MessagePopupDialogType : int { Automatic = 0, GameViewNormal = 4, GameViewTutorial = 8, WorldmapNormal = 12, WorldmapTutorial = 16, Story = 20 };

    static constexpr const char* kNoDialog = "No message dialog for this scene: the message is not shown.";

    KX_LocalizationPacket Message;
    // Read only by the confirm question: also log the confirm label.
    Platform::FsmBool AddToLog;
    Common::PopupOptions::PopupCenterOn MessageLocation = Common::PopupOptions::PopupCenterOn::Top;
    bool OverridePopupDialog = false;
    MessagePopupDialogType PopupOverride = MessagePopupDialogType::Automatic;

    void OnReset() override;
    // Chooses the dialog, titles the story dialog or takes the story background down, then shows.
    void OnEnter() override;
    std::string Validate() override;

    // The dialog of the scene when nothing overrides it: world map or mission, none elsewhere.
    virtual Common::MessagePopup* LoadPopup();
    virtual void PerformAction() = 0;

    static auto Fields() {
        using Platform::Field;
        using B = DisplayMessageBase;
        return std::make_tuple(Field("Message", &B::Message), Field("AddToLog", &B::AddToLog), Field("MessageLocation", &B::MessageLocation),
                               Field("OverridePopupDialog", &B::OverridePopupDialog), Field("PopupOverride", &B::PopupOverride));
    }

protected:
    // Remembers the source, resolves the text, finds the source's node and pauses a running enemy
    // activation (not for a tutorial message). Null shows the message unanchored.
    void BeginDisplayMessage(const Platform::FsmObject* messageSource);
    Common::PopupOptions GetPopupOptions() const;
    KX_NodeBase* GetNodeSource() const;
    // The answered message into the current game log.
    void LogMessage();
    // A key (a choice's label, a count) into the current game log.
    static void LogKey(const std::string& key);
    void FinishAction() { Finish(); }
    // Tutorial messages leave a running activation as it is.
    virtual bool PausesActivation() const { return true; }

    // A dialog callback that runs only while this action exists: an answer given after its state
    // was left still counts, an answer after the machine is gone does nothing.
    template <class F>
    auto WhileAlive(F fn) const {
        std::weak_ptr<const bool> alive = _alive;
        return [alive, fn = std::move(fn)](auto... args) mutable {
            using R = decltype(fn(args...));
            if (!alive.lock()) return R();
            return fn(args...);
        };
    }
    // Hides the dialog with its fade; `then` runs when it is hidden, while the action exists.
    template <class F>
    void HideThen(F then) {
        if (Common::MessagePopup* popup = _popup.Get())
            popup->Hide(true, WhileAlive(std::move(then)));
        else
            then();
    }

    Platform::Ref<KX_NodeBase> _nodeSource;
    Platform::Ref<Platform::SceneObject> _messageSource;
    Platform::Ref<Common::MessagePopup> _popup;

private:
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

PLATFORM_ENUM_NAMES(DisplayMessageBase::MessagePopupDialogType, {DisplayMessageBase::MessagePopupDialogType::Automatic, "Automatic"},
                    {DisplayMessageBase::MessagePopupDialogType::GameViewNormal, "GameViewNormal"},
                    {DisplayMessageBase::MessagePopupDialogType::GameViewTutorial, "GameViewTutorial"},
                    {DisplayMessageBase::MessagePopupDialogType::WorldmapNormal, "WorldmapNormal"},
                    {DisplayMessageBase::MessagePopupDialogType::WorldmapTutorial, "WorldmapTutorial"},
                    {DisplayMessageBase::MessagePopupDialogType::Story, "Story"})

} // namespace QRN::KX::Actions
