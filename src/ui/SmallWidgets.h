#pragma once
// Thin additions to toolkit widgets: a label whose minimum size is settable, a button whose hover
// and pressed looks obey the game screen's click gate, a label shrunk until it fits a height, and
// a label that shows the app version.

#include "ingame/UI_Element.h"
#include "platform/object/RefCodec.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"

namespace QRN::Common {

class QRN_UILabel : public Platform::Label {
    PLATFORM_TYPE_NAME("QRN.Common.QRN_UILabel")
public:
    int MinWidth() const override { return _minWidth; }
    int MinHeight() const override { return _minHeight; }
    void SetMinWidth(int width) { _minWidth = width; }
    void SetMinHeight(int height) { _minHeight = height; }

    static auto Fields() {
        return std::tuple_cat(std::make_tuple(Platform::Field("MinHeight", &QRN_UILabel::_minHeight),
                                              Platform::Field("MinWidth", &QRN_UILabel::_minWidth)), Platform::Label::Fields());
    }

private:
    int _minHeight = 2;
    int _minWidth = 2;
};

class QRN_UIButton : public Platform::Button {
    PLATFORM_TYPE_NAME("QRN.Common.QRN_UIButton")
public:
    // The interface element this button is; Invalid is never gated.
    KX::UI_Element Id = KX::UI_Element::Invalid;

    // Hover and pressed looks are refused while the click gate refuses the element.
    void SetState(Platform::ButtonState state, bool immediate) override;

    static auto Fields() {
        return std::tuple_cat(std::make_tuple(Platform::Field("Id", &QRN_UIButton::Id)), Platform::Button::Fields());
    }
};

class LabelClampHeight : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.LabelClampHeight")
public:
    static constexpr int kMaxSteps = 10;

    float ClampHeight() const { return _clampHeight; }
    void SetClampHeight(float height) { _clampHeight = height; }
    // Once: takes the label next to it and its font size.
    void Initialize();
    bool NeedsResizing() const;
    // Back to the starting font size, then a point smaller at a time while too tall, at most 10.
    void ResizeHeight();

    static auto Fields() {
        return std::make_tuple(Platform::Field("_clampHeight", &LabelClampHeight::_clampHeight));
    }

protected:
    void Awake() override { Initialize(); }

private:
    float _clampHeight = 0.0f;
    Platform::Ref<Platform::Label> _label;
    int _startingFontSize = 0;
    bool _initialized = false;
};

class UIVersion : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.UIVersion")
public:
    // Shows "UI_UPDATE_VERSION" with the version in place of the version alone.
    bool isUpdateLabel = false;

    static auto Fields() {
        return std::make_tuple(Platform::Field("isUpdateLabel", &UIVersion::isUpdateLabel));
    }

protected:
    void Start() override;
};

} // namespace QRN::Common
