#pragma once
// The credits: four sections of text that scroll upwards by themselves through a clipping window
// and start again at their top, with a link to the privacy page and a hidden sound.

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

// Lives on an object that stays switched on; the screen is the object of TweenVisible.
class Credits : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.Credits")
public:
    static constexpr float kScrollBegin = 60.0f;

    Platform::Ref<Platform::Panel> PanelClip;
    float ScrollSpeed = 40.0f;
    Platform::Ref<Platform::ScrollView> ScrollView;
    Platform::Ref<Platform::TweenAlpha> TweenVisible;
    Platform::Ref<Platform::Label> LabelSectionHeader;
    std::vector<Platform::Ref<Platform::Table>> TableCreditsSections;
    Platform::Ref<Platform::SceneObject> LeftArrow, RightArrow;
    // The controls that open and close the credits and their two extras.
    Platform::Ref<Platform::Button> ButtonOpen, ButtonClose, ButtonPrivacy, ButtonEasterEgg;

    void Show();
    void Hide();
    void OnPageLeft();
    void OnPageRight();
    void OpenPrivacyPolicy();
    void EasterEggSound();
    void SetSection();
    void UpdateArrowVisibility();
    int CurrentSection() const { return _currentSectionIndex; }
    float ScrollEnd() const { return _scrollEnd; }
    bool IsHiding() const { return _isHiding; }
    bool IsShown() const;

    static auto Fields() {
        using Platform::Field;
        using C = Credits;
        return std::make_tuple(Field("PanelClip", &C::PanelClip), Field("ScrollSpeed", &C::ScrollSpeed), Field("ScrollView", &C::ScrollView),
                               Field("TweenVisible", &C::TweenVisible), Field("LabelSectionHeader", &C::LabelSectionHeader),
                               Field("TableCreditsSections", &C::TableCreditsSections), Field("LeftArrow", &C::LeftArrow),
                               Field("RightArrow", &C::RightArrow), Field("ButtonOpen", &C::ButtonOpen), Field("ButtonClose", &C::ButtonClose),
                               Field("ButtonPrivacy", &C::ButtonPrivacy), Field("ButtonEasterEgg", &C::ButtonEasterEgg));
    }

protected:
    void Awake() override;
    void Update() override;

private:
    Platform::Routine CoroutineHide();
    void ShowTable(int index, bool shown);
    void ResetScroll();
    Platform::SceneObject* Screen();
    bool _isHiding = false;
    float _scrollEnd = -3960.0f;
    int _currentSectionIndex = 0;
};

} // namespace QRN::KX
