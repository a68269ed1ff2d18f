#pragma once
// The enemy activation card: what the activating group does (its name and colour, the action with
// its target, range and secondary priority, the bonus), its surge priority on a fold-out, and the
// Finish, Info, Pause and Resume buttons. The activation engine fills, shows and hides it.

#include <string>

#include "engine/KX_EnemyInfoDialog.h"
#include "platform/base/Ref.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/render/Texture.h"
#include "platform/routine/Routine.h"
#include "platform/system/Color.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"
#include "ui/SmallWidgets.h"
#include "ui/UILocalizationPacket.h"
#include "ui/UITweenShowHide.h"

namespace QRN::KX {

class KX_EnemyActionModel;
class KX_EnemyActivation;
class KX_EnemyBonusModel;
class KX_EnemyGroup;

class KX_EnemyActivationPopup : public Common::UITweenShowHide {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyActivationPopup")
public:
    // Kept with their values for the scripts that name them.
    enum class ActivationResultTypes : int { CantResolve = 0, Stunned = 1, Continue = 2, Finished = 3 };
    enum class PreActivationResultTypes : int { NotInPlay = 0, Stunned = 1, Activate = 2 };

    // Configured parts; each may be missing and is then skipped.
    Platform::Ref<Platform::TweenAlpha> MenuTween;
    // Blocks taps behind the card while it animates.
    Platform::Ref<Platform::SceneObject> InputBlocker;
    Platform::Ref<Common::LabelClampHeight> ActivationHeightClamp;
    Platform::Ref<Platform::Table> ActivationTable;
    Platform::Ref<Platform::SpriteWidget> SurgePriorityWindow;
    Platform::Ref<Platform::SpriteWidget> SpriteActivationWindow;
    Platform::Ref<Platform::Label> LabelActivation;
    Platform::Ref<Platform::Label> LabelSurge;
    Platform::Ref<Common::UILocalizationPacket> LabelBonusText;
    Platform::Ref<Common::UILocalizationPacket> LabelSurgesPriorityText;
    Platform::Ref<Common::UILocalizationPacket> LabelActivationText;
    Platform::Ref<Common::UILocalizationPacket> _labelEnemyGroupName;
    Platform::Ref<Common::UILocalizationPacket> _labelFinishText;
    Platform::Ref<Platform::SceneObject> ButtonFinish;
    Platform::Ref<Platform::SceneObject> ButtonEnemyInfo;
    Platform::Ref<Platform::TextureWidget> _textureGroup;
    Platform::Ref<Platform::SpriteWidget> _groupColor;
    Platform::Ref<KX_EnemyInfoDialog> _infoDialog;
    // Slides the paused-activation marker in (forward) and out.
    Platform::Ref<Platform::TweenTransform> _tweenPausedActivation;
    // The other buttons of the scene's card, wired like Finish and Info when the card is created.
    Platform::Ref<Platform::SceneObject> ButtonPause;
    Platform::Ref<Platform::SceneObject> ButtonResume;
    Platform::Ref<Platform::SceneObject> ButtonSurgePriority;

    // The base's show, then the rows are laid out again over two frames.
    void Show(bool tween) override;
    void SetVisibility(bool isVisible, bool tween);
    // The marker's object is activated in every case; without a tween it jumps to its end.
    void SetPausedActivationVisibility(bool isVisible, bool tween);

    // The action's text with "{0}" the target, "{1}" its range plus extraRange and "{2}" a blank
    // followed by the secondary priority's text. Empty without an action.
    static std::string AutoFormatActionText(const KX_EnemyActionModel* action, const std::string& targetKey, int extraRange,
                                            const std::string& secondaryPriorityOverride);

    // Fills the card from an activation whose content has been worked out.
    void SetActivation(const KX_EnemyActivation& activation);
    // The bonus's text with "{0}" the target, "{1}" and "{2}" the group's enemy type in singular
    // and plural, "{3}" a random hero in normal health (empty, with a warning, when there is none).
    // Empty without a bonus.
    static std::string AutoFormatBonusText(const KX_EnemyBonusModel* bonus, const std::string& targetKey,
                                           const KX_EnemyGroup* enemyGroup);

    void SetActivationText(const std::string& text);
    void SetBonusText(const std::string& text);
    void SetEnemyGroupNameText(const std::string& enemyGroupNameKey);
    void SetFinishText(const std::string& finishLabelKey);
    void SetInfoButtonColor(const Platform::Color& color);
    void SetInfoButtonImage(std::shared_ptr<Platform::Texture> texture);
    void ShowActivation();

    // Gated by the hub's click gate: each plays the click sound, acts, and notes its element for a
    // running tutorial.
    void OnButtonFinishedClicked();
    void OnButtonInfoClicked();
    void OnPauseActivationButtonClicked();
    void OnResumeActivationButtonClicked();
    // Opens or closes the surge-priority fold-out; the gate always lets it through.
    void OnSurgePriorityButtonClicked();

    Platform::Routine CoroutineShow();
    Platform::Routine CoroutineHide();
    // Closes the surge fold-out and lays the rows out again once the labels have their sizes.
    Platform::Routine CoroutineTableReset();

    static auto Fields() {
        using Platform::Field;
        using P = KX_EnemyActivationPopup;
        return std::make_tuple(
            Field("Tweener", &P::Tweener), Field("MenuTween", &P::MenuTween), Field("InputBlocker", &P::InputBlocker),
            Field("ActivationHeightClamp", &P::ActivationHeightClamp), Field("ActivationTable", &P::ActivationTable),
            Field("SurgePriorityWindow", &P::SurgePriorityWindow), Field("SpriteActivationWindow", &P::SpriteActivationWindow),
            Field("LabelActivation", &P::LabelActivation), Field("LabelSurge", &P::LabelSurge),
            Field("LabelBonusText", &P::LabelBonusText), Field("LabelSurgesPriorityText", &P::LabelSurgesPriorityText),
            Field("LabelActivationText", &P::LabelActivationText), Field("_labelEnemyGroupName", &P::_labelEnemyGroupName),
            Field("_labelFinishText", &P::_labelFinishText), Field("ButtonFinish", &P::ButtonFinish),
            Field("ButtonEnemyInfo", &P::ButtonEnemyInfo), Field("_textureGroup", &P::_textureGroup),
            Field("_groupColor", &P::_groupColor), Field("_infoDialog", &P::_infoDialog),
            Field("_tweenPausedActivation", &P::_tweenPausedActivation), Field("ButtonPause", &P::ButtonPause),
            Field("ButtonResume", &P::ButtonResume), Field("ButtonSurgePriority", &P::ButtonSurgePriority));
    }

protected:
    // Each button's clicks go to its handler.
    void Awake() override;
};

} // namespace QRN::KX
