#pragma once
// The ally tracker: one portrait per ally in the mission (at most two). A tap opens the
// activation drawer; its confirm reports the ally's activation.

#include <memory>
#include <optional>
#include <vector>

#include "engine/KX_Ally.h"
#include "ingame/KX_AllyMiniView.h"
#include "ingame/KX_MenuViewManager.h"
#include "platform/widgets/SpriteWidget.h"
#include "ui/UITweenShowHide.h"

namespace QRN::KX {

class KX_AllyMenu : public KX_MenuViewManager<KX_Ally> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_AllyMenu")
public:
    using Allies = std::vector<std::shared_ptr<KX_Ally>>;
    static constexpr int kMaxAllies = 2;

    // The ally side's turn beam and its banners for one and for two allies.
    Platform::Ref<Common::UITweenShowHide> AllyBeam;
    std::vector<Platform::Ref<Platform::SceneObject>> AllyBanners;
    Platform::Ref<Platform::SpriteWidget> SpriteAllyBeam;

    void Initialize() override;
    // Binds one view per ally of the list that is in the mission.
    void Initialize(const Allies& allies);
    void SetAllyViewActivationStatus(KX_Ally* ally, bool activation);
    // Binds the views again from the allies that are in the mission.
    void RefreshAllies(const Allies& allies);
    // The ally's view slides out and is unbound.
    void RemoveAllyView(KX_Ally* ally);

    // ---- selection mode (no script enters it; the hero tracker's single pick clears it) ----
    bool IsInSelectionMode() const { return _picks.Active(); }
    void SetSelectionMode(bool isSingleSelect) { _picks.Enter(isSingleSelect); }
    void SetNormalMode() { _picks.Leave(); }
    const std::vector<bool>* GetSelectedFlags() const { return _picks.Flags(); }
    bool CanProceed() const { return _picks.Any(); }
    void ResetSelection() { _picks.Reset(); }
    void ClearSelectHighlights() { SetSelectHighlights(0); }
    void SetSelectHighlights(int bitMaskFlags);
    void EnableInvalidAllyFromSelection(bool enable, int allyIndex);
    // Unselect, picks cleared and highlights off.
    void ClearSelection() {
        Unselect();
        ResetSelection();
        ClearSelectHighlights();
    }

    // The info drawer's withdraw button.
    void OnWoundButtonClicked();

    static auto Fields() {
        using M = KX_AllyMenu;
        using Platform::Field;
        return std::make_tuple(Field("_confirmDrawer", &M::_confirmDrawer), Field("_infoDrawer", &M::_infoDrawer), Field("_grid", &M::_grid),
                               Field("AllyBeam", &M::AllyBeam), Field("AllyBanners", &M::AllyBanners), Field("SpriteAllyBeam", &M::SpriteAllyBeam));
    }

protected:
    void OnMiniViewClicked(View* miniView) override;
    void SelectMiniView(View* miniView) override;
    bool CanClickMiniView() override { return !IsConfirmationDialogOpen() || _picks.Active(); }
    void Awake() override;
    void Start() override { Initialize(); }
    void ShowDrawers(View* miniView) override;
    void OnDrawerVisibilityChanged(bool isVisible) override;

private:
    KX_AllyMiniView* FindView(const KX_Ally* ally) const;
    void OnActivateDecision(bool confirm);
    void SetBeamHeight(int allyCount);
    void OnWoundDecision(bool confirm);
    Platform::Routine CoroutineHideView(Platform::Ref<KX_AllyMiniView> miniView);

    SelectionPicks _picks{kMaxAllies};
};

} // namespace QRN::KX
