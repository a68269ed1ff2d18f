/*
 * Fills and runs the page where the party is named: its cells take the set-up's players in order,
 * and the continue button goes on only with a name other than the default text. LoadPage does the
 * filling, both when the component is enabled and at the start of CoroutineShow. The answer leaves
 * through MenuNavResult, true for continue and false for back. The warning dialogue fades out in a
 * coroutine of its own, and _isAnimating keeps other warning calls out while that runs.
 */
#include "frontend/KX_PartyOverviewController.h"

#include "engine/KX_Hero.h"
#include "framework/QRNTools.h"
#include "frontend/KX_GameSetupController.h"
#include "frontend/SetupPages.h"
#include "ingame/ViewLooks.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

using Platform::Localization;

void KX_PartyOverviewManager::DisplayHero(std::shared_ptr<KX_Player> player) {
    if (!player) {
        Object().SetActive(false);
        return;
    }
    Object().SetActive(true);
    // Only a non-null player replaces _model; hiding the cell leaves the last one there.
    _model = player;
    // A player without a hero still gets an active cell, with a null sprite and an empty name.
    KX_HeroModel* hero = player->Hero ? player->Hero->Model() : nullptr;
    if (HeroImage) ViewLooks::ShowSprite(HeroImage.Get(), hero ? hero->Icon.Asset() : nullptr);
    if (HeroName) HeroName->SetText(hero ? Localization::Get(hero->NameKey) : std::string());
}

KX_GameSetupController* KX_PartyOverviewController::SetupController() const { return SetupPages::Coordinator(); }

void KX_PartyOverviewController::Awake() {
    SetupPages::Bind(ButtonContinue, this, [this] { OnButtonContinue(); });
    SetupPages::Bind(ButtonBack, this, [this] { OnButtonBack(); });
    SetupPages::Bind(ButtonCloseWarning, this, [this] { HideWarning(NameWarningDialogue); });
}

void KX_PartyOverviewController::LoadPage() {
    // Hiding the cells first lets the page be filled again: with four cells and two players, cells
    // 0 and 1 come back and 2 and 3 stay hidden.
    for (const auto& item : OverviewItems)
        if (item) item->ResetDisplay();
    KX_GameSetupController* setup = SetupController();
    if (setup && setup->DataModel && setup->DataModel->Players) {
        const auto& players = *setup->DataModel->Players;
        for (size_t i = 0; i < players.size() && i < OverviewItems.size(); ++i)
            if (OverviewItems[i]) OverviewItems[i]->DisplayHero(players[i]);
    }
    const std::string defaultName = Localization::Get(kDefaultNameKey);
    if (Platform::Label* name = PartyName.Get()) {
        // The input shows the default until something is typed; a new visit starts empty.
        if (auto* input = name->GetComponentInParent<Platform::TextInput>()) {
            input->SetDefaultText(defaultName);
            input->SetValue(std::string());
        }
        name->SetText(defaultName);
    }
    // Has to follow the cell changes, so that the table lays out the current set.
    if (HerosTable) HerosTable->Reposition();
}

void KX_PartyOverviewController::OnButtonContinue() {
    if (!PartyName) return;
    // The name is what was typed, not the label, which shows it escaped; nothing typed is the default.
    const std::string defaultName = Localization::Get(kDefaultNameKey);
    std::string name = PartyName->Text();
    // An empty input becomes the default text, so it fails the test below just as the typed-out
    // default does.
    if (auto* input = PartyName->GetComponentInParent<Platform::TextInput>()) name = input->Value().empty() ? defaultName : input->Value();
    if (name == defaultName) {
        DisplayWarning(NameWarningDialogue);
        return;
    }
    // Without a listener nothing is stored either; with one, the name is in DataModel before the
    // listener runs.
    if (!MenuNavResult.HasListeners()) return;
    KX_GameSetupController* setup = SetupController();
    if (setup && setup->DataModel) setup->DataModel->PartyName = name;
    MenuNavResult.Invoke(true);
}

void KX_PartyOverviewController::DisplayWarning(Platform::Ref<Platform::TweenAlpha> tween) {
    if (_isAnimating || !tween) return;
    tween->Object().SetActive(true);
    tween->PlayForward();
}

void KX_PartyOverviewController::HideWarning(Platform::Ref<Platform::TweenAlpha> tween) {
    if (_isAnimating || !tween) return;
    StartCoroutine(CoroutineHideWarning(tween));
}

Platform::Routine KX_PartyOverviewController::CoroutineHideWarning(Platform::Ref<Platform::TweenAlpha> tween) {
    _isAnimating = true;
    co_await Common::QRNTools::CoroutinePlayReverse(Platform::Ref<Platform::Tween>(tween.Get()));
    // The reference is tested again because the tween may have gone during the wait.
    if (tween) tween->Object().SetActive(false);
    _isAnimating = false;
}

void KX_PartyOverviewController::Show() {
    Object().SetActive(true);
    StartCoroutine(CoroutineShow());
}

void KX_PartyOverviewController::Hide() {
    // An inactive page has nothing to fade, so no coroutine is started on it.
    if (Object().ActiveInHierarchy()) StartCoroutine(CoroutineHide());
}

Platform::Routine KX_PartyOverviewController::CoroutineShow() {
    LoadPage();
    co_await SetupPages::CoroutineFadePage(Platform::Ref<Platform::SceneObject>(ObjectPtr()), &KX_UI_EdgesController::CoroutineOverview, true);
}

Platform::Routine KX_PartyOverviewController::CoroutineHide() {
    co_await SetupPages::CoroutineFadePage(Platform::Ref<Platform::SceneObject>(ObjectPtr()), &KX_UI_EdgesController::CoroutineOverview, false);
}

} // namespace QRN::KX
