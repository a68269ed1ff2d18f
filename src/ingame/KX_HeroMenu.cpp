/*
 * Runs the row of hero portraits: binds players to views, takes taps, and leads a tap to an
 * activation, a wound or a script's pick. A tap passes the checks in OnMiniViewClicked;
 * SelectMiniView then either flips a pick in _picks or opens the drawers for _selectedMiniView.
 * The drawer and dialog callbacks read _selectedMiniView again when they run, so Unselect() has to
 * come last in each path. Enemy activation is paused while a wound or rules dialog is open, and
 * the callback that closes the dialog resumes it.
 */
#include "ingame/KX_HeroMenu.h"

#include <algorithm>

#include "content/KX_GameData.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_GameController.h"
#include "content/KX_MissionModel.h"
#include "content/KX_HeroModel.h"
#include "ingame/KX_UI_Game.h"
#include "ingame/ViewLooks.h"

namespace QRN::KX {

namespace {

// Counts players, not seats: a list of A, null, B gives 2, and a null list gives 0.
int NonNullCount(const KX_HeroMenu::Players* players) {
    int count = 0;
    if (players)
        for (const auto& player : *players) count += player ? 1 : 0;
    return count;
}

bool IsEnemyActivationRunning() { return KX_EnemyActivationController::IsEnemyActivationRunning(); }

// Without global variables the game counts as not being in the tutorial.
bool IsTutorial() {
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    return globals && globals->IsTutorial();
}

} // namespace

void KX_HeroMenu::Initialize() {
    KX_MenuViewManager<KX_Player>::Initialize();
    CollectSceneViews<KX_HeroMiniView>();
}

void KX_HeroMenu::Start() { SetBeamHeight(NonNullCount(KX_GameData::Players())); }

// The handler is registered under this menu as owner, which lets Initialize(players) drop it
// through RemoveOwnedBy before hooking the view again.
void KX_HeroMenu::Hook(View* view) {
    view->ViewClicked.AddOnce(this, [this](View* clicked) { OnMiniViewClicked(clicked); });
}

void KX_HeroMenu::Initialize(const Players& players) {
    // Must come first: the loops below dereference Items without a null check.
    Initialize();
    // Every view is hidden and unhooked before any is bound, so a seat that lost its player
    // doesn't keep its old portrait or click handler.
    for (const auto& ref : *Items) {
        if (View* view = ref.Get()) {
            view->Object().SetActive(false);
            view->ViewClicked.RemoveOwnedBy(this);
        }
    }
    const int count = NonNullCount(&players);
    // Smaller parties get a bonus: 10 for two heroes, 3 for three. Other sizes get 0, which hides
    // the badge.
    const int extraHealth = count == 2 ? 10 : (count == 3 ? 3 : 0);
    // Seat i always uses view i. With players A, null, C, views 0 and 2 are shown, view 1 stays
    // hidden, and the bonus is that of a party of two.
    for (size_t i = 0; i < players.size() && i < Items->size(); ++i) {
        auto* view = dynamic_cast<KX_HeroMiniView*>((*Items)[i].Get());
        if (!view || !players[i]) continue;
        view->SetModel(players[i].get());
        view->SetExtraHealth(extraHealth);
        Hook(view);
        view->Object().SetActive(true);
    }
    // The grid laid its cells out while they were all off; the party's views take their places.
    if (_grid) _grid->repositionNow = true;
    SetBeamHeight(NonNullCount(KX_GameData::Players()));
}

KX_HeroMiniView* KX_HeroMenu::FindView(const KX_Hero* hero) const {
    // A null hero is refused here because Hero() is also null on a view without a model, and the
    // comparison below would match it.
    if (!hero || !Items) return nullptr;
    for (const auto& ref : *Items)
        if (auto* view = dynamic_cast<KX_HeroMiniView*>(ref.Get()); view && view->Hero() == hero) return view;
    return nullptr;
}

void KX_HeroMenu::SetHeroViewStatus(KX_Hero* hero, KX_Hero::HeroStatus status) {
    if (KX_HeroMiniView* view = FindView(hero)) view->SetHeroStatus(status);
}

void KX_HeroMenu::SetHeroViewActivationStatus(KX_Hero* hero, bool primaryActivation, bool secondaryActivation) {
    if (KX_HeroMiniView* view = FindView(hero)) view->SetActivationStatus(primaryActivation, secondaryActivation);
}

// Refreshes just the heroes that are part way through several activations. With 1 used and 1
// remaining the view is redrawn; with 0 used and 2 remaining, or 1 used and 0 remaining, it is
// left alone.
void KX_HeroMenu::UpdateMiniviewsActivationStatus() {
    if (!Items) return;
    for (const auto& ref : *Items) {
        auto* view = dynamic_cast<KX_HeroMiniView*>(ref.Get());
        const KX_Hero* hero = view ? view->Hero() : nullptr;
        if (hero && hero->RemainingActivation() >= 1 && hero->ActivationsUsed() >= 1)
            view->SetActivationStatus(!hero->CanActivate(), KX_GameData::HasAllHeroesActivatedOnceThisRound(false));
    }
}

void KX_HeroMenu::SetBeamHeight(int heroCount) {
    // Any count other than 2 or 3 gets the full height of 370, including 0 when there is no player
    // list.
    if (SpriteHeroBeam) SpriteHeroBeam->SetHeight(heroCount == 2 ? 180 : (heroCount == 3 ? 275 : 370));
    if (HeroBanners.empty()) return;
    // Banner i stands for a party of i + 2, so three heroes light index 1. A count below 2 turns
    // all banners off.
    for (size_t i = 0; i < HeroBanners.size(); ++i) ViewLooks::SetActive(HeroBanners[i], static_cast<int>(i) + 2 == heroCount);
}

// ---- taps ----

bool KX_HeroMenu::CanClickMiniView() { return !IsConfirmationDialogOpen() || _picks.Active(); }

void KX_HeroMenu::OnMiniViewClicked(View* miniView) {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub) {
        const bool forced = hub->IsForcedElement(UI_Element::HeroActivation);
        const bool cardShown = hub->EnemyActivationPopup && hub->EnemyActivationPopup->IsVisible();
        // Two conditions must hold: the hub allows this element, and something justifies the tap.
        // A shown message normally blocks it, unless the element is forced, the enemy activation
        // card is visible or heroes are being picked.
        if (!hub->CanClickElement(UI_Element::HeroActivation) || !(forced || cardShown || !hub->IsShowingMessage() || _picks.Active())) return;
    }
    auto* view = dynamic_cast<KX_HeroMiniView*>(miniView);
    // A withdrawn hero can be neither selected nor picked. SelectMiniView repeats this test for
    // picks, as it can be reached without this handler.
    if (view && view->Hero() && view->Hero()->Status() == KX_Hero::HeroStatus::Withdrawn) return;
    TapView(miniView);
}

