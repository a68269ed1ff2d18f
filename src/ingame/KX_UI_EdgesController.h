#pragma once
// The decorative bars that slide in from the screen edges when a screen opens and out when it
// closes; each screen uses its own bars. A bar's tween runs from its shown place (start) to its
// hidden place (end).

#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

class KX_UI_EdgesController : public Common::SingletonBehaviour<KX_UI_EdgesController> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_UI_EdgesController")
public:
    using Bar = Platform::Ref<Platform::TweenPosition>;

    Bar TopEdge00, TopWideEdge00, BottomLongEdge11, BottomEdge10, BottomEdge11, BottomEdge01, RightEdge, LeftEdge;

    // Slides out (or hides at once) every bar that shows; does not wait.
    void HideAll(bool tween);
    Platform::Routine CoroutineAnimateEdge(Bar bar, bool show, bool tween);
    Platform::Routine CoroutineCampaignSelection(bool show, bool tween);
    Platform::Routine CoroutineDifficultySelection(bool show, bool tween);
    Platform::Routine CoroutineHeroesSelection(bool show, bool tween);
    Platform::Routine CoroutineSaveLoadSelection(bool show, bool tween);
    Platform::Routine CoroutineScoreScreen(bool show, bool tween);
    Platform::Routine CoroutineCollectionManager(bool show, bool tween);
    // The party page and the armory share the hero selection's bars.
    Platform::Routine CoroutineOverview(bool show, bool tween);
    Platform::Routine CoroutineArmory(bool show, bool tween);
    // The cutscene's bars; a show first hides the hero selection's bars at once.
    Platform::Routine CoroutineCutscene(bool show, bool tween);
    // The world map's bars.
    Platform::Routine CoroutineCampaign(bool show, bool tween);

    static auto Fields() {
        using E = KX_UI_EdgesController;
        using Platform::Field;
        return std::make_tuple(Field("TopEdge00", &E::TopEdge00), Field("TopWideEdge00", &E::TopWideEdge00),
                               Field("BottomLongEdge11", &E::BottomLongEdge11), Field("BottomEdge10", &E::BottomEdge10),
                               Field("BottomEdge11", &E::BottomEdge11), Field("BottomEdge01", &E::BottomEdge01), Field("RightEdge", &E::RightEdge),
                               Field("LeftEdge", &E::LeftEdge));
    }

protected:
    void Initialize() override { Object().SetActive(false); }

private:
    // The bars of a screen: all but the last start side by side, the last is waited for.
    Platform::Routine CoroutineAnimateBars(std::vector<Bar> bars, bool show, bool tween);
    Platform::Routine CoroutineLayout(std::vector<Bar> bars, std::vector<Bar> hideFirst, bool show, bool tween);
};

} // namespace QRN::KX
