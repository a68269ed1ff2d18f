/*
 * Binds the mission's allies to the views already in the scene, turns taps into drawers or picks,
 * and carries out activation and withdrawal. A permitted tap goes on to the base manager through
 * TapView. The answers to both questions arrive later as callbacks that read the ally from the
 * current selection, so the selection has to last until then and is cleared at the end of each
 * callback. Withdrawal also pauses enemy activation while its question is open.
 */
#include "ingame/KX_AllyMenu.h"

#include <algorithm>

#include "content/KX_GameData.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_GameController.h"
#include "ingame/KX_HeroMenu.h"
#include "ingame/KX_UI_Game.h"
#include "ingame/ViewLooks.h"

namespace QRN::KX {

namespace {

// Without a hub taps are free. With one, the element must be clickable, and a message on screen
// blocks the tap unless the element is forced, the enemy activation card is visible or picking is
// under way.
bool MayTapAllies(const KX_UI_Game* hub, bool selectionMode) {
    if (!hub) return true;
    const bool forced = hub->IsForcedElement(UI_Element::AllyActivation);
    const bool cardShown = hub->EnemyActivationPopup && hub->EnemyActivationPopup->IsVisible();
    return hub->CanClickElement(UI_Element::AllyActivation) && (forced || cardShown || !hub->IsShowingMessage() || selectionMode);
}

// Stricter than MayTapAllies: neither a visible enemy card nor selection mode lifts the block of a
// message. With both a card and a message up, a tap can pass while the confirm does not activate,
// unless the element is forced.
bool MayActivateAllies(const KX_UI_Game* hub) {
    return !hub || (hub->CanClickElement(UI_Element::AllyActivation) && (hub->IsForcedElement(UI_Element::AllyActivation) || !hub->IsShowingMessage()));
}

} // namespace

void KX_AllyMenu::Initialize() {
    KX_MenuViewManager<KX_Ally>::Initialize();
    CollectSceneViews<KX_AllyMiniView>();
}

void KX_AllyMenu::Initialize(const Allies& allies) {
    Initialize();
    RefreshAllies(allies);
}

void KX_AllyMenu::RefreshAllies(const Allies& allies) {
    if (!Items) return;
    for (const auto& ref : *Items) {
        if (View* view = ref.Get()) {
            view->Object().SetActive(false);
            // Views are reused, so the old subscription goes before a view is hidden or bound to
            // another ally.
            view->ViewClicked.RemoveOwnedBy(this);
        }
    }
    size_t next = 0;
    for (const auto& ally : allies) {
        if (!ally || !ally->InMission()) continue;
        // Allies outside the mission take no slot. Binding stops when the views run out or
        // kMaxAllies slots are used, so a third ally in the mission gets no view.
        if (next >= Items->size() || static_cast<int>(next) >= kMaxAllies) break;
        auto* view = dynamic_cast<KX_AllyMiniView*>((*Items)[next].Get());
        ++next;
        if (!view) continue;
        view->SetModel(ally.get());
        view->ViewClicked.AddOnce(this, [this](View* clicked) { OnMiniViewClicked(clicked); });
        view->Object().SetActive(true);
    }
    if (_grid) _grid->repositionNow = true;
    SetBeamHeight(static_cast<int>(next));
}

KX_AllyMiniView* KX_AllyMenu::FindView(const KX_Ally* ally) const {
    // A null ally must be turned away here, or it would match a view whose model has been cleared.
    if (!ally || !Items) return nullptr;
    for (const auto& ref : *Items)
        if (auto* view = dynamic_cast<KX_AllyMiniView*>(ref.Get()); view && view->Model() == ally) return view;
    return nullptr;
}

void KX_AllyMenu::SetAllyViewActivationStatus(KX_Ally* ally, bool activation) {
    if (KX_AllyMiniView* view = FindView(ally)) view->SetActivationStatus(activation);
}

void KX_AllyMenu::SetBeamHeight(int allyCount) {
    if (SpriteAllyBeam) SpriteAllyBeam->SetHeight(allyCount == 1 ? 90 : (allyCount == 2 ? 180 : 0));
    // Banner i stands for i + 1 allies, so exactly one fits a count: with two allies the beam is
    // 180 high and only the banner at index 1 is on.
    for (size_t i = 0; i < AllyBanners.size(); ++i) ViewLooks::SetActive(AllyBanners[i], static_cast<int>(i) + 1 == allyCount);
    // Without allies the tracker is not shown at all.
    Object().SetActive(allyCount > 0);
}

void KX_AllyMenu::OnMiniViewClicked(View* miniView) {
    if (!MayTapAllies(KX_UI_Game::Existing(), _picks.Active())) return;
    TapView(miniView);
}

void KX_AllyMenu::SelectMiniView(View* miniView) {
    KX_MenuViewManager<KX_Ally>::SelectMiniView(miniView);
    if (!_picks.Active()) {
        // The base call may leave nothing selected, in which case there is no ally to open drawers
        // for.
        if (_selectedMiniView) OpenDrawers(miniView);
        return;
    }
    const int index = IndexOf(miniView);
    auto* view = dynamic_cast<KX_AllyMiniView*>(miniView);
    if (index < 0 || !view) return;
    // In single-pick mode the earlier pick is cleared before the new one is flipped, in the hero
    // tracker too if it is selecting, so that one pick holds across both trackers.
    if (_picks.SingleSelect()) {
        ResetSelection();
        ClearSelectHighlights();
        if (KX_UI_Game* hub = KX_UI_Game::Existing(); hub && hub->HeroMenu && hub->HeroMenu->IsInSelectionMode()) {
            hub->HeroMenu->Unselect();
            hub->HeroMenu->ResetSelection();
            hub->HeroMenu->ClearSelectHighlights();
        }
    }
    if (std::optional<bool> picked = _picks.Flip(index)) view->SetIsHighlighted(*picked);
}

void KX_AllyMenu::SetSelectHighlights(int bitMaskFlags) {
    if (!Items) return;
    // Bit i belongs to view i: a mask of 2 lights the second view and darkens the others, and 0
    // darkens them all.
    for (size_t i = 0; i < Items->size(); ++i)
        if (KX_AllyMiniView* view = ViewAt<KX_AllyMiniView>(static_cast<int>(i))) view->SetIsHighlighted((bitMaskFlags & (1 << i)) != 0);
}

void KX_AllyMenu::EnableInvalidAllyFromSelection(bool enable, int allyIndex) {
    if (KX_AllyMiniView* view = ViewAt<KX_AllyMiniView>(allyIndex)) view->EnableAllySpriteForSelection(enable);
}

// ---- withdrawal ----

void KX_AllyMenu::Awake() {
    KX_MenuViewManager<KX_Ally>::Awake();
    if (_infoDrawer) ViewLooks::BindClick(_infoDrawer->SpriteConfirm.Get(), this, [this] { OnWoundButtonClicked(); });
}

void KX_AllyMenu::OnWoundButtonClicked() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && hub->IsShowingMessage()) return;
    KX_AudioExtension::PlaySoftClickSound();
    SetDrawersVisibility(false, true);
    auto* view = dynamic_cast<KX_AllyMiniView*>(_selectedMiniView.Get());
    KX_Ally* ally = view ? view->Model() : nullptr;
    if (!view) return;
    KX_LocalizationPacket packet("UI_WOUND_HERO", LocalizationFilterType::RawText);
    KX_LocalizationPacket::PacketInsert* insert = packet.GetInsert(0);
    insert->IsUsed = true;
    insert->Filter = LocalizationFilterType::RawText;
    insert->RawText = ally ? ally->Name() : std::string();
    packet.CalculateArguments();
    packet.ResolveArguments();
    // Enemy activation is paused only once the question has been accepted for display. Pausing
    // before a refused question would leave it stopped, as no answer would come to resume it.
    if (!TrackerHub::AskOnInterruptDialog(packet, Common::LocalizationPacket("UI_DEFEAT_BUTTON"), [this](bool confirmed) { OnWoundDecision(confirmed); }))
        return;
    TrackerHub::PauseEnemyActivation();
}

