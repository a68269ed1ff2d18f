#pragma once
// The interface hub: one component in the "UI" scene that survives every scene load and holds
// the panels, popups, trackers and pages of the interface. It lays the interface out for each
// place of the app, gates every interface click and tells tap handlers whether a message is in
// the way.

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/KX_EnemyActivationPopup.h"
#include "engine/KX_LevelLoader.h"
#include "engine/KX_NewRoundVisual.h"
#include "frontend/KX_CampaignRecapController.h"
#include "frontend/KX_CutsceneController.h"
#include "frontend/KX_GameSetupController.h"
#include "frontend/KX_RaidRecapController.h"
#include "frontend/KX_RewardDialog.h"
#include "frontend/KX_RewardSkillMenu.h"
#include "frontend/MissionSelector.h"
#include "framework/SingletonBehaviour.h"
#include "ingame/KX_AllyMenu.h"
#include "ingame/KX_EnemyMenu.h"
#include "ingame/KX_HeroMenu.h"
#include "ingame/KX_LogPageController.h"
#include "ingame/KX_MenuPageController.h"
#include "ingame/KX_OperationsPageController.h"
#include "ingame/KX_PartyAssetsPageController.h"
#include "ingame/KX_RuleDisplayer.h"
#include "ingame/KX_SkillsPageController.h"
#include "ingame/GamePageType.h"
#include "ingame/UI_Element.h"
#include "platform/base/Ref.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Renderer.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"
#include "ui/MessagePopup.h"
#include "ui/UILocalizationPacket.h"

namespace QRN::KX {

class KX_UI_Game : public Common::SingletonBehaviour<KX_UI_Game> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_UI_Game")
public:
    // Top-level panels switched per scene.
    Platform::Ref<Platform::SceneObject> PanelTitlescreen;
    Platform::Ref<Platform::SceneObject> PanelSharedGameWorldmap;
    Platform::Ref<Platform::SceneObject> PanelGame;
    Platform::Ref<Platform::SceneObject> PanelWorldmap;
    // The story background's panel, switched together with the shared panel.
    Platform::Ref<Platform::SceneObject> PanelStoryBG;
    // The full-screen black cover: forward blacks the screen, reverse clears it.
    Platform::Ref<Platform::TweenAlpha> SceneTransitioner;
    Platform::Ref<Platform::SceneObject> HUD;
    Platform::Ref<Platform::Label> LabelMedPackCount;
    Platform::Ref<Platform::Label> LabelCampaignName;
    Platform::Ref<Platform::SceneObject> ButtonMedPack;
    Platform::Ref<Platform::SceneObject> LabelMedpacs;
    Platform::Ref<Common::MessagePopup> MessageDialog;
    Platform::Ref<Common::MessagePopup> MessageDialogTutorial;
    Platform::Ref<Common::MessagePopup> MessageDialogWorldmap;
    Platform::Ref<Common::MessagePopup> MessageDialogWorldmapTutorial;
    Platform::Ref<Common::MessagePopup> MessageDialogTask;
    Platform::Ref<Common::MessagePopup> MessageDialogInterrupt;
    // The full-screen story background behind story messages (an alpha and a colour tween on it).
    Platform::Ref<Platform::TextureWidget> TaskBackground;
    // The title line of the story dialog.
    Platform::Ref<Common::UILocalizationPacket> TaskDialogTitle;
    // Full-screen catcher behind open tracker drawers.
    Platform::Ref<Platform::SceneObject> ButtonCloseDrawer;
    // The HUD's page buttons (their positions are tutorial-arrow targets) and the menu button.
    Platform::Ref<Platform::SceneObject> ButtonTraining;
    Platform::Ref<Platform::SceneObject> ButtonInventory;
    Platform::Ref<Platform::SceneObject> ButtonLog;
    Platform::Ref<Platform::SceneObject> ButtonMenu;
    // The war-room backdrop of the front end and the armory.
    Platform::Ref<Platform::Panel> PanelWarRoomBackground;
    // The trackers.
    Platform::Ref<KX_HeroMenu> HeroMenu;
    Platform::Ref<KX_AllyMenu> AllyMenu;
    Platform::Ref<KX_EnemyMenu> EnemyMenu;
    // The enemy activation card and the new-round banner.
    Platform::Ref<KX_EnemyActivationPopup> EnemyActivationPopup;
    Platform::Ref<KX_NewRoundVisual> RoundVisual;
    // The pages and the mission rule bar.
    Platform::Ref<KX_MenuPageController> MenuPage;
    Platform::Ref<KX_LogPageController> LogPage;
    Platform::Ref<KX_SkillsPageController> SkillsPage;
    Platform::Ref<KX_PartyAssetsPageController> InventoryPage;
    Platform::Ref<KX_OperationsPageController> OperationsPage;
    Platform::Ref<KX_RuleDisplayer> RuleDisplayer;
    // The front end's pieces the hub holds.
    Platform::Ref<KX::MissionSelector> MissionSelector;
    Platform::Ref<KX_GameSetupController> GameSetupController;
    Platform::Ref<KX_CutsceneController> CutsceneController;
    Platform::Ref<KX_CampaignRecapController> CampaignRecapController;
    Platform::Ref<KX_RaidRecapController> RaidRecapController;
    Platform::Ref<KX_RewardDialog> RewardDialog;
    // The reward dialog's paged list of reward items.
    Platform::Ref<KX_RewardSkillMenu> RewardSkillMenu;
    // The gain pop-ups; each tween's object carries a label, an alpha tween and a colour tween.
    Platform::Ref<Platform::TweenTransform> _tweenFameGained;
    Platform::Ref<Platform::TweenTransform> _tweenCreditGained;
    Platform::Ref<Platform::TweenTransform> _tweenMedpackGained;

