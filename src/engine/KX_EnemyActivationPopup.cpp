/*
 * Fills, shows and hides the enemy activation card and passes its button clicks on. SetActivation
 * takes an activation whose content is already worked out, builds the action and bonus texts by
 * replacing numbered placeholders in localized strings, and writes them to the widgets; it also
 * points the enemy tracker at the group. The button handlers run through ClickElement, and Finish,
 * Pause and Resume end in the activation controller, which keeps the state of play. Showing the
 * card starts a layout routine that needs two frame ends, because later parts are placed after
 * earlier ones.
 */
#include "engine/KX_EnemyActivationPopup.h"

#include "content/KX_EnemyActionModel.h"
#include "content/KX_EnemyBonusModel.h"
#include "content/KX_GameData.h"
#include "engine/CardLabels.h"
#include "engine/KX_EnemyActivation.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "engine/KX_Player.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_EnemyMenu.h"
#include "ingame/KX_UI_Game.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

namespace {

// The search resumes behind the inserted value, so a value that contains the placeholder is not
// expanded again. With "{0} and {0}" and "Ann" the first hit is at 0, the search goes on from 3
// and finds the second at 8. The placeholder must not be empty, as an empty one is found at every
// position.
void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

using CardLabels::ShowText;

void SetActive(const Platform::Ref<Platform::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Hands back a reference, either to one of the caller's strings, which must outlive its use, or to
// the static empty string. Null entries mark sources that do not exist and are passed over like
// empty ones.
const std::string& FirstNonEmpty(std::initializer_list<const std::string*> keys) {
    static const std::string kNone;
    for (const std::string* key : keys)
        if (key && !key->empty()) return *key;
    return kNone;
}

// The hub's gate, the click, the act, and the element noted for a running tutorial.
template <class Act>
void ClickElement(UI_Element element, Act act) {
    // Without a hub there is no gate and the click goes through. A refused click returns before
    // the sound, the act and the tutorial note, so it leaves no trace.
    const KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && !hub->CanClickElement(element)) return;
    KX_AudioExtension::PlayDefaultClickSound();
    act();
    const GameFsmVariables* globals = KX_GameData::GlobalVariables();
    if (globals && globals->IsTutorial()) KX_UI_Game::LastTutorialClicked = element;
}

} // namespace

// One table pairs each button with its handler, so a new button needs an entry here as well as its
// field. The base's Awake runs first.
void KX_EnemyActivationPopup::Awake() {
    UITweenShowHide::Awake();
    const std::pair<const Platform::Ref<Platform::SceneObject>*, void (KX_EnemyActivationPopup::*)()> wiring[] = {
        {&ButtonFinish, &KX_EnemyActivationPopup::OnButtonFinishedClicked},
        {&ButtonEnemyInfo, &KX_EnemyActivationPopup::OnButtonInfoClicked},
        {&ButtonPause, &KX_EnemyActivationPopup::OnPauseActivationButtonClicked},
        {&ButtonResume, &KX_EnemyActivationPopup::OnResumeActivationButtonClicked},
        {&ButtonSurgePriority, &KX_EnemyActivationPopup::OnSurgePriorityButtonClicked},
    };
    for (const auto& [object, handler] : wiring) {
        // An unassigned object, or one without a Button component, is left unwired and the other
        // buttons still work.
        Platform::Button* button = *object ? (*object)->GetComponent<Platform::Button>() : nullptr;
        // The handler is copied into the closure because the table is gone once Awake returns;
        // only the card itself is captured by pointer.
        if (button) button->onClick.Add(this, [this, handler = handler] { (this->*handler)(); });
    }
}

void KX_EnemyActivationPopup::SetActivation(const KX_EnemyActivation& activation) {
    KX_EnemyGroup* group = activation.Group.Get();
    const KX_EnemyTypeModel* type = group && group->Model ? group->Model->EnemyType : nullptr;
    const KX_GameController* controller = KX_GameController::Existing();
    const KX_Mission* mission = controller ? controller->CurrentMission() : nullptr;

    // The order is the precedence: the group's override, the mission's, the action's own priority,
    // then the enemy type's. If the group has none and both mission and action have one, the
    // mission's is used.
    const std::string& secondaryPriority =
        FirstNonEmpty({group ? &group->SecondaryPriorityOverride() : nullptr, mission ? &mission->SecondaryPriorityOverride : nullptr,
                       activation.Action ? &activation.Action->SecondaryPriority : nullptr,
                       type ? &type->KeySecondaryPriorityOverride : nullptr});
    const int extraRange = activation.Bonus ? activation.Bonus->AdditionalRange : 0;
    SetActivationText(AutoFormatActionText(activation.Action, activation.TargetKey, extraRange, secondaryPriority));
    SetBonusText(AutoFormatBonusText(activation.Bonus, activation.TargetKey, group));
    // The two texts above can be made without a group; everything below needs one, so the name,
    // colour and portrait keep what they showed before.
    if (!group) return;

    // The group draws its surge priority at the first request and then keeps it, so filling the
    // card again shows the same one.
    CardLabels::ShowKey(LabelSurgesPriorityText, group->SurgePriorityKey());
    SetEnemyGroupNameText(group->GetEnemyName(std::nullopt, true, false));
    if (KX_UI_Game* hub = KX_UI_Game::Existing(); hub && hub->EnemyMenu) {
        hub->EnemyMenu->SetHighlight(group, true);
        hub->EnemyMenu->SetEnemyViewActivationStatus(group, false);
        hub->EnemyMenu->SetInfoDialogInformation(group);
    }
    // Read after the name was built: GroupColor() fixes an unset colour to the model's default,
    // and GetEnemyName can word a set colour differently from an unset one.
    SetInfoButtonColor(group->GroupColor());
    // The cast takes off only the const that the local pointer added; the group's model holds its
    // enemy type as non-const.
    if (type) SetInfoButtonImage(const_cast<KX_EnemyTypeModel*>(type)->Portrait.Asset());
    if (ActivationHeightClamp) ActivationHeightClamp->ResizeHeight();
}

