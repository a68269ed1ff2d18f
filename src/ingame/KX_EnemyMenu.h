#pragma once
// The enemy tracker: the scrolling list of the groups in play, new groups on top and groups
// that have activated this round below the others. A tap opens the defeat drawer.

#include "engine/KX_EnemyGroup.h"
#include "engine/KX_EnemyInfoDialog.h"
#include "ingame/KX_EnemyMiniView.h"
#include "ingame/KX_MenuViewManager.h"
#include "platform/widgets/Tweens.h"
#include "ui/QRN_UIScrollView.h"
#include "ui/UITweenShowHide.h"

namespace QRN::KX {

class KX_EnemyMenu : public KX_MenuViewManager<KX_EnemyGroup> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyMenu")
public:
    static constexpr float kRepositionDelay = 0.5f;
    // A view is named by its place in the list ("Enemy0" at the top), so scripts can tap it by path.
    static constexpr const char* kViewNamePrefix = "Enemy";

    // The group's info dialog.
    Platform::Ref<KX_EnemyInfoDialog> InfoDialog;
    Platform::Ref<Common::QRN_UIScrollView> ScrollView;
    // The enemy side's turn beam and banner.
    Platform::Ref<Common::UITweenShowHide> EnemyBeam;
    Platform::Ref<Platform::SceneObject> EnemyBanner;
    // The icon the random deployment's reveal shows and hides.
    Platform::Ref<Platform::TweenScale> TweenRandomIcon;
    // The debug threat badges are shown.
    bool ToggleDebugThreat = false;

    void SortActivatedEnemyGroup(KX_EnemyGroup* group);
    // In front of the group's existing view, else at the top; transparent when invisible.
    void CreateEnemyView(KX_EnemyGroup* group, bool invisible);
    KX_EnemyMiniView* GetMiniView(const KX_EnemyGroup* enemyGroup) const;
    bool ContainsViewFor(const KX_EnemyGroup* enemyGroup) const { return GetMiniView(enemyGroup) != nullptr; }
    // Lays the list out at once and snaps it to whole cells half a second later.
    void RemoveEnemyView(KX_EnemyGroup* enemyGroup);
    void FocusEnemyGroup(KX_EnemyGroup* enemyGroup);
    void ResetScrollView();
    void SetEnemyViewActivationStatus(KX_EnemyGroup* enemyGroup, bool isActivated);
    void SetHighlight(KX_EnemyGroup* enemyGroup, bool isHighlighted);
    // Loads the info dialog with the group, when the tracker has one.
    void SetInfoDialogInformation(KX_EnemyGroup* enemyGroup) {
        if (InfoDialog) InfoDialog->Load(enemyGroup);
    }
    // While the story background shows: the list fades out (with a group in play) and back in.
    Platform::Routine CoroutineEnemyTrackerVisibility(bool visible, bool tween);
    // The selected view is highlighted while the dialog shows; hiding it unselects.
    void SetInfoDialogVisibility(bool visible, bool tween);
    // The info drawer's button: opens the dialog for the selected group, or closes it.
    void OnInfoButtonClicked();
    // The dialog's manual-activation button: a group that has activated this round goes at once,
    // one that has not is asked about first.
    void OnActivateButtonClicked();
    // The dialog's close; the activating group's view is marked again.
    void OnButtonCloseDialogClicked();
    // The list does not scroll while the drawers are out.
    void SetDrawersVisibility(bool visible, bool tween) override;

    static auto Fields() {
        using M = KX_EnemyMenu;
        using Platform::Field;
        return std::make_tuple(Field("_confirmDrawer", &M::_confirmDrawer), Field("_infoDrawer", &M::_infoDrawer),
                               Field("_templateItemView", &M::_templateItemView), Field("_grid", &M::_grid), Field("ScrollView", &M::ScrollView), Field("InfoDialog", &M::InfoDialog),
                               Field("EnemyBeam", &M::EnemyBeam), Field("EnemyBanner", &M::EnemyBanner),
                               Field("TweenRandomIcon", &M::TweenRandomIcon), Field("ToggleDebugThreat", &M::ToggleDebugThreat));
    }

protected:
    void Awake() override;
    bool ViewsStartActive() const override { return false; }
    void OnMiniViewClicked(View* miniView) override;
    bool CanClickMiniView() override;
    void SelectMiniView(View* miniView) override;
    void ShowDrawers(View* miniView) override;
    void OnDrawerVisibilityChanged(bool isVisible) override;
    void ShowAndRepositionEnemies();

private:
    void NameViewsByPlace();
    int IndexOfGroup(const KX_EnemyGroup* group) const;
    void OnDefeatDecision(bool confirm);
    void OnForceActivateDecision(bool confirm);
    void ShowEnemyInfoDialog(View* miniView);
    bool IsInfoDialogShown() const { return InfoDialog && InfoDialog->IsVisible(); }
    std::string SelectedGroupName() const;
    Platform::Routine CoroutineDelayedRepositioning(float delay);
};

} // namespace QRN::KX
