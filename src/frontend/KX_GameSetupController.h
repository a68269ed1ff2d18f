#pragma once
// The coordinator of the new-game set-up: which page follows which, the record of the game being
// set up as the pages report, the new-player short cut, and the start of the new game or the load
// of the chosen save, handed over to the scene flow.

#include <memory>

#include "content/KX_MissionModel.h"
#include "content/SerializedGame.h"
#include "frontend/KX_CampaignDifficultySelection.h"
#include "frontend/KX_CampaignSelectController.h"
#include "frontend/KX_HeroSelectController.h"
#include "frontend/KX_MenuTransitioner.h"
#include "frontend/KX_PartyOverviewController.h"
#include "frontend/KX_SavedGameController.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"

namespace QRN::KX {

class KX_GameSetupController : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_GameSetupController")
public:
    static constexpr const char* kSetupMusic = "KessanWarRoomMusic";
    static constexpr const char* kTutorialCampaignId = "CAM_0";

    Platform::Ref<KX_MenuTransitioner> MenuTransitioner;
    Platform::Ref<Platform::SceneObject> PartySelectPage;
    Platform::Ref<KX_SavedGameController> SavedGameController;
    Platform::Ref<KX_CampaignSelectController> CampaignSelectController;
    Platform::Ref<KX_HeroSelectController> HeroSelectController;
    Platform::Ref<KX_PartyOverviewController> OverviewController;
    Platform::Ref<KX_CampaignDifficultySelection> DifficultyController;
    bool InTransition = false;
    std::shared_ptr<SerializedGame> DataModel = std::make_shared<SerializedGame>();
    // The occupied slot the new game replaces; -1 for none. Its old game stays until the new one starts.
    int OverwriteSlot = -1;

    void Reset();
    void RegisterSelectionPages();
    void UnregisterSelectionPages();
    void ShowFirstMenu(bool isCampaign);
    void ShowSavedGameMenu();
    void CampaignMenuInput(bool proceeded);
    void DifficultyInput(bool proceeded);
    void SavedGameInput(bool proceeded, int index, bool isNew, bool loadBackupFile, int automaticSelection);
    void HeroMenuInput(bool proceeded);
    void OverviewInput(bool proceeded);
    void ForceHeroSelection(int amount);
    void StartNewGame(int index, KX_MissionModel* startingQuest);
    Platform::Routine CoroutineSetupHeroPage();
    Platform::Routine TransitionToStartNewGame();
    Platform::Routine CoroutineUnloadImages();
    Platform::Routine TransitionToLoadGame(int index, bool loadBackupFile);
    Platform::Routine CoroutineLoadSavedGame(int index, bool loadBackupFile);
    bool IsNewPlayerTutorial() const { return _isNewPlayerTutorial; }

    static auto Fields() {
        using Platform::Field;
        using C = KX_GameSetupController;
        return std::make_tuple(Field("MenuTransitioner", &C::MenuTransitioner), Field("PartySelectPage", &C::PartySelectPage),
                               Field("SavedGameController", &C::SavedGameController),
                               Field("CampaignSelectController", &C::CampaignSelectController),
                               Field("HeroSelectController", &C::HeroSelectController), Field("OverviewController", &C::OverviewController),
                               Field("DifficultyController", &C::DifficultyController));
    }

protected:
    void Start() override { Reset(); }
    void OnDestroy() override { UnregisterSelectionPages(); }

private:
    void Transition(Platform::Routine first, Platform::Routine after);
    void Transition(Platform::Routine first, Platform::Routine second, Platform::Routine last);
    // The old game of an overwritten slot gives way to the new one.
    void ReleaseOverwrittenSlot();
    bool _isNewPlayerTutorial = false;
    int _raidSelectStartTime = 0;
};

} // namespace QRN::KX
