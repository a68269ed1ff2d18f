#pragma once
// Base of the interface's full-screen pages and modal dialogs: a fade over an input blocker, the
// visible flag, the window sound, and a close button that asks the hub's click gate.

#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

class KX_PageControllerBase : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_PageControllerBase")
public:
    // Played forward to show, in reverse to hide.
    Platform::Ref<Platform::TweenAlpha> MenuTween;
    // Active while the fade runs.
    Platform::Ref<Platform::SceneObject> InputBlocker;
    // The close button ignores the click gate.
    bool BypassElementBlock = false;
    // The page's close control, when it has one.
    Platform::Ref<Platform::Button> ButtonClose;

    bool IsVisible() const { return _isVisible; }
    // The page's contents follow the party.
    virtual void SyncWithGroup() {}
    virtual void Show(bool tween);
    virtual void Hide(bool tween);
    void SetVisibility(bool isVisible, bool tween) { isVisible ? Show(tween) : Hide(tween); }
    void Open() { OnButtonOpenClicked(); }
    void Close() { OnButtonCloseClicked(); }
    virtual void OnButtonOpenClicked();
    virtual void OnButtonCloseClicked();

    static auto Fields() {
        using P = KX_PageControllerBase;
        using Platform::Field;
        return std::make_tuple(Field("MenuTween", &P::MenuTween), Field("InputBlocker", &P::InputBlocker),
                               Field("BypassElementBlock", &P::BypassElementBlock), Field("ButtonClose", &P::ButtonClose));
    }

protected:
    // Binds the close control; a page that binds more calls it first.
    void Awake() override;
    virtual Platform::Routine CoroutineShow();
    virtual Platform::Routine CoroutineHide();
    // Pages whose close is never gated and that record their close in a tutorial.
    virtual bool IsLogPage() const { return false; }
    virtual bool RecordsTutorialClose() const { return false; }

    bool _isVisible = false;

private:
    // The running fade: a show and a hide cancel each other's.
    void StopFade();
    Platform::RoutineHandle _fade;
};

} // namespace QRN::KX
