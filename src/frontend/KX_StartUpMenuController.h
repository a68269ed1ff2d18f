#pragma once
// The title screen's menu under the hub's title panel: the start-up sequence once per run (theme
// music, fade from black, the first-start reminder, the logo, the buttons sliding in), the two
// expanding tabs, and the button hide and slide-in that the menu moves use on every return.

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/render/Animator.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

class KX_StartUpMenuController;

// One expanding tab: its frame grows in width and height, then its buttons fade in; it shrinks
// back the other way.
class KX_TitlescreenTab : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_TitlescreenTab")
public:
    static constexpr const char* kOpenSprite = "Button_Down_v3";
    static constexpr const char* kClosedSprite = "Button_Up_v2";

    Platform::Ref<KX_StartUpMenuController> StartUpMenuController;
    Platform::Ref<Platform::Button> ParentButton;
    Platform::Ref<Platform::TweenWidth> TweenTabWidth;
    Platform::Ref<Platform::TweenHeight> TweenTabHeight;
    Platform::Ref<Platform::TweenAlpha> TweenButtons;
    bool IsOpen = false;
    bool IsAnimating = false;

    void OpenTab();
    void CloseTab();
    Platform::Routine DelayedOpenTab();
    // Closed at once, at its closed size.
    void Reset();
    void Hide();
    void OpenTabAnimationCallback();
    void CloseTabAnimationCallback();
    void AnimationFinishedCallback();

    static auto Fields() {
        using Platform::Field;
        using C = KX_TitlescreenTab;
        return std::make_tuple(Field("StartUpMenuController", &C::StartUpMenuController), Field("ParentButton", &C::ParentButton),
                               Field("TweenTabWidth", &C::TweenTabWidth), Field("TweenTabHeight", &C::TweenTabHeight),
                               Field("TweenButtons", &C::TweenButtons));
    }

private:
    Platform::Routine CoroutineOpen();
    Platform::Routine CoroutineClose();
};

class KX_StartUpMenuController : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_StartUpMenuController")
public:
    static constexpr const char* kFirstStartupPref = "PREF_IS_FIRST_STARTUP";
    static constexpr const char* kLastVersionPref = "PREF_LAST_VERSION";
    static constexpr const char* kReminderPicture = "Textures_Runtime/PhysicalProduct_Reminder";
    static constexpr const char* kThemeMusic = "ThemeMusic";
    static constexpr const char* kLogoState = "TitleMenu_Anim";

    Platform::Ref<Platform::TweenScale> CompanionScale;
    Platform::Ref<Platform::TweenAlpha> CompanionAlpha;
    Platform::Ref<Platform::TextureWidget> TextureCompanionReminder;
    Platform::Ref<Platform::Button> ButtonCloseReminder;
    Platform::Ref<Platform::Animator> IntroAnim;
    Platform::Ref<Platform::SceneObject> MenuButtons;
    Platform::Ref<Platform::Grid> GridButtons;
    Platform::Ref<KX_TitlescreenTab> NewGameTab;
    Platform::Ref<KX_TitlescreenTab> MoreTab;
    // The more tab's rules button.
    Platform::Ref<Platform::Button> ButtonRules;
    std::vector<Platform::Ref<Platform::TweenPosition>> _tweens;

    bool IsTabOpened() const { return (NewGameTab && NewGameTab->IsOpen) || (MoreTab && MoreTab->IsOpen); }
    bool IsTabAnimating() const { return (NewGameTab && NewGameTab->IsAnimating) || (MoreTab && MoreTab->IsAnimating); }
    // Set once the start-up sequence has brought the buttons in.
    bool IsStartupDone() const { return _startupDone; }

    Platform::Routine CoroutineStartupMenu();
    void ShowCompanionReminder();
    void HideCompanionReminder();
    Platform::Routine CoroutineHideCompanionReminder();
    Platform::Routine CoroutineDisplayLogoAndButtons();
    Platform::Routine AnimateMenuButtons();
    void HideButtons();
    void OnNewGameButtonClicked();
    void OnMoreButtonClicked();
    void CloseTabs();
    // The rules page in the system browser.
    void OpenWebRules();
    void Show() { Object().SetActive(true); }
    void Hide() { Object().SetActive(false); }

    static auto Fields() {
        using Platform::Field;
        using C = KX_StartUpMenuController;
        return std::make_tuple(Field("CompanionScale", &C::CompanionScale), Field("CompanionAlpha", &C::CompanionAlpha),
                               Field("TextureCompanionReminder", &C::TextureCompanionReminder),
                               Field("ButtonCloseReminder", &C::ButtonCloseReminder), Field("IntroAnim", &C::IntroAnim),
                               Field("MenuButtons", &C::MenuButtons), Field("GridButtons", &C::GridButtons), Field("NewGameTab", &C::NewGameTab),
                               Field("MoreTab", &C::MoreTab), Field("ButtonRules", &C::ButtonRules));
    }

protected:
    void Awake() override;
    void Start() override;

private:
    void ClearReminderPicture();
    bool _startupDone = false;
    bool _reminderClosing = false;
};

} // namespace QRN::KX