void KX_HeroMenu::SelectMiniView(View* miniView) {
    KX_MenuViewManager<KX_Player>::SelectMiniView(miniView);
    if (!_picks.Active()) {
        // The base call decides what is selected and may leave nothing, in which case there is no
        // portrait to open drawers for.
        if (_selectedMiniView) OpenDrawers(miniView);
        return;
    }
    const int index = IndexOf(miniView);
    auto* view = dynamic_cast<KX_HeroMiniView*>(miniView);
    if (index < 0 || !view) return;
    const KX_Hero* hero = view->Hero();
    // Incapacitated heroes can be picked only if SetSelectionMode was called with permission for
    // it.
    if (hero && hero->Status() == KX_Hero::HeroStatus::Incapacitated && !_canSelectIncapacitatedPlayers) return;
    if (hero && hero->Status() == KX_Hero::HeroStatus::Withdrawn) return;
    // Greyed out by the script that asked: never a valid pick.
    if (view->Image && view->Image->GetColor() == ViewLooks::kGrey) return;
    // A single pick replaces the previous one, so old picks and highlights go before the flip;
    // clearing afterwards would remove the new pick too. A selection in the ally menu is dropped
    // as well, which keeps one pick across both menus.
    if (_picks.SingleSelect()) {
        ResetSelection();
        ClearSelectHighlights();
        if (KX_UI_Game* hub = KX_UI_Game::Existing(); hub && hub->AllyMenu && hub->AllyMenu->IsInSelectionMode()) hub->AllyMenu->ClearSelection();
    }
    // An empty result means that the pick was not changed, so the highlight stays as it is.
    if (std::optional<bool> picked = _picks.Flip(index)) view->SetHighlight(*picked);
}

// ---- selection mode ----

void KX_HeroMenu::SetSelectionMode(bool isSingleSelect, bool canSelectIncapacitatedPlayers) {
    // Both settings are replaced on each entry, so permission to pick incapacitated heroes does
    // not carry over from an earlier selection.
    _picks.Enter(isSingleSelect);
    _canSelectIncapacitatedPlayers = canSelectIncapacitatedPlayers;
}