    // Set while the roulette of a random deployment or ally award runs.
    bool IsSpawnRandomAnimating = false;
    // Set by the round flow before a turn change; cleared when the banner change has ended.
    bool IsTurnTransitioning = false;

    // The last gated control used while a tutorial runs; the tutorial actions read and reset it.
    static inline UI_Element LastTutorialClicked = UI_Element::Invalid;

    // While set, every element but the two always-allowed ones is refused.
    bool IsLocked() const { return _isLocked; }
    void SetIsLocked(bool locked) { _isLocked = locked; }

    bool CanClickElement(UI_Element element) const;
    bool IsForcedElement(UI_Element element) const;
    // Each list holds an element once; all do nothing before the hub is initialized.
    void AddForcedElement(UI_Element element) { AddOnce(_forcedUIElements, element); }
    void RemoveForcedElement(UI_Element element) { Remove(_forcedUIElements, element); }
    void ClearForcedElements() { Clear(_forcedUIElements); }
    void AddLockedElement(UI_Element element) { AddOnce(_lockedUIElements, element); }
    void RemoveLockedElement(UI_Element element) { Remove(_lockedUIElements, element); }
    void ClearLockedElements() { Clear(_lockedUIElements); }

    // A message dialog is open, or a roulette or a turn change is playing.
    bool IsShowingMessage() const;
    // Whether a popup's buttons may take a click: in a mission the tutorial dialog covers the
    // main one and the interrupt dialog covers both.
    bool IsTopMessagePopup(const Common::MessagePopup* popup) const;

    // Lays the interface out for a place of the app.
    void ResetForScene(Scene scene);
    // Back at the title: its start-up menu on, the new-game set-up off; a missing one is logged.
    void ResetTitlescreen();
    // Starts the banner change and returns at once.
    void SetTurnBanner(bool showHeroBanner, bool showEnemyBanner);
    // Heroes' turn: the enemy side goes, then the ally and hero sides come; enemies' turn: the
    // other way round; neither: all go. Clears IsTurnTransitioning at its end.
    Platform::Routine CoroutineTurnBanner(bool showHeroBanner, bool showEnemyBanner);
    // One side's change: the first shown banner fades to its level, the beam switches, then a short pause.
    Platform::Routine BannerVisibility(bool show, Platform::Ref<Common::UITweenShowHide> beam, std::vector<Platform::Ref<Platform::SceneObject>> banners);
    // A banner's alpha to 0.7 (its side's turn) or 0.3 over half a second.
    Platform::Routine FadeBannerAlpha(bool fadeIn, Platform::Ref<Platform::Renderer> banner);
    // A mission's first showing of the banners: from transparent up to the resting level.
    void BannersFadeIn(const std::vector<Platform::Ref<Platform::SceneObject>>& banners);
    void BannerFadeIn(const Platform::Ref<Platform::SceneObject>& banner) { BannersFadeIn({banner}); }

