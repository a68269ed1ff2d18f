#pragma once
// The full-screen banner that announces a new round: the screen darkens, the round's title scales
// and fades in with the new-round sound, and the banner closes when the title's fade has ended.
// An input blocker keeps taps off the board meanwhile.

#include <string>

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

class KX_NewRoundVisual : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_NewRoundVisual")
public:
    static constexpr const char* kRoundTitleKey = "UI_ROUND_X";
    static constexpr float kSoundDelay = 0.5f;

    Platform::Ref<Platform::Label> RoundCount;
    Platform::Ref<Platform::TweenAlpha> TweenDarkeningAlpha;
    Platform::Ref<Platform::TweenScale> TweenMenuScale;
    Platform::Ref<Platform::TweenAlpha> TweenMenuAlpha;
    Platform::Ref<Platform::SceneObject> InputBlocker;

    // Switches the banner on and plays it; returns at once.
    void DisplayNewRound(int roundCount);
    Platform::Routine CoroutineDisplayNewRound(int roundCount);
    // "UI_ROUND_X" with the round number as its one insert.
    static std::string GetRoundCounterText(int roundCount);

    static auto Fields() {
        using Platform::Field;
        using V = KX_NewRoundVisual;
        return std::make_tuple(Field("RoundCount", &V::RoundCount), Field("TweenDarkeningAlpha", &V::TweenDarkeningAlpha),
                               Field("TweenMenuScale", &V::TweenMenuScale), Field("TweenMenuAlpha", &V::TweenMenuAlpha),
                               Field("InputBlocker", &V::InputBlocker));
    }
};

// Five switches of the head-up controls; nothing reads them.
struct HUDLockFlags {
    HUDLockFlags() : HUDLockFlags(true) {}
    explicit HUDLockFlags(bool initialValues)
        : Training(initialValues), Inventory(initialValues), Log(initialValues), MainMenu(initialValues),
          TrainingInventoryLogFullscreen(initialValues) {}

    bool Training;
    bool Inventory;
    bool Log;
    bool MainMenu;
    bool TrainingInventoryLogFullscreen;
};

} // namespace QRN::KX
