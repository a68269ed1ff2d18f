#pragma once
// Moves the front end between its screens: the title, the set-up pages and the save-slot page (run
// by the set-up coordinator), the collection screen and the hall of fame, and back, as timed sequences of wipes and fades under a full-screen
// input blocker; also the black fade that ends the front end when a game starts or loads.

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/render/ParticleSystem.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Tweens.h"
#include "frontend/KX_StartUpMenuController.h"

namespace QRN::KX {

class KX_GameSetupController;

class KX_MenuTransitioner : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_MenuTransitioner")
public:
    static constexpr float kPanelFade = 0.25f;

    Platform::Ref<Platform::SceneObject> _inputBlocker;
    Platform::Ref<Platform::TweenAlpha> _spriteDarkening;
    // True while the collection screen is entered or left.
    bool InTransition = false;
    Platform::Ref<Platform::Panel> PanelWarRoomBackground;
    Platform::Ref<Platform::Panel> PanelScoreScreenBackground;
    Platform::Ref<Platform::ParticleSystem> WarRoomFX;
    Platform::Ref<KX_StartUpMenuController> StartupMenu;
    // The title menu's panel, which the moves wipe out and back in.
    Platform::Ref<Platform::Panel> PanelTitleMenu;
    Platform::Ref<Platform::Panel> CampaignSetupMenu;
    Platform::Ref<Platform::SceneObject> SaveSlotPage;
    Platform::Ref<Platform::TweenAlpha> CollectionWarningDialogue;
    // The objects of the collection screen (`KX_CollectionManager`) and of the hall of fame
    // (`KX_ScoreScreenController`).
    Platform::Ref<Platform::SceneObject> CollectionManagerMenu;
    Platform::Ref<Platform::SceneObject> ScoreScreenController;
    // The title menu's navigation buttons and the two screens' own.
    Platform::Ref<Platform::Button> ButtonNewCampaign, ButtonNewRaid, ButtonLoad, ButtonQuit;
    Platform::Ref<Platform::Button> ButtonCollection, ButtonScoreScreen, ButtonCollectionBack, ButtonScoreScreenBack, ButtonCollectionWarningClose;

    // The set-up coordinator beside the transitioner, reached through the hub.
    KX_GameSetupController* GameSetup() const;

    void OnNewCampaignClicked() { DisplaySetupMenu(true); }
    void OnNewRaidClicked() { DisplaySetupMenu(false); }
    void DisplaySetupMenu(bool isCampaign);
    void DisplayLoadCampaign();
    void DisplayMainMenu();
    void DisplayCollectionManager();
    void DisplayScoreScreen();
    void ReturnFromCollectionManager();
    void ReturnFromScoreScreen();
    void HideWarningDialogue();
    void ShowMenuPanelFade(Platform::Ref<Platform::SceneObject> menuToHide, Platform::Ref<Platform::SceneObject> menuToShow);
    Platform::Routine FadeTransition(Platform::Ref<Platform::SceneObject> toHide, Platform::Ref<Platform::SceneObject> toShow);
    void QuitApplication();

    // Runs each step on the transitioner in turn. A step stopped by a black fade or a panel wipe
    // ends the chain, and the set-up's transition flag with it, so the set-up stays usable.
    Platform::Routine CoroutineTransition(Platform::Routine toDoFirst, Platform::Routine toDoAfter);
    Platform::Routine CoroutineTransition(Platform::Routine toDoFirst, Platform::Routine toDoSecond, Platform::Routine toDoLast);
    // Stops every sequence of the transitioner, then fades the page and the screen to black.
    Platform::Routine HideMenuBlackFade(Platform::Ref<Platform::SceneObject> menuToHide, float duration);
    Platform::Routine CoroutinePanelWipeTransition(Platform::Ref<Platform::SceneObject> menuToHide, Platform::Ref<Platform::SceneObject> menuToShow,
                                                   bool reverse);
    Platform::Routine CoroutinePanelFadeHide(Platform::Ref<Platform::SceneObject> menuToHide, float duration);
    Platform::Routine CoroutineFadeOutMenu();
    Platform::Routine CoroutineLoadProductImages();
    Platform::Routine CoroutineUnloadProductImages();

    bool IsBlockingInput() const { return _inputBlocker && _inputBlocker->ActiveSelf(); }

    static auto Fields() {
        using Platform::Field;
        using C = KX_MenuTransitioner;
        return std::make_tuple(Field("_inputBlocker", &C::_inputBlocker), Field("_spriteDarkening", &C::_spriteDarkening),
                               Field("PanelWarRoomBackground", &C::PanelWarRoomBackground),
                               Field("PanelScoreScreenBackground", &C::PanelScoreScreenBackground), Field("WarRoomFX", &C::WarRoomFX),
                               Field("StartupMenu", &C::StartupMenu), Field("PanelTitleMenu", &C::PanelTitleMenu),
                               Field("CampaignSetupMenu", &C::CampaignSetupMenu), Field("SaveSlotPage", &C::SaveSlotPage),
                               Field("ButtonNewCampaign", &C::ButtonNewCampaign), Field("ButtonNewRaid", &C::ButtonNewRaid),
                               Field("ButtonLoad", &C::ButtonLoad), Field("ButtonQuit", &C::ButtonQuit),
                               Field("CollectionWarningDialogue", &C::CollectionWarningDialogue),
                               Field("CollectionManagerMenu", &C::CollectionManagerMenu), Field("ScoreScreenController", &C::ScoreScreenController),
                               Field("ButtonCollection", &C::ButtonCollection), Field("ButtonScoreScreen", &C::ButtonScoreScreen),
                               Field("ButtonCollectionBack", &C::ButtonCollectionBack), Field("ButtonScoreScreenBack", &C::ButtonScoreScreenBack),
                               Field("ButtonCollectionWarningClose", &C::ButtonCollectionWarningClose));
    }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool IsTabAnimating() const;
    void BeforeLeavingTitle();
    void SetBlocker(bool raised);
    Platform::Routine CoroutineClearDarkening();
    Platform::Routine CoroutineToSetup(bool isCampaign, bool load);
    Platform::Routine CoroutineSetupToTitle();
    Platform::Routine CoroutineBackToTitle(Platform::Ref<Platform::Panel> from, Platform::Ref<Platform::Panel> background);
    Platform::Routine CoroutineToCollection();
    Platform::Routine CoroutineCollectionToTitle();
    Platform::Routine CoroutineToScoreScreen();
    Platform::Routine CoroutineScoreScreenToTitle();
    Platform::Routine CoroutineHideWarning();
    // A chained step ended by a stop: the set-up is no longer in a page transition.
    void EndStoppedChain();
};

} // namespace QRN::KX
