/*
 * Keeps the list of enemy group views in step with the groups and turns taps on them into defeat,
 * info and activation commands. A tap selects a view, and the selection is the shared state that
 * the drawers, the info dialog and the decision callbacks read later to find their group. Each
 * handler therefore has to fetch the group before it unselects. Changes to the list end by
 * renaming the views by place and asking the grid for a new layout. Activations are passed to the
 * activation controller, and defeats go to the group itself.
 */
#include "ingame/KX_EnemyMenu.h"

#include <algorithm>
#include <string>

#include "content/KX_GameData.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "ingame/KX_UI_Game.h"
#include "ingame/ViewLooks.h"
#include "platform/time/Time.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ScrollView.h"

namespace QRN::KX {

int KX_EnemyMenu::IndexOfGroup(const KX_EnemyGroup* group) const {
    // A null group is turned away first, since it would otherwise match a view that has no model.
    // Callers take -1 as not found and must test it before they index Items.
    if (!group || !Items) return -1;
    for (size_t i = 0; i < Items->size(); ++i)
        if (auto* view = dynamic_cast<KX_EnemyMiniView*>((*Items)[i].Get()); view && view->Model() == group) return static_cast<int>(i);
    return -1;
}

KX_EnemyMiniView* KX_EnemyMenu::GetMiniView(const KX_EnemyGroup* enemyGroup) const {
    const int index = IndexOfGroup(enemyGroup);
    return index < 0 ? nullptr : dynamic_cast<KX_EnemyMiniView*>((*Items)[static_cast<size_t>(index)].Get());
}

void KX_EnemyMenu::NameViewsByPlace() {
    if (!Items) return;
    for (size_t i = 0; i < Items->size(); ++i)
        if (View* view = (*Items)[i].Get()) view->Object().SetName(kViewNamePrefix + std::to_string(i));
    // Announced once after the whole loop, when all the names are final.
    Platform::SceneObject::HierarchyChanged();
}

void KX_EnemyMenu::ShowAndRepositionEnemies() {
    if (Items)
        for (const auto& ref : *Items)
            if (View* view = ref.Get()) view->Object().SetActive(true);
    if (_grid) _grid->repositionNow = true;
}

void KX_EnemyMenu::CreateEnemyView(KX_EnemyGroup* group, bool invisible) {
    // A group without a view gives -1, which becomes 0, the top of the list. A group whose view is
    // at 2 gives 2, so the new view goes in front of the old one.
    const int index = std::max(0, IndexOfGroup(group));
    auto* view = CreateNewView<KX_EnemyMiniView>(index);
    if (!view) return;
    view->SetModel(group);
    view->ViewClicked.AddOnce(this, [this](View* clicked) { OnMiniViewClicked(clicked); });
    // Drags on a view scroll the list.
    if (auto* drag = view->GetComponent<Platform::DragScrollView>(); drag && ScrollView) drag->SetScrollView(ScrollView.Get());
    NameViewsByPlace();
    ShowAndRepositionEnemies();
    SetEnemyViewActivationStatus(group, group && group->HasActivated());
    if (invisible && view->Image) view->Image->SetAlpha(0.0f);
}

// Moves the group's view to just before the first activated view among the others, or to the end
// if there is none. With A, B, C and only C activated, sorting A leaves B, C, finds C at 1 and
// gives B, A, C. The view's own group is not tested, because the view is out of the list during
// the search.
void KX_EnemyMenu::SortActivatedEnemyGroup(KX_EnemyGroup* group) {
    const int from = IndexOfGroup(group);
    if (from < 0) return;
    // This copy of the reference is needed because the erase below removes the list's own entry.
    Platform::Ref<View> moving = (*Items)[static_cast<size_t>(from)];
    Items->erase(Items->begin() + from);
    moving->Object().SetParent(nullptr, true);
    size_t at = Items->size();
    for (size_t i = 0; i < Items->size(); ++i) {
        auto* view = dynamic_cast<KX_EnemyMiniView*>((*Items)[i].Get());
        if (view && view->Model() && view->Model()->HasActivated()) {
            at = i;
            break;
        }
    }
    if (_grid) moving->Object().SetParent(&_grid->Object(), true);
    // The sibling index has to match the index in Items, so that the order in the hierarchy agrees
    // with the order of the list.
    moving->Object().SetSiblingIndex(static_cast<int>(at));
    Items->insert(Items->begin() + static_cast<std::ptrdiff_t>(at), moving);
    NameViewsByPlace();
    ShowAndRepositionEnemies();
    ResetScrollView();
}

void KX_EnemyMenu::RemoveEnemyView(KX_EnemyGroup* enemyGroup) {
    KX_EnemyMiniView* view = GetMiniView(enemyGroup);
    if (!view) return;
    // While it fades out it must not answer to a place the list gives another view.
    view->Object().SetName(std::string(kViewNamePrefix) + "Leaving");
    RemoveView(view);
    NameViewsByPlace();
    ShowAndRepositionEnemies();
    if (Object().ActiveInHierarchy()) StartCoroutine(CoroutineDelayedRepositioning(kRepositionDelay));
}

Platform::Routine KX_EnemyMenu::CoroutineDelayedRepositioning(float delay) {
    if (delay > 0) co_await Platform::WaitSeconds{delay};
    // The scroll view can be hidden or destroyed during the delay, so it is checked only after the
    // wait.
    if (ScrollView && ScrollView->Object().ActiveInHierarchy()) ScrollView->SnapGridCell();
}

void KX_EnemyMenu::FocusEnemyGroup(KX_EnemyGroup* enemyGroup) {
    const int index = IndexOfGroup(enemyGroup);
    if (index >= 0 && ScrollView) ScrollView->FocusOnElement(index);
}

void KX_EnemyMenu::ResetScrollView() {
    // A list that fits needs no reset: if four elements are shown at a time, four items leave the
    // position alone and a fifth makes it jump to the top.
    if (ScrollView && Items && static_cast<int>(Items->size()) > ScrollView->ElementShownCount) ScrollView->ResetToTop();
}

void KX_EnemyMenu::SetEnemyViewActivationStatus(KX_EnemyGroup* enemyGroup, bool isActivated) {
    if (KX_EnemyMiniView* view = GetMiniView(enemyGroup)) view->SetActivationStatus(isActivated);
}

void KX_EnemyMenu::SetHighlight(KX_EnemyGroup* enemyGroup, bool isHighlighted) {
    if (KX_EnemyMiniView* view = GetMiniView(enemyGroup)) view->SetHighlight(isHighlighted);
}

void KX_EnemyMenu::SetDrawersVisibility(bool visible, bool tween) {
    if (ScrollView) ScrollView->SetEnabled(!visible);
    KX_MenuViewManager<KX_EnemyGroup>::SetDrawersVisibility(visible, tween);
}

// ---- taps ----

bool KX_EnemyMenu::CanClickMiniView() {
    // Without a hub its two conditions are skipped and only the open dialog and the moving list
    // can refuse a tap. While the list still springs, its views are shifting under the finger.
    const KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && (hub->IsShowingMessage() || !hub->CanClickElement(UI_Element::Enemy))) return false;
    return !IsConfirmationDialogOpen() && !(ScrollView && ScrollView->isSpringActive());
}