    // Start a gain pop-up and return at once.
    void AnimateFameGained(int fameGained) { StartCoroutine(CoroutineAnimateGained(_tweenFameGained, "UI_FAME_GAINED", fameGained, false)); }
    void AnimateCreditsGained(int creditsGained) {
        StartCoroutine(CoroutineAnimateGained(_tweenCreditGained, "UI_CREDITS_GAINED", creditsGained, std::abs(creditsGained) > 1));
    }
    void AnimateMedpackGained(int medpackGained) {
        StartCoroutine(CoroutineAnimateGained(_tweenMedpackGained, "UI_MEDPACK_GAINED", medpackGained, std::abs(medpackGained) > 1));
    }
    // The pop-up's text is the key with the sign, the amount and the plural ending; a loss also
    // plays the colour tween.
    Platform::Routine CoroutineAnimateGained(Platform::Ref<Platform::TweenTransform> tweener, std::string messageKey, int valueGained, bool plural);

    // ---- pages ----
    GamePageType CurrentPage() const { return _currentPage; }
    // Hides the party-assets, log, training and menu pages with their fade (not the armory).
    void HideMenus() { HideMenusExcept(nullptr); }
    // With true: the other pages close, the page opens (its window sound and fade, unless it is
    // already showing) and becomes the current page. With false only the current page is cleared:
    // the pages call it from their own close after hiding themselves.
    void SetSkillsPageVisibility(bool isVisible);
    void SetLogPageVisibility(bool isVisible);
    void SetMenuPageVisibility(bool isVisible);
    void SetCityPageVisibility(bool isVisible);
    // The selection mode is set before the page opens, so it shows that mode's controls.
    void SetInventoryPageVisibility(bool isVisible, bool isSelectionMode);

    // The hero tracker's panel fades in or out (a quarter second); without a panel the tracker switches.
    Platform::Routine CoroutineFadeInHeroMenu() { return CoroutineFadeHeroMenu(true); }
    Platform::Routine CoroutineFadeOutHeroMenu() { return CoroutineFadeHeroMenu(false); }
    // The story background behind story messages, with the trackers out of the way in a mission;
    // the interface is locked while it moves.
    Platform::Routine CoroutineAnimateStoryBGVisibility(bool toShow);
    // Swaps the picture while the background shows.
    void AnimateStoryBGImage(Platform::AssetPtr newTexture) { StartCoroutine(CoroutineAnimateStoryBGImage(std::move(newTexture))); }
    Platform::Routine CoroutineAnimateStoryBGImage(Platform::AssetPtr newTexture);

    // The medpack counter shows the number; a negative number hides it.
    void SetMedPackCount(int medPackCount);

    // Runs an inactive object's creation hooks by switching it on, then off again unless kept.
    static void StartSceneObject(Platform::SceneObject* object, bool keepActive);
    static void StartSceneObject(Platform::Component* component, bool keepActive) {
        StartSceneObject(component ? component->ObjectPtr() : nullptr, keepActive);
    }

    // ---- HUD handlers (wired to the HUD's buttons at start) ----
    void OnTrainingButtonClicked();
    void OnInventoryButtonClicked();
    void OnLogButtonClicked();
    void OnMenuButtonClicked();
    void OnMedPackButtonClicked();
    void OnButtonCloseDrawer();
    void OnActivationCounterButtonClicked() {}
    // The answer of the medpack confirmation.
    void ChangeMedPackCountConfirmation(bool confirm);
    // In a mission: the board camera's orbit and zoom back to their start.
    void ResetGameViewCamera();

    // The hub exists with its trackers and pages; scripts test it before touching them.
    static bool IsValid();

    // The hub when one exists; never searches or complains (callers outside a full interface).
    static KX_UI_Game* Existing() { return IsInitialized() ? Instance() : nullptr; }