void KX_HeroMenu::SetNormalMode() { _picks.Leave(); }

void KX_HeroMenu::ClearSelectHighlights() { SetSelectHighlights(0); }

// Bit i belongs to view i, and views whose bit is clear lose their highlight. A mask of 5 (binary
// 101) lights views 0 and 2 and switches the others off.
void KX_HeroMenu::SetSelectHighlights(int bitMaskFlags) {
    if (!Items) return;
    for (size_t i = 0; i < Items->size(); ++i)
        if (KX_HeroMiniView* view = ViewAt<KX_HeroMiniView>(static_cast<int>(i))) view->SetHighlight((bitMaskFlags & (1 << i)) != 0);
}

void KX_HeroMenu::EnableInvalidHeroFromSelection(bool enable, int heroIndex) {
    // Disabling greys the portrait, and that grey is what SelectMiniView checks to refuse the
    // pick. The colour is therefore state, not just decoration.
    if (KX_HeroMiniView* view = ViewAt<KX_HeroMiniView>(heroIndex)) view->EnableHeroSpriteForSelection(enable);
}

// ---- wounds ----

void KX_HeroMenu::OnWoundButtonClicked() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && hub->IsShowingMessage()) return;
    KX_AudioExtension::PlaySoftClickSound();
    SetDrawersVisibility(false, true);
    auto* view = dynamic_cast<KX_HeroMiniView*>(_selectedMiniView.Get());
    KX_Hero* hero = view ? view->Hero() : nullptr;
    if (!hero) return;
    const KX_MissionModel* mission = KX_GameController::CurrentMissionModel();
    // Only a hero who is already wounded is held back here; a healthy one can still take a wound
    // in such a mission.
    if (KX_LevelLoader::CurrentScene() == Scene::Game && mission && !mission->CanFail && hero->Status() == KX_Hero::HeroStatus::Wounded) {
        // A mission that cannot be lost keeps its heroes: the hero stays selected.
        TrackerHub::TellOnInterruptDialog(Common::LocalizationPacket("UI_TUTORIAL_NO_WITHDRAW"), [] { TrackerHub::HideInterruptDialog(); });
        return;
    }
    const std::string name = hero->Model() ? hero->Model()->NameKey : std::string();
    // The answer arrives later in OnWoundDecision. If the dialog could not be opened, no callback
    // will come to resume the enemy activation, so the function returns before pausing it.
    if (!TrackerHub::AskOnInterruptDialog(ViewLooks::PacketWithKeyInsert("UI_WOUND_HERO", name), Common::LocalizationPacket("UI_DEFEAT_BUTTON"),
                                          [this](bool confirmed) { OnWoundDecision(confirmed); }))
        return;
    TrackerHub::PauseEnemyActivation();
}

void KX_HeroMenu::OnWoundDecision(bool confirm) {
    // The selection is read afresh because it may have changed while the dialog was open; hero can
    // be null here.
    auto* view = dynamic_cast<KX_HeroMiniView*>(_selectedMiniView.Get());
    KX_Hero* hero = view ? view->Hero() : nullptr;
    if (confirm && hero) {
        KX_AudioExtension::PlaySoftClickSound();
        hero->Defeat();
    }
    // The status is tested after Defeat(), so a hero that this very defeat incapacitated gets the
    // rules message.
    const KX_MissionModel* mission = KX_GameController::CurrentMissionModel();
    if (hero && hero->Status() == KX_Hero::HeroStatus::Incapacitated && mission) {
        // The rules message takes the dialog's place; the activation resumes when it is closed.
        ShowIncapacitatedMessage(mission->IncapacitatedMessageKey, true);
        return;
    }
    // Whatever the selection is now, the dialog goes and a paused activation goes on.
    TrackerHub::ResumeEnemyActivation();
    TrackerHub::HideInterruptDialog();
    Unselect();
}

void KX_HeroMenu::ShowIncapacitatedMessage(const std::string& messageKey, bool showRule) {
    if (!_selectedMiniView) return;
    auto closed = [this] { OnIncapacitatedMessageClosed(); };
    // With showRule the mission's text is inserted into the general rules sentence; otherwise its
    // key is shown as a message of its own.
    if (showRule)
        TrackerHub::TellOnInterruptDialog(ViewLooks::PacketWithKeyInsert("UI_INCAPACITATED_RULES", messageKey), closed);
    else
        TrackerHub::TellOnInterruptDialog(Common::LocalizationPacket(messageKey), closed);
}

