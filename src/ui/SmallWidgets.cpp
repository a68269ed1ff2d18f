/*
 * Holds the behaviour of three independent widgets: a button that asks the hub before lighting up,
 * a label that steps its font down to fit a height, and a version text. They share no state.
 */
#include "ui/SmallWidgets.h"

#include "framework/QRNDebug.h"
#include "framework/Version.h"
#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/Localization.h"
#include "ingame/KX_UI_Game.h"

namespace QRN::Common {

void QRN_UIButton::SetState(Platform::ButtonState state, bool immediate) {
    bool look = state == Platform::ButtonState::Hover || state == Platform::ButtonState::Pressed;
    // Other states skip the gate, so a lit button can still return to normal after the element is
    // blocked.
    if (look && Id != KX::UI_Element::Invalid) {
        // Without the interface hub every element may be clicked.
        const KX::KX_UI_Game* hub = KX::KX_UI_Game::Existing();
        if (hub && !hub->CanClickElement(Id)) return;
    }
    Button::SetState(state, immediate);
}

void LabelClampHeight::Initialize() {
    if (_initialized) return;
    _label.Reset(GetComponent<Platform::Label>());
    if (_label) _startingFontSize = _label->FontSize();
    _initialized = true;
}

bool LabelClampHeight::NeedsResizing() const { return _label && static_cast<float>(_label->Height()) > _clampHeight; }

void LabelClampHeight::ResizeHeight() {
    Initialize();
    Platform::Label* label = _label.Get();
    if (!label) return;
    // Starting over from the original size keeps repeated calls from shrinking the text further
    // and lets shorter text grow back.
    label->SetFontSize(_startingFontSize);
    // From size 20 it stops at 10 at the latest, even if the label is still too tall.
    for (int step = 0; step < kMaxSteps && NeedsResizing(); ++step) label->SetFontSize(label->FontSize() - 1);
}

void UIVersion::Start() {
    auto* label = GetComponent<Platform::Label>();
    if (!label) return;
    const std::string& version = Version::AppVersion();
    if (!isUpdateLabel) {
        label->SetText(version);
        return;
    }
    Platform::FormatResult text = Platform::Localization::Format("UI_UPDATE_VERSION", {version});
    if (!text.ok) QRNDebug::LogError("Malformed text of UI_UPDATE_VERSION", this);
    // A malformed translation still leaves the bare version on screen.
    label->SetText(text.ok ? text.text : version);
}

} // namespace QRN::Common