    static auto Fields() {
        using H = KX_UI_Game;
        using Platform::Field;
        return std::make_tuple(Field("PanelTitlescreen", &H::PanelTitlescreen), Field("PanelSharedGameWorldmap", &H::PanelSharedGameWorldmap),
                               Field("PanelGame", &H::PanelGame), Field("PanelWorldmap", &H::PanelWorldmap),
                               Field("PanelStoryBG", &H::PanelStoryBG), Field("SceneTransitioner", &H::SceneTransitioner), Field("HUD", &H::HUD),
                               Field("LabelMedPackCount", &H::LabelMedPackCount), Field("LabelCampaignName", &H::LabelCampaignName),
                               Field("ButtonMedPack", &H::ButtonMedPack), Field("LabelMedpacs", &H::LabelMedpacs),
                               Field("MessageDialog", &H::MessageDialog), Field("MessageDialogTutorial", &H::MessageDialogTutorial),
                               Field("MessageDialogWorldmap", &H::MessageDialogWorldmap),
                               Field("MessageDialogWorldmapTutorial", &H::MessageDialogWorldmapTutorial),
                               Field("MessageDialogTask", &H::MessageDialogTask), Field("MessageDialogInterrupt", &H::MessageDialogInterrupt),
                               Field("TaskBackground", &H::TaskBackground), Field("TaskDialogTitle", &H::TaskDialogTitle),
                               Field("ButtonCloseDrawer", &H::ButtonCloseDrawer), Field("ButtonTraining", &H::ButtonTraining),
                               Field("ButtonInventory", &H::ButtonInventory), Field("ButtonLog", &H::ButtonLog), Field("ButtonMenu", &H::ButtonMenu),
                               Field("PanelWarRoomBackground", &H::PanelWarRoomBackground), Field("HeroMenu", &H::HeroMenu), Field("AllyMenu", &H::AllyMenu),
                               Field("EnemyMenu", &H::EnemyMenu), Field("EnemyActivationPopup", &H::EnemyActivationPopup),
                               Field("RoundVisual", &H::RoundVisual), Field("MenuPage", &H::MenuPage), Field("LogPage", &H::LogPage),
                               Field("SkillsPage", &H::SkillsPage), Field("InventoryPage", &H::InventoryPage),
                               Field("OperationsPage", &H::OperationsPage), Field("RuleDisplayer", &H::RuleDisplayer),
                               Field("_tweenFameGained", &H::_tweenFameGained), Field("_tweenCreditGained", &H::_tweenCreditGained),
                               Field("_tweenMedpackGained", &H::_tweenMedpackGained), Field("MissionSelector", &H::MissionSelector),
                               Field("GameSetupController", &H::GameSetupController), Field("CutsceneController", &H::CutsceneController),
                               Field("CampaignRecapController", &H::CampaignRecapController),
                               Field("RaidRecapController", &H::RaidRecapController), Field("RewardDialog", &H::RewardDialog),
                               Field("RewardSkillMenu", &H::RewardSkillMenu));
    }

protected:
    void Initialize() override;
    void Shutdown() override;

private:
    using ElementList = std::optional<std::vector<UI_Element>>;
    static void AddOnce(ElementList& list, UI_Element element);
    static void Remove(ElementList& list, UI_Element element);
    static void Clear(ElementList& list) {
        if (list) list->clear();
    }
    static bool Contains(const ElementList& list, UI_Element element);
    static void SetActive(const Platform::Ref<Platform::SceneObject>& object, bool active) {
        if (object) object->SetActive(active);
    }
    void SetPanels(bool title, bool shared, bool worldmap, bool game, bool storyBackground);
    void HideMenusExcept(const KX_PageControllerBase* keep);
    void SetPageVisibility(KX_PageControllerBase* page, bool isVisible, GamePageType type);
    void WireHudButtons();
    Platform::Routine CoroutineFadeHeroMenu(bool fadeIn);
    // The listener on the audio controller's object (the board camera hears a mission).
    static void SetAudioListener(bool enabled);
    static void RecordTutorialClick(UI_Element element);
    void HideTrackers();
    static constexpr float kBannerFadeSeconds = 0.5f;
    static constexpr float kBannerPauseSeconds = 0.3f;
    static constexpr float kBannerOnAlpha = 0.7f;
    static constexpr float kBannerOffAlpha = 0.3f;

    bool _isLocked = false;
    GamePageType _currentPage = GamePageType::None;
    ElementList _forcedUIElements;
    ElementList _lockedUIElements;
};

} // namespace QRN::KX
