#pragma once
// The hero tracker: one portrait per seat of the party. A tap opens the activation drawer beside
// the portrait; its confirm reports the hero's activation.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/KX_Player.h"
#include "ingame/KX_HeroMiniView.h"
#include "ingame/KX_MenuViewManager.h"
#include "platform/widgets/SpriteWidget.h"
#include "ui/UITweenShowHide.h"

namespace QRN::KX {

class KX_HeroMenu : public KX_MenuViewManager<KX_Player> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_HeroMenu")
public:
    using Players = std::vector<std::shared_ptr<KX_Player>>;

    // The hero side's turn beam and its banners for a party of 2, 3 and 4.
    Platform::Ref<Common::UITweenShowHide> HeroBeam;
    std::vector<Platform::Ref<Platform::SceneObject>> HeroBanners;
    Platform::Ref<Platform::SpriteWidget> SpriteHeroBeam;

    void Initialize() override;
    // Binds one view per seat with a player; the extra health badge and the tracker's height
    // follow the party size.
    void Initialize(const Players& players);
    void SetHeroViewStatus(KX_Hero* hero, KX_Hero::HeroStatus status);
    void SetHeroViewActivationStatus(KX_Hero* hero, bool primaryActivation, bool secondaryActivation);
    void UpdateMiniviewsActivationStatus();

    // ---- selection mode: scripts let the players pick heroes ----
    bool IsInSelectionMode() const { return _picks.Active(); }
    void SetSelectionMode(bool isSingleSelect, bool canSelectIncapacitatedPlayers);
    void SetNormalMode();
    // The picks by view (seat); null outside selection mode.
    const std::vector<bool>* GetSelectedFlags() const { return _picks.Flags(); }
    bool CanProceed() const { return _picks.Any(); }
    void ResetSelection() { _picks.Reset(); }
    void ClearSelectHighlights();
    void SetSelectHighlights(int bitMaskFlags);
    void EnableInvalidHeroFromSelection(bool enable, int heroIndex);

    // ---- the info drawer's buttons ----
    void OnWoundButtonClicked();
    // The incapacitated hero's rules.
    void OnInfoButtonClicked();

    static auto Fields() {
        using M = KX_HeroMenu;
        using Platform::Field;
        return std::make_tuple(Field("_confirmDrawer", &M::_confirmDrawer), Field("_infoDrawer", &M::_infoDrawer), Field("_grid", &M::_grid),
                               Field("HeroBeam", &M::HeroBeam), Field("HeroBanners", &M::HeroBanners), Field("SpriteHeroBeam", &M::SpriteHeroBeam));
    }

protected:
    void Awake() override;
    void Start() override;
    void OnMiniViewClicked(View* miniView) override;
    void SelectMiniView(View* miniView) override;
    bool CanClickMiniView() override;
    void ShowDrawers(View* miniView) override;
    void OnDrawerVisibilityChanged(bool isVisible) override;

private:
    KX_HeroMiniView* FindView(const KX_Hero* hero) const;
    void OnActivateDecision(bool confirm);
    void ActivateHero(View* miniView);
    void SetBeamHeight(int heroCount);
    void Hook(View* view);
    void OnWoundDecision(bool confirm);
    void ShowIncapacitatedMessage(const std::string& messageKey, bool showRule);
    void OnIncapacitatedMessageClosed();

    SelectionPicks _picks{4};
    bool _canSelectIncapacitatedPlayers = false;
};

} // namespace QRN::KX
