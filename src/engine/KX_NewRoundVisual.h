#pragma once
// The full-screen banner that announces a new round: the screen darkens, the round's title scales
// and fades in with the new-round sound, and the banner closes when the title's fade has ended.
// An input blocker keeps taps off the board meanwhile.

#include <string>
#include <vector>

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
    // While held, the input blocker stays up after the title's fade: the banner's parts close,
    // the blocker waits for the release (the round flow's own wait).
    void HoldInputBlocker();
    void ReleaseInputBlocker();
    bool IsInputHeld() const { return _inputHeld; }
    // "UI_ROUND_X" with the round number as its one insert.
    static std::string GetRoundCounterText(int roundCount);

    static auto Fields() {
        using Platform::Field;
        using V = KX_NewRoundVisual;
        return std::make_tuple(Field("RoundCount", &V::RoundCount), Field("TweenDarkeningAlpha", &V::TweenDarkeningAlpha),
                               Field("TweenMenuScale", &V::TweenMenuScale), Field("TweenMenuAlpha", &V::TweenMenuAlpha),
                               Field("InputBlocker", &V::InputBlocker));
    }

private:
    // The banner's visible parts that sit on objects of their own below the banner.
    std::vector<Platform::SceneObject*> PartObjects();
    void Close();

    bool _inputHeld = false;
    // The fade has ended while held: the parts are off, the blocker up.
    bool _waitingForRelease = false;
};

// Holds a banner's input blocker for as long as it lives (a round flow's wait, also when that
// sequence is stopped).
class NewRoundBannerHold {
public:
    NewRoundBannerHold() = default;
    explicit NewRoundBannerHold(KX_NewRoundVisual* banner);
    NewRoundBannerHold(NewRoundBannerHold&& other) noexcept : _banner(std::move(other._banner)) { other._banner.Reset(nullptr); }
    NewRoundBannerHold& operator=(NewRoundBannerHold&& other) noexcept {
        if (this != &other) {
            Release();
            _banner = std::move(other._banner);
            other._banner.Reset(nullptr);
        }
        return *this;
    }
    NewRoundBannerHold(const NewRoundBannerHold&) = delete;
    ~NewRoundBannerHold();
    void Release();

private:
    Platform::Ref<KX_NewRoundVisual> _banner;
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