void KX_EnemyMenu::SelectMiniView(View* miniView) {
    // A tap on the view that is already selected closes its drawers before the base class handles
    // the selection.
    if (miniView && miniView == _selectedMiniView.Get()) SetDrawersVisibility(false, true);
    KX_MenuViewManager<KX_EnemyGroup>::SelectMiniView(miniView);
}

void KX_EnemyMenu::OnMiniViewClicked(View* miniView) {
    KX_MenuViewManager<KX_EnemyGroup>::OnMiniViewClicked(miniView);
    // The base call returns nothing, so whether the tap counts has to be asked again here before
    // anything opens.
    if (!CanClickMiniView()) return;
    // The dialog switches to the tapped group; no drawers open under it.
    if (IsInfoDialogShown()) {
        ShowEnemyInfoDialog(miniView);
        return;
    }
    const KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && hub->IsShowingMessage()) return;
    KX_AudioExtension::PlaySoftClickSound();
    auto* view = dynamic_cast<KX_EnemyMiniView*>(miniView);
    if (!view || !view->Model()) return;
    if (IsConfirmDrawerOpen())
        StartCoroutine(CoroutineHideThenShowDrawers(Platform::Ref<View>(miniView)));
    else
        ShowDrawers(miniView);
}

// The question is built from the selected view, while the argument is only handed to the base
// class. An undefeatable group gets a different text and no confirm button, so its drawer only
// informs.
void KX_EnemyMenu::ShowDrawers(View* miniView) {
    auto* view = dynamic_cast<KX_EnemyMiniView*>(_selectedMiniView.Get());
    KX_ConfirmationDrawer* confirm = _confirmDrawer.Get();
    if (view && view->Model() && confirm) {
        KX_EnemyGroup* group = view->Model();
        const bool canBeDefeated = !group->IsUndefeatable();
        const char* key = canBeDefeated ? "UI_ENEMY_DEFEAT_CONFIRMATION_FORMATTED" : "UI_ENEMY_CANNOT_BE_DEFEATED";
        confirm->SetMessage(ViewLooks::FormatKey(key, {group->GetEnemyName(std::nullopt, true, false)}),
                            [this](bool confirmed) { OnDefeatDecision(confirmed); });
        // Has to come before the drawers are shown, because the drawer reads this setting at the
        // moment its content appears.
        confirm->ConfirmButtonVisibility(canBeDefeated);
        SetDrawersVisibility(true, true);
    }
    KX_MenuViewManager<KX_EnemyGroup>::ShowDrawers(miniView);
}