void KX_HeroMenu::OnIncapacitatedMessageClosed() {
    TrackerHub::ResumeEnemyActivation();
    TrackerHub::HideInterruptDialog();
    Unselect();
}

void KX_HeroMenu::OnInfoButtonClicked() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && hub->IsShowingMessage()) return;
    KX_AudioExtension::PlaySoftClickSound();
    SetDrawersVisibility(false, true);
    const KX_MissionModel* mission = KX_GameController::CurrentMissionModel();
    // Passing false shows the mission's text alone, without the rules sentence used after a
    // defeat.
    ShowIncapacitatedMessage(mission ? mission->IncapacitatedMessageKey : std::string(), false);
    TrackerHub::PauseEnemyActivation();
}

void KX_HeroMenu::Awake() {
    KX_MenuViewManager<KX_Player>::Awake();
    if (_infoDrawer) {
        // The info drawer has two buttons for two situations; ShowDrawers picks the one on view
        // through SetSecondStateButton.
        ViewLooks::BindClick(_infoDrawer->SpriteConfirm.Get(), this, [this] { OnWoundButtonClicked(); });
        ViewLooks::BindClick(_infoDrawer->SpriteConfirmSecondState.Get(), this, [this] { OnInfoButtonClicked(); });
    }
}

void KX_HeroMenu::ShowDrawers(View* miniView) {
    // The text and buttons follow the current selection; the miniView argument only goes on to the
    // base class.
    auto* view = dynamic_cast<KX_HeroMiniView*>(_selectedMiniView.Get());
    KX_ConfirmationDrawer* confirm = _confirmDrawer.Get();
    if (view && confirm) {
        KX_Hero* hero = view->Hero();
        const std::string name = hero && hero->Model() ? Platform::Localization::Get(hero->Model()->NameKey) : std::string();
        confirm->SetMessage(ViewLooks::FormatKey("UI_HERO_END_TURN_FORMATTED", {name}), [this](bool confirmed) { OnActivateDecision(confirmed); });
        // Both drawers are switched on together, and the confirm drawer is then taken away again
        // where it doesn't apply, so this order matters.
        SetDrawersVisibility(true, true);
        // A hero that cannot activate now gets only the info drawer.
        if (!hero || !hero->CanActivate() || IsEnemyActivationRunning()) confirm->Object().SetActive(false);
        const KX_MissionModel* mission = KX_GameController::CurrentMissionModel();
        // The rules button replaces the wound button only for an incapacitated hero in a mission
        // that incapacitates instead of withdrawing.
        SetSecondStateButton(mission && mission->IncapacitatedInsteadOfWithdrawn && hero && hero->Status() == KX_Hero::HeroStatus::Incapacitated);
    }
    KX_MenuViewManager<KX_Player>::ShowDrawers(miniView);
}

void KX_HeroMenu::OnActivateDecision(bool confirm) {
    // Runs before Unselect(), which would drop the view that it needs.
    if (confirm) ActivateHero(_selectedMiniView.Get());
    SetDrawersVisibility(false, true);
    Unselect();
}

void KX_HeroMenu::ActivateHero(View* miniView) {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    // Checked again at confirmation, since the hub's state can change while the drawer is open.
    // This test is stricter than the one for taps: a visible enemy card or active picks do not
    // lift the block by a message.
    if (hub && (!hub->CanClickElement(UI_Element::HeroActivation) ||
                !(hub->IsForcedElement(UI_Element::HeroActivation) || !hub->IsShowingMessage())))
        return;
    KX_AudioExtension::PlaySoftClickSound();
    auto* view = dynamic_cast<KX_HeroMiniView*>(miniView);
    KX_Hero* hero = view ? view->Hero() : nullptr;
    if (!hero) return;
    // Other trackers keep their drawers open when the hero refuses the activation.
    if (hero->Activate()) TrackerHub::CloseOtherTrackersDrawers(this);
    Unselect();
    if (IsTutorial()) KX_UI_Game::LastTutorialClicked = UI_Element::HeroActivation;
}

void KX_HeroMenu::OnDrawerVisibilityChanged(bool isVisible) {
    // Opening a drawer here closes those of the other trackers, but only in the game scene.
    if (isVisible && KX_LevelLoader::CurrentScene() == Scene::Game) TrackerHub::CloseOtherTrackersDrawers(this);
}

} // namespace QRN::KX