void KX_AllyMenu::OnWoundDecision(bool confirm) {
    TrackerHub::HideInterruptDialog();
    auto* view = dynamic_cast<KX_AllyMiniView*>(_selectedMiniView.Get());
    KX_Ally* ally = view ? view->Model() : nullptr;
    if (confirm && ally) {
        KX_AudioExtension::PlayWithdrawHero();
        if (KX_GameController* controller = KX_GameController::Existing()) {
            // The view holds a raw pointer but the controller is given a shared one, so the owner
            // is looked up in the mission list. An ally no longer listed is not reported, though
            // its view is still removed.
            std::shared_ptr<KX_Ally> owned;
            if (auto* list = KX_GameData::AlliesInMission())
                for (const auto& candidate : *list)
                    if (candidate.get() == ally) owned = candidate;
            if (owned) controller->OnAllyWithdrawn(owned);
        }
        RemoveAllyView(ally);
    }
    // Always: a paused activation must not stay paused because the selection went.
    TrackerHub::ResumeEnemyActivation();
    Unselect();
}

void KX_AllyMenu::RemoveAllyView(KX_Ally* ally) {
    if (KX_AllyMiniView* view = FindView(ally)) StartCoroutine(CoroutineHideView(Platform::Ref<KX_AllyMiniView>(view)));
}