void KX_EnemyMenu::OnDefeatDecision(bool confirm) {
    auto* view = dynamic_cast<KX_EnemyMiniView*>(_selectedMiniView.Get());
    KX_EnemyGroup* group = view ? view->Model() : nullptr;
    if (!group) return;
    if (confirm) {
        // A defeated group acts no more: its running or queued activation goes first.
        KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing();
        if (engine && engine->GetActivationForGroup(group)) engine->KillActivationForGroup(group);
        group->DefeatGroup(false);
    }
    // Both answers end here, so declining also closes the drawers and drops the selection.
    SetDrawersVisibility(false, true);
    Unselect();
}

// ---- info dialog and manual activation ----

namespace {

bool EnemyActivationRuns() { return KX_EnemyActivationController::IsEnemyActivationRunning(); }

// Changes the panel's alpha evenly over a quarter of a second. From 1 to 0, the alpha is 0.5 after
// 0.125 seconds. The panel is taken by value so that the coroutine holds its own reference across
// frames.
Platform::Routine FadePanel(Platform::Ref<Platform::Panel> panel, float from, float to, bool deactivateAtEnd) {
    constexpr float kSeconds = 0.25f;
    if (!panel) co_return;
    panel->Object().SetActive(true);
    // The panel is part of the loop condition because it may be destroyed while the coroutine
    // waits for the next frame.
    for (float t = 0.0f; t < kSeconds && panel; t += Platform::Time::DeltaTime()) {
        panel->SetAlpha(from + (to - from) * (t / kSeconds));
        co_await Platform::WaitNextFrame{};
    }
    if (!panel) co_return;
    // The loop stops without drawing the end value, so it is set exactly here.
    panel->SetAlpha(to);
    if (deactivateAtEnd) panel->Object().SetActive(false);
}

} // namespace

