/*
 * Slides the decorative bars at the screen's edges in and out for each screen. A screen's
 * coroutine names its bars to CoroutineLayout, which clears the old ones before a show and passes
 * the set to CoroutineAnimateBars, and that runs one CoroutineAnimateEdge per bar. A bar's tween
 * starts at the shown place and ends at the hidden one, so showing plays it in reverse and hiding
 * plays it forward.
 */
#include "ingame/KX_UI_EdgesController.h"

#include "framework/QRNTools.h"

namespace QRN::KX {

void KX_UI_EdgesController::HideAll(bool tween) {
    Object().SetActive(true);
    for (Bar* bar : {&TopEdge00, &TopWideEdge00, &BottomLongEdge11, &BottomEdge10, &BottomEdge11, &BottomEdge01, &RightEdge, &LeftEdge})
        if (*bar && (*bar)->Object().ActiveInHierarchy()) StartCoroutine(CoroutineAnimateEdge(*bar, false, tween));
}

// The bar is taken by value, so the coroutine holds its own reference while it is suspended.
Platform::Routine KX_UI_EdgesController::CoroutineAnimateEdge(Bar bar, bool show, bool tween) {
    if (!bar) co_return;
    if (show) bar->Object().SetActive(true);
    if (tween) {
        bar->SetEnabled(true);
        Platform::Ref<Platform::Tween> slide(bar.Get());
        if (show)
            co_await Common::QRNTools::CoroutinePlayReverse(slide, true);
        else
            co_await Common::QRNTools::CoroutinePlayForward(slide, true);
    } else if (show) {
        // At its start, that is its shown place, and still.
        bar->ResetToBeginning();
        bar->PlayForward();
        bar->Sample(0.0f);
        // Switched off last, so the forward play started above does not carry the bar towards its
        // hidden end.
        bar->SetEnabled(false);
    } else {
        bar->SetEnabled(false);
    }
    // Switched off only after the slide, or the bar would vanish before moving out.
    if (!show && bar) bar->Object().SetActive(false);
}

Platform::Routine KX_UI_EdgesController::CoroutineAnimateBars(std::vector<Bar> bars, bool show, bool tween) {
    if (bars.empty()) co_return;
    for (size_t i = 0; i + 1 < bars.size(); ++i) StartCoroutine(CoroutineAnimateEdge(bars[i], show, tween));
    // Only the last bar is awaited: with four bars, three are started alongside and the caller
    // goes on when the fourth ends.
    co_await CoroutineAnimateEdge(bars.back(), show, tween);
}

// A screen's bars: before a show, what it replaces is put away without a tween; then they slide together.
Platform::Routine KX_UI_EdgesController::CoroutineLayout(std::vector<Bar> bars, std::vector<Bar> hideFirst, bool show,
                                                         bool tween) {
    if (show) {
        Object().SetActive(true);
        // Without a tween nothing here waits, so bars found in both lists go off and then slide in
        // afresh.
        co_await CoroutineAnimateBars(hideFirst, false, false);
    }
    co_await CoroutineAnimateBars(bars, show, tween);
}

Platform::Routine KX_UI_EdgesController::CoroutineHeroesSelection(bool show, bool tween) {
    co_await CoroutineLayout({TopEdge00, BottomEdge11}, {TopEdge00, BottomEdge11}, show, tween);
}

Platform::Routine KX_UI_EdgesController::CoroutineSaveLoadSelection(bool show, bool tween) {
    co_await CoroutineLayout({TopEdge00, BottomEdge10}, {TopEdge00, BottomEdge10}, show, tween);
}

Platform::Routine KX_UI_EdgesController::CoroutineCampaignSelection(bool show, bool tween) {
    co_await CoroutineLayout({TopEdge00, BottomEdge11, RightEdge, LeftEdge}, {TopEdge00, BottomEdge11, RightEdge, LeftEdge}, show, tween);
}

Platform::Routine KX_UI_EdgesController::CoroutineDifficultySelection(bool show, bool tween) {
    co_await CoroutineLayout({TopEdge00, BottomEdge10}, {TopEdge00, BottomEdge10}, show, tween);
}

Platform::Routine KX_UI_EdgesController::CoroutineScoreScreen(bool show, bool tween) {
    co_await CoroutineLayout({TopEdge00, BottomEdge10}, {TopEdge00, BottomEdge10}, show, tween);
}

Platform::Routine KX_UI_EdgesController::CoroutineCollectionManager(bool show, bool tween) {
    co_await CoroutineLayout({TopWideEdge00, BottomEdge10}, {TopWideEdge00, BottomEdge10}, show, tween);
}

Platform::Routine KX_UI_EdgesController::CoroutineOverview(bool show, bool tween) { co_await CoroutineHeroesSelection(show, tween); }

Platform::Routine KX_UI_EdgesController::CoroutineArmory(bool show, bool tween) { co_await CoroutineHeroesSelection(show, tween); }

Platform::Routine KX_UI_EdgesController::CoroutineCutscene(bool show, bool tween) {
    // Here the two lists differ: BottomEdge11 is put away before BottomEdge01 slides in.
    co_await CoroutineLayout({TopEdge00, BottomEdge01}, {TopEdge00, BottomEdge11}, show, tween);
}

Platform::Routine KX_UI_EdgesController::CoroutineCampaign(bool show, bool tween) { co_await CoroutineSaveLoadSelection(show, tween); }

} // namespace QRN::KX
