/*
 * Gives the set-up pages null-tolerant widget helpers and the fade that brings a page in or takes
 * it out. The transition flag is not stored here: each read or write looks up the coordinator
 * through the hub, so without one a read gives false and a write is dropped.
 */
#include "frontend/SetupPages.h"

#include "framework/QRNPlayerPrefs.h"
#include "frontend/KX_GameSetupController.h"
#include "ingame/KX_OptionsPage.h"
#include "ingame/KX_UI_Game.h"
#include "platform/widgets/Panel.h"
#include "ui/OrvelExtensions.h"

namespace QRN::KX::SetupPages {

KX_GameSetupController* Coordinator() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    return hub ? hub->GameSetupController.Get() : nullptr;
}

bool InTransition() {
    KX_GameSetupController* setup = Coordinator();
    return setup && setup->InTransition;
}

void SetInTransition(bool inTransition) {
    if (KX_GameSetupController* setup = Coordinator()) setup->InTransition = inTransition;
}

Platform::Routine CoroutineFadePage(Platform::Ref<Platform::SceneObject> page, EdgesSequence edges, bool show) {
    // A null page ends the routine before the flag is touched, so it keeps its earlier value.
    if (!page) co_return;
    Platform::Ref<Platform::Panel> panel(page->GetComponent<Platform::Panel>());
    if (show) {
        page->SetActive(true);
        // Alpha drops to 0 before the bars are awaited; otherwise the page would stand there at
        // its old alpha while they move.
        if (panel) panel->SetAlpha(0.0f);
        if (KX_UI_EdgesController::IsInitialized()) co_await (KX_UI_EdgesController::Instance()->*edges)(true, true);
        if (panel) co_await Common::OrvelExtensions::FadeIn(panel.Get(), 0.25f);
        // Showing clears the flag but does not set it; a hide run beforehand is what raises it
        // here.
        SetInTransition(false);
    } else {
        SetInTransition(true);
        if (panel) co_await Common::OrvelExtensions::FadeOut(panel.Get(), 0.25f, true);
        if (KX_UI_EdgesController::IsInitialized()) co_await (KX_UI_EdgesController::Instance()->*edges)(false, true);
        // Tested again because the page may have gone while the routine was suspended.
        if (page) page->SetActive(false);
    }
}

void Bind(Platform::SceneObject* object, const Platform::Tracked* owner, std::function<void()> onClick) {
    if (auto* button = object ? object->GetComponent<Platform::Button>() : nullptr) button->onClick.AddOnce(owner, std::move(onClick));
}

void SetText(const Platform::Ref<Platform::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetActive(Platform::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

std::string LanguageCode() { return KX_OptionsPage::NormalizedLanguageCode(Common::QRNPlayerPrefs::GetString("PREF_LANGUAGE", "en")); }

} // namespace QRN::KX::SetupPages