void KX_EnemyMenu::Awake() {
    KX_MenuViewManager<KX_EnemyGroup>::Awake();
    if (_infoDrawer) ViewLooks::BindClick(_infoDrawer->SpriteConfirm.Get(), this, [this] { OnInfoButtonClicked(); });
    if (KX_EnemyInfoDialog* dialog = InfoDialog.Get()) {
        if (dialog->_spriteManualActivation) ViewLooks::BindClick(dialog->_spriteManualActivation->ObjectPtr(), this, [this] { OnActivateButtonClicked(); });
        if (dialog->_collider) ViewLooks::BindClick(dialog->_collider->ObjectPtr(), this, [this] { OnButtonCloseDialogClicked(); });
    }
}

// Without a tween the list is simply switched on or off. A fade-out needs an active list and at
// least one group in play; otherwise the list is left as it is.
Platform::Routine KX_EnemyMenu::CoroutineEnemyTrackerVisibility(bool visible, bool tween) {
    Platform::Ref<Platform::Panel> panel(ScrollView ? ScrollView->GetComponent<Platform::Panel>() : nullptr);
    if (!tween) {
        if (ScrollView) ScrollView->Object().SetActive(visible);
        co_return;
    }
    if (visible) {
        co_await FadePanel(panel, 0.0f, 1.0f, false);
        co_return;
    }
    const KX_GameController* controller = KX_GameController::Existing();
    const KX_Mission* mission = controller ? controller->CurrentMission() : nullptr;
    // Empty entries in EnemiesInPlay do not count, so a list that holds nothing but null
    // references is treated as having no group in play.
    const bool groupInPlay = mission && std::any_of(mission->EnemiesInPlay.begin(), mission->EnemiesInPlay.end(), [](const auto& g) { return static_cast<bool>(g); });
    if (!ScrollView || !ScrollView->Object().ActiveSelf() || !groupInPlay) co_return;
    co_await FadePanel(panel, 1.0f, 0.0f, true);
}

std::string KX_EnemyMenu::SelectedGroupName() const {
    KX_EnemyGroup* group = GetSelectedModel();
    return group ? group->GetEnemyName(std::nullopt, true, false) : std::string();
}

void KX_EnemyMenu::SetInfoDialogVisibility(bool visible, bool tween) {
    KX_EnemyInfoDialog* dialog = InfoDialog.Get();
    if (!dialog) return;
    // Must run before the hide branch unselects, since afterwards the view whose highlight has to
    // go could no longer be found through the selection.
    if (auto* view = dynamic_cast<KX_EnemyMiniView*>(_selectedMiniView.Get())) view->SetHighlight(visible);
    if (visible) {
        dialog->Show(tween);
    } else {
        dialog->Hide(tween);
        Unselect();
    }
}

void KX_EnemyMenu::OnInfoButtonClicked() {
    const KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && (!hub->CanClickElement(UI_Element::EnemyInfoButton) || hub->IsShowingMessage())) return;
    if (IsInfoDialogShown()) {
        OnButtonCloseDialogClicked();
        return;
    }
    KX_AudioExtension::PlayDialogVisibility(true);
    ShowEnemyInfoDialog(_selectedMiniView.Get());
}

void KX_EnemyMenu::ShowEnemyInfoDialog(View* miniView) {
    SetDrawersVisibility(false, true);
    // The base version is named explicitly to pass by this class's override, which deals with
    // repeated taps.
    if (!_selectedMiniView && miniView) KX_MenuViewManager<KX_EnemyGroup>::SelectMiniView(miniView);
    KX_AudioExtension::PlaySoftClickSound();
    KX_EnemyGroup* group = GetSelectedModel();
    if (!group || !group->Model) return;
    SetInfoDialogInformation(group);
    // Every view is visited, so the highlight leaves the group shown before and ends up on this
    // one alone.
    if (Items)
        for (const auto& ref : *Items)
            if (auto* view = dynamic_cast<KX_EnemyMiniView*>(ref.Get())) view->SetHighlight(ref.Get() == miniView);
    SetInfoDialogVisibility(true, true);
    // The dialog offers manual activation only while no enemy activation is running.
    InfoDialog->SetManualActivation(!EnemyActivationRuns());
    TrackerHub::CloseOtherTrackersDrawers(this);
}

