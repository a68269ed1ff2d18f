#include "engine/KX_EnemyActivationPopup.h"

#include "content/KX_EnemyActionModel.h"
#include "framework/QRNTools.h"
#include "ingame/KX_AudioExtension.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

namespace {

void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

// A label shows a finished text; an empty one clears it (the localized label keeps its old text
// when handed an empty value, and a card must not show the previous activation's text).
void ShowText(const Platform::Ref<Common::UILocalizationPacket>& label, const std::string& text) {
    if (!label) return;
    label->UpdateText(text);
    if (text.empty())
        if (auto* plain = label->GetComponent<Platform::Label>()) plain->SetText("");
}

void SetActive(const Platform::Ref<Platform::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

} // namespace

std::string KX_EnemyActivationPopup::AutoFormatActionText(const KX_EnemyActionModel* action, const std::string& targetKey,
                                                          int extraRange, const std::string& secondaryPriorityOverride) {
    if (!action) return {};
    std::string text = Platform::Localization::Get(action->Key);
    if (text.find("{0}") != std::string::npos) ReplaceAll(text, "{0}", Platform::Localization::Get(targetKey));
    if (text.find("{1}") != std::string::npos) ReplaceAll(text, "{1}", std::to_string(action->DefaultRange + extraRange));
    if (text.find("{2}") != std::string::npos) {
        const std::string priority =
            secondaryPriorityOverride.empty() ? std::string() : Platform::Localization::Get(secondaryPriorityOverride);
        ReplaceAll(text, "{2}", " " + priority);
    }
    return text;
}

void KX_EnemyActivationPopup::Show(bool tween) {
    UITweenShowHide::Show(tween);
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

void KX_EnemyActivationPopup::SetEnemyGroupNameText(const std::string& enemyGroupNameKey) {
    ShowText(_labelEnemyGroupName, Common::QRNTools::ToCapital(enemyGroupNameKey));
}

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