Platform::Routine KX_AllyMenu::CoroutineHideView(Platform::Ref<KX_AllyMiniView> miniView) {
    if (!miniView) co_return;
    co_await miniView->CoroutineTweenVisibility(false);
    // The view may have been destroyed during the tween, so the reference is tested again before
    // it is unbound.
    if (!miniView) co_return;
    miniView->SetModel(nullptr);
    miniView->ViewClicked.RemoveOwnedBy(this);
    if (_grid) _grid->repositionNow = true;
    int count = 0;
    if (auto* list = KX_GameData::AlliesInMission()) count = static_cast<int>(list->size());
    // The count is read after the tween. One ally left gives a beam of 90; none left switches the
    // whole tracker off.
    SetBeamHeight(std::clamp(count, 0, kMaxAllies));
}

void KX_AllyMenu::ShowDrawers(View* miniView) {
    auto* view = dynamic_cast<KX_AllyMiniView*>(_selectedMiniView.Get());
    KX_ConfirmationDrawer* confirm = _confirmDrawer.Get();
    if (view && confirm) {
        KX_Ally* ally = view->Model();
        confirm->SetMessage(ViewLooks::FormatKey("UI_HERO_END_TURN_FORMATTED", {ally ? ally->Name() : std::string()}),
                            [this](bool confirmed) { OnActivateDecision(confirmed); });
        SetDrawersVisibility(true, true);
        // Runs after the drawers are shown, so the confirm drawer ends up off for an ally that
        // cannot activate or while an enemy activation is running.
        if (!ally || !ally->CanActivate() || KX_EnemyActivationController::IsEnemyActivationRunning())
            confirm->Object().SetActive(false);
    }
    KX_MenuViewManager<KX_Ally>::ShowDrawers(miniView);
}

void KX_AllyMenu::OnActivateDecision(bool confirm) {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    auto* view = dynamic_cast<KX_AllyMiniView*>(_selectedMiniView.Get());
    // Permission is checked again because a message may have appeared since the drawer opened. A
    // refusal still closes the drawers and clears the selection below.
    if (confirm && view && view->Model() && MayActivateAllies(hub)) {
        KX_AudioExtension::PlaySoftClickSound();
        if (view->Model()->Activate()) TrackerHub::CloseOtherTrackersDrawers(this);
        GameFsmVariables* globals = KX_GameData::GlobalVariables();
        // Noted for the tutorial even when Activate returned false; closing the other trackers'
        // drawers does depend on its success.
        if (globals && globals->IsTutorial()) KX_UI_Game::LastTutorialClicked = UI_Element::AllyActivation;
    }
    SetDrawersVisibility(false, true);
    Unselect();
}

void KX_AllyMenu::OnDrawerVisibilityChanged(bool isVisible) {
    // Opening drawers here closes those of the other trackers, but only in the game scene.
    if (isVisible && KX_LevelLoader::CurrentScene() == Scene::Game) TrackerHub::CloseOtherTrackersDrawers(this);
}

} // namespace QRN::KX