// Placeholders are filled in rising order on the text as it stands, so a localized value that
// itself contains a later placeholder is expanded too. Each value is looked up only when the text
// asks for it.
std::string KX_EnemyActivationPopup::AutoFormatBonusText(const KX_EnemyBonusModel* bonus, const std::string& targetKey,
                                                         const KX_EnemyGroup* enemyGroup) {
    if (!bonus) return {};
    const KX_EnemyTypeModel* type = enemyGroup && enemyGroup->Model ? enemyGroup->Model->EnemyType : nullptr;
    std::string text = Platform::Localization::Get(bonus->Key);
    if (text.find("{0}") != std::string::npos) ReplaceAll(text, "{0}", Platform::Localization::Get(targetKey));
    if (text.find("{1}") != std::string::npos) ReplaceAll(text, "{1}", type ? Platform::Localization::Get(type->KeySingular) : "");
    if (text.find("{2}") != std::string::npos) ReplaceAll(text, "{2}", type ? Platform::Localization::Get(type->KeyPlural) : "");
    // The random draw happens only for a text that names a hero, and once per text, so several
    // "{3}" all show the same hero.
    if (text.find("{3}") != std::string::npos) {
        const int index = KX_GameData::GetRandomPlayerIndex(true);
        const KX_GameData::PlayerList* players = KX_GameData::Players();
        std::string name;
        // The index may be negative when nobody qualifies, and the list, the slot, the hero or its
        // model may be missing; each of these leaves the name empty.
        if (index >= 0 && players && index < static_cast<int>(players->size()) && (*players)[static_cast<size_t>(index)] &&
            (*players)[static_cast<size_t>(index)]->Hero && (*players)[static_cast<size_t>(index)]->Hero->Model())
            name = Platform::Localization::Get((*players)[static_cast<size_t>(index)]->Hero->Model()->NameKey);
        else
            Common::QRNDebug::LogWarning("No hero in normal health for the enemy bonus: its hero is left out of the text");
        ReplaceAll(text, "{3}", name);
    }
    return text;
}

void KX_EnemyActivationPopup::OnButtonFinishedClicked() {
    ClickElement(UI_Element::ActivationFinish, [] {
        if (KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing()) engine->OnFinishButtonClicked();
    });
}

void KX_EnemyActivationPopup::OnButtonInfoClicked() {
    ClickElement(UI_Element::ActivationInfo, [this] {
        // This leaves only the act, so a card without the dialog still plays the click and notes
        // the element.
        if (!_infoDialog) return;
        KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing();
        // Loaded before it is shown, with null when no controller exists or no group is current.
        _infoDialog->Load(engine ? engine->GetCurrentActivationGroup() : nullptr);
        _infoDialog->Show(true);
        _infoDialog->SetManualActivation(false);
    });
}

void KX_EnemyActivationPopup::OnPauseActivationButtonClicked() {
    ClickElement(UI_Element::ActivationPause, [] {
        if (KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing()) engine->Pause();
    });
}

void KX_EnemyActivationPopup::OnResumeActivationButtonClicked() {
    ClickElement(UI_Element::ActivationResume, [] {
        if (KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing()) engine->Resume();
    });
}

void KX_EnemyActivationPopup::OnSurgePriorityButtonClicked() {
    ClickElement(UI_Element::ActivationSurgePriority, [this] {
        // Toggles on the window's own active flag, not on whether its parents are active.
        // CoroutineTableReset folds it in again at the next show.
        if (SurgePriorityWindow) SurgePriorityWindow->Object().SetActive(!SurgePriorityWindow->Object().ActiveSelf());
    });
}

