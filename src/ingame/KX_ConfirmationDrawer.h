#pragma once
// A tracker's drawer: a tweened panel beside the selected view with a question, a confirm button
// (or a second-state button in its place) and an answer callback. The buttons show only once a
// slide has ended, so no answer can be given while the drawer moves.

#include <functional>
#include <string>

#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Label.h"
#include "ui/UITweenShowHide.h"

namespace QRN::KX {

class KX_ConfirmationDrawer : public Common::UITweenShowHide {
    PLATFORM_TYPE_NAME("QRN.KX.KX_ConfirmationDrawer")
public:
    using ConfirmationDelegate = std::function<void(bool confirmed)>;

    Platform::Ref<Platform::SceneObject> SpriteConfirm;
    Platform::Ref<Platform::SceneObject> SpriteConfirmSecondState;
    Platform::Ref<Platform::Label> LabelMessage;

    // Also shows the hub's close-drawer catcher.
    void Show(bool tween) override;
    // Hides the content at once and makes the confirm button visible again for the next show.
    void Hide(bool tween) override;
    // The question's text and the answer callback (which stays for later answers).
    void SetMessage(const std::string& text, ConfirmationDelegate decisionCallback);
    // Takes effect the next time the content shows.
    void ConfirmButtonVisibility(bool visible) {
        if (SpriteConfirm) _confirmButtonVisible = visible;
    }
    void SetSecondState(bool secondState) { _showSecondState = secondState; }
    bool ShowsSecondState() const { return _showSecondState; }
    // One answer per showing: a second tap on a button that is still up answers nothing.
    void OnConfirmClicked();
    void OnCancelClicked();
    // Hides the first frames of a slide: transparent at once, opaque after waitTime seconds.
    Platform::Routine HideTweenFlickering(float waitTime);
    static constexpr float kFlickerSeconds = 0.04f;

    static auto Fields() {
        using D = KX_ConfirmationDrawer;
        using Platform::Field;
        return std::make_tuple(Field("Tweener", &D::Tweener), Field("SpriteConfirm", &D::SpriteConfirm),
                               Field("SpriteConfirmSecondState", &D::SpriteConfirmSecondState), Field("LabelMessage", &D::LabelMessage));
    }

protected:
    void Awake() override;

private:
    void ShowDrawerContent(bool show);

    ConfirmationDelegate _decision;
    bool _showSecondState = false;
    bool _confirmButtonVisible = true;
    bool _answered = false;
};

} // namespace QRN::KX