void KX_EnemyMenu::OnButtonCloseDialogClicked() {
    KX_AudioExtension::PlayDialogVisibility(false);
    KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing();
    KX_EnemyGroup* activating = engine && engine->IsRunning() ? engine->GetCurrentActivationGroup() : nullptr;
    // Closing drops the selection, so it has to come before the activating group's view is
    // selected again below. In the other order that new selection would be lost.
    SetInfoDialogVisibility(false, true);
    if (activating && Items) {
        // The tracker keeps marking the group that is activating.
        View* last = nullptr;
        // The search runs to the end and keeps the last match, whereas GetMiniView returns the
        // first, which matters when a group has two views.
        for (const auto& ref : *Items)
            if (auto* view = dynamic_cast<KX_EnemyMiniView*>(ref.Get()); view && view->Model() == activating) last = view;
        if (last) {
            KX_MenuViewManager<KX_EnemyGroup>::SelectMiniView(last);
            if (auto* view = dynamic_cast<KX_EnemyMiniView*>(last)) view->SetHighlight(true);
        }
    }
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    if (globals && globals->IsTutorial()) KX_UI_Game::LastTutorialClicked = UI_Element::EnemyInfoDialogClose;
}

// A group that has already activated is sent to the controller at once. For any other group the
// dialog is hidden directly and not through SetInfoDialogVisibility, which would also unselect,
// and OnForceActivateDecision still needs the selection to find the group.
void KX_EnemyMenu::OnActivateButtonClicked() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && hub->IsShowingMessage()) return;
    KX_AudioExtension::PlayDefaultClickSound();
    KX_EnemyGroup* group = GetSelectedModel();
    if (!group) return;
    if (group->HasActivated()) {
        if (KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing()) engine->ActivateEnemyGroup(group, true);
        SetInfoDialogVisibility(false, true);
        return;
    }
    // Only a group that has not activated this round is asked about first.
    if (InfoDialog) InfoDialog->Hide(true);
    KX_LocalizationPacket packet("UI_ENEMY_MANUALLY_ACTIVATE_CONFIRMATION_FORMATTED", LocalizationFilterType::RawText);
    KX_LocalizationPacket::PacketInsert* insert = packet.GetInsert(0);
    // The insert carries the group's name as raw text and must be filled in before the arguments
    // are calculated and resolved.
    insert->IsUsed = true;
    insert->Filter = LocalizationFilterType::RawText;
    insert->RawText = SelectedGroupName();
    packet.CalculateArguments();
    packet.ResolveArguments();
    TrackerHub::AskOnInterruptDialog(packet, Common::LocalizationPacket("UI_CONFIRM"), [this](bool confirmed) { OnForceActivateDecision(confirmed); });
}

void KX_EnemyMenu::OnForceActivateDecision(bool confirm) {
    TrackerHub::HideInterruptDialog();
    // Read before the dialog is closed, because closing it unselects. Both answers close it, but
    // only a confirmed one goes on to the activation.
    KX_EnemyGroup* group = GetSelectedModel();
    if (!group) return;
    SetInfoDialogVisibility(false, true);
    if (!confirm) return;
    if (KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing()) engine->ActivateEnemyGroup(group, true);
}

void KX_EnemyMenu::OnDrawerVisibilityChanged(bool isVisible) {
    // Only opening counts. Reacting to a hide as well would shut the other trackers' drawers each
    // time this one closes.
    if (isVisible && KX_LevelLoader::CurrentScene() == Scene::Game) TrackerHub::CloseOtherTrackersDrawers(this);
}

} // namespace QRN::KX