std::string KX_EnemyActivationPopup::AutoFormatActionText(const KX_EnemyActionModel* action, const std::string& targetKey,
                                                          int extraRange, const std::string& secondaryPriorityOverride) {
    if (!action) return {};
    std::string text = Platform::Localization::Get(action->Key);
    if (text.find("{0}") != std::string::npos) ReplaceAll(text, "{0}", Platform::Localization::Get(targetKey));
    // The bonus range is added before the number is written: a default range of 3 with 2 extra
    // reads "5".
    if (text.find("{1}") != std::string::npos) ReplaceAll(text, "{1}", std::to_string(action->DefaultRange + extraRange));
    if (text.find("{2}") != std::string::npos) {
        // An empty key is not looked up. The blank in front is still inserted, so "{2}" then turns
        // into a single space.
        const std::string priority =
            secondaryPriorityOverride.empty() ? std::string() : Platform::Localization::Get(secondaryPriorityOverride);
        ReplaceAll(text, "{2}", " " + priority);
    }
    return text;
}

void KX_EnemyActivationPopup::Show(bool tween) {
    UITweenShowHide::Show(tween);
    // Tested after the base's show, which may have just switched the card on; under an inactive
    // parent the layout routine is not started.
    if (Object().ActiveInHierarchy()) StartCoroutine(CoroutineTableReset());
}

void KX_EnemyActivationPopup::SetVisibility(bool isVisible, bool tween) {
    if (isVisible)
        Show(tween);
    else
        Hide(tween);
}

void KX_EnemyActivationPopup::SetPausedActivationVisibility(bool isVisible, bool tween) {
    if (!_tweenPausedActivation) return;
    // Switched on even for hiding, so that the tween has an active object to move.
    _tweenPausedActivation->Object().SetActive(true);
    if (tween) {
        _tweenPausedActivation->Play(isVisible);
        return;
    }
    // A play in progress must not carry the marker away from the end it jumps to.
    _tweenPausedActivation->SetEnabled(false);
    if (isVisible)
        _tweenPausedActivation->ResetToEnd();
    else
        _tweenPausedActivation->ResetToBeginning();
}

void KX_EnemyActivationPopup::SetActivationText(const std::string& text) { ShowText(LabelActivationText, text); }

void KX_EnemyActivationPopup::SetBonusText(const std::string& text) { ShowText(LabelBonusText, text); }

// Expects finished text despite the parameter's name: SetActivation passes the localized result of
// GetEnemyName, which is capitalised here and not looked up.
void KX_EnemyActivationPopup::SetEnemyGroupNameText(const std::string& enemyGroupNameKey) {
    ShowText(_labelEnemyGroupName, Common::QRNTools::ToCapital(enemyGroupNameKey));
}

// Unlike the setters above, this one takes a localization key and leaves the lookup to the label.
void KX_EnemyActivationPopup::SetFinishText(const std::string& finishLabelKey) {
    if (_labelFinishText) _labelFinishText->UpdateLocalization(finishLabelKey);
}

void KX_EnemyActivationPopup::SetInfoButtonColor(const Platform::Color& color) {
    if (_groupColor) _groupColor->SetColor(color);
}

void KX_EnemyActivationPopup::SetInfoButtonImage(std::shared_ptr<Platform::Texture> texture) {
    if (_textureGroup) _textureGroup->SetTexture(std::move(texture));
}

void KX_EnemyActivationPopup::ShowActivation() { SetActive(ButtonFinish, true); }

// Does not switch the card's object on, whereas CoroutineHide switches it off at its end, so the
// object must be active before this is started.
Platform::Routine KX_EnemyActivationPopup::CoroutineShow() {
    KX_AudioExtension::PlayWindowOpenSound();
    SetActive(InputBlocker, true);
    co_await Common::QRNTools::CoroutinePlayForward(MenuTween);
    SetActive(InputBlocker, false);
}

Platform::Routine KX_EnemyActivationPopup::CoroutineHide() {
    KX_AudioExtension::PlayWindowCloseSound();
    SetActive(InputBlocker, true);
    co_await Common::QRNTools::CoroutinePlayReverse(MenuTween);
    // The blocker first: switching the card off ends this sequence.
    SetActive(InputBlocker, false);
    Object().SetActive(false);
}

// The order matters: the labels are anchored first, the windows one frame end later, and the table
// places its rows only after another, when the sizes they depend on have settled.
Platform::Routine KX_EnemyActivationPopup::CoroutineTableReset() {
    if (SurgePriorityWindow) SurgePriorityWindow->Object().SetActive(false);
    if (ActivationHeightClamp) ActivationHeightClamp->ResizeHeight();
    if (LabelActivation) LabelActivation->ResetAndUpdateAnchors();
    if (LabelSurge) LabelSurge->ResetAndUpdateAnchors();
    co_await Platform::WaitEndOfFrame{};
    if (SpriteActivationWindow) SpriteActivationWindow->ResetAndUpdateAnchors();
    if (SurgePriorityWindow) SurgePriorityWindow->ResetAndUpdateAnchors();
    co_await Platform::WaitEndOfFrame{};
    if (ActivationTable) ActivationTable->Reposition();
}

} // namespace QRN::KX
