#include "ingame/KX_EnemyMenu.h"

#include <algorithm>

#include "engine/KX_EnemyActivationController.h"
#include "ingame/KX_UI_Game.h"
#include "ingame/ViewLooks.h"
#include "platform/widgets/ScrollView.h"

namespace QRN::KX {

int KX_EnemyMenu::IndexOfGroup(const KX_EnemyGroup* group) const {
    if (!group || !Items) return -1;
    for (size_t i = 0; i < Items->size(); ++i)
        if (auto* view = dynamic_cast<KX_EnemyMiniView*>((*Items)[i].Get()); view && view->Model() == group) return static_cast<int>(i);
    return -1;
}

KX_EnemyMiniView* KX_EnemyMenu::GetMiniView(const KX_EnemyGroup* enemyGroup) const {
    const int index = IndexOfGroup(enemyGroup);
    return index < 0 ? nullptr : dynamic_cast<KX_EnemyMiniView*>((*Items)[static_cast<size_t>(index)].Get());
}

void KX_EnemyMenu::ShowAndRepositionEnemies() {
    if (Items)
        for (const auto& ref : *Items)
            if (View* view = ref.Get()) view->Object().SetActive(true);
    if (_grid) _grid->repositionNow = true;
}

void KX_EnemyMenu::CreateEnemyView(KX_EnemyGroup* group, bool invisible) {
    const int index = std::max(0, IndexOfGroup(group));
    auto* view = CreateNewView<KX_EnemyMiniView>(index);
    if (!view) return;
    view->SetModel(group);
    view->ViewClicked.AddOnce(this, [this](View* clicked) { OnMiniViewClicked(clicked); });
    // Drags on a view scroll the list.
    if (auto* drag = view->GetComponent<Platform::DragScrollView>(); drag && ScrollView) drag->SetScrollView(ScrollView.Get());
    ShowAndRepositionEnemies();
    SetEnemyViewActivationStatus(group, group && group->HasActivated());
    if (invisible && view->Image) view->Image->SetAlpha(0.0f);
}

void KX_EnemyMenu::SortActivatedEnemyGroup(KX_EnemyGroup* group) {
    const int from = IndexOfGroup(group);
    if (from < 0) return;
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
    moving->Object().SetSiblingIndex(static_cast<int>(at));
    Items->insert(Items->begin() + static_cast<std::ptrdiff_t>(at), moving);
    Platform::SceneObject::HierarchyChanged();
    ShowAndRepositionEnemies();
    ResetScrollView();
}

void KX_EnemyMenu::RemoveEnemyView(KX_EnemyGroup* enemyGroup) {
    KX_EnemyMiniView* view = GetMiniView(enemyGroup);
    if (!view) return;
    RemoveView(view);
    ShowAndRepositionEnemies();
    if (Object().ActiveInHierarchy()) StartCoroutine(CoroutineDelayedRepositioning(kRepositionDelay));
}

Platform::Routine KX_EnemyMenu::CoroutineDelayedRepositioning(float delay) {
    if (delay > 0) co_await Platform::WaitSeconds{delay};
    if (ScrollView && ScrollView->Object().ActiveInHierarchy()) ScrollView->SnapGridCell();
}

void KX_EnemyMenu::FocusEnemyGroup(KX_EnemyGroup* enemyGroup) {
    const int index = IndexOfGroup(enemyGroup);
    if (index >= 0 && ScrollView) ScrollView->FocusOnElement(index);
}

void KX_EnemyMenu::ResetScrollView() {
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
    const KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && (hub->IsShowingMessage() || !hub->CanClickElement(UI_Element::Enemy))) return false;
    return !IsConfirmationDialogOpen() && !(ScrollView && ScrollView->isSpringActive());
}

void KX_EnemyMenu::SelectMiniView(View* miniView) {
    if (miniView && miniView == _selectedMiniView.Get()) SetDrawersVisibility(false, true);
    KX_MenuViewManager<KX_EnemyGroup>::SelectMiniView(miniView);
}

void KX_EnemyMenu::OnMiniViewClicked(View* miniView) {
    KX_MenuViewManager<KX_EnemyGroup>::OnMiniViewClicked(miniView);
    if (!CanClickMiniView()) return;
    KX_AudioExtension::PlaySoftClickSound();
    auto* view = dynamic_cast<KX_EnemyMiniView*>(miniView);
    if (!view || !view->Model()) return;
    if (IsConfirmDrawerOpen())
        StartCoroutine(CoroutineHideThenShowDrawers(Platform::Ref<View>(miniView)));
    else
        ShowDrawers(miniView);
}

void KX_EnemyMenu::ShowDrawers(View* miniView) {
    auto* view = dynamic_cast<KX_EnemyMiniView*>(_selectedMiniView.Get());
    KX_ConfirmationDrawer* confirm = _confirmDrawer.Get();
    if (view && view->Model() && confirm) {
        KX_EnemyGroup* group = view->Model();
        const bool canBeDefeated = !group->IsUndefeatable();
        const char* key = canBeDefeated ? "UI_ENEMY_DEFEAT_CONFIRMATION_FORMATTED" : "UI_ENEMY_CANNOT_BE_DEFEATED";
        confirm->SetMessage(ViewLooks::FormatKey(key, {group->GetEnemyName(std::nullopt, true, false)}),
                            [this](bool confirmed) { OnDefeatDecision(confirmed); });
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
    SetDrawersVisibility(false, true);
    Unselect();
}

void KX_EnemyMenu::OnDrawerVisibilityChanged(bool isVisible) {
    if (isVisible && KX_LevelLoader::CurrentScene() == Scene::Game) TrackerHub::CloseOtherTrackersDrawers(this);
}

} // namespace QRN::KX
