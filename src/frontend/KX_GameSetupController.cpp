/*
 * Runs the new-game set-up as a chain of pages: campaign, difficulty, save slot, heroes and
 * overview. Their events reach one input handler per page, which starts the hide-and-show pair
 * leading forward or back. DataModel gathers the choices on the way and is finally handed to
 * KX_LevelLoader. InTransition guards the chain, since the handlers ignore reports while it is
 * set. A tutorial campaign skips difficulty and can skip the hero page, while loading a save
 * leaves the chain at the save page. Reset prepares a fresh round after either outcome.
 */
#include "frontend/KX_GameSetupController.h"

#include "content/GameFsmVariables.h"
#include "content/KX_GameData.h"
#include "content/KX_GameSerializer.h"
#include "content/KX_SaveLoader.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_LevelLoader.h"
#include "engine/KX_Player.h"
#include "framework/AudioController.h"
#include "framework/PersistentSceneObject.h"
#include "frontend/KX_HeroSelectController.h"
#include "frontend/KX_MenuTransitioner.h"
#include "frontend/KX_PartyOverviewController.h"
#include "frontend/KX_SavedGameController.h"
#include "frontend/SetupPages.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_UI_Game.h"
#include "platform/system/FileSystem.h"
#include "platform/time/Time.h"
#include "platform/widgets/Controls.h"

namespace QRN::KX {

namespace {
// Skipped while the audio controller is not initialized, because the instance is dereferenced at
// once.
void SwitchMusic(const char* playlist) {
    if (Common::AudioController::IsInitialized()) Common::AudioController::Instance()->SwitchMusic(playlist, std::string(), -1.0f, -1.0f, 1.0f);
}
// Gives null both for a missing page and for a page with nothing selected, so callers need to test
// only the campaign.
KX_CampaignModel* Selected(const Platform::Ref<KX_CampaignSelectController>& page) { return page ? page->SelectedCampaign : nullptr; }
} // namespace

void KX_GameSetupController::Reset() {
    // A new record, not a cleared one: StartNewGame has by then passed the old shared_ptr on, and
    // clearing it would wipe the game being started.
    DataModel = std::make_shared<SerializedGame>();
    InTransition = false;
    _isNewPlayerTutorial = false;
    OverwriteSlot = -1;
    RegisterSelectionPages();
    SetupPages::SetActive(PartySelectPage, false);
    if (DifficultyController) DifficultyController->LoadDifficultyTextures();
}

// Drops the old subscriptions first. Reset calls this on every round, and a second subscription
// would run a handler twice for one report.
void KX_GameSetupController::RegisterSelectionPages() {
    UnregisterSelectionPages();
    if (CampaignSelectController) CampaignSelectController->MenuNavResult.Add(this, [this](bool p) { CampaignMenuInput(p); });
    if (HeroSelectController) HeroSelectController->MenuNavResult.Add(this, [this](bool p) { HeroMenuInput(p); });
    if (OverviewController) OverviewController->MenuNavResult.Add(this, [this](bool p) { OverviewInput(p); });
    if (SavedGameController)
        SavedGameController->SelectionResult.Add(this, [this](bool p, int i, bool n, bool b, int a) { SavedGameInput(p, i, n, b, a); });
    if (DifficultyController) DifficultyController->MenuNavResult.Add(this, [this](bool p) { DifficultyInput(p); });
}

void KX_GameSetupController::UnregisterSelectionPages() {
    if (CampaignSelectController) CampaignSelectController->MenuNavResult.RemoveOwnedBy(this);
    if (HeroSelectController) HeroSelectController->MenuNavResult.RemoveOwnedBy(this);
    if (OverviewController) OverviewController->MenuNavResult.RemoveOwnedBy(this);
    if (SavedGameController) SavedGameController->SelectionResult.RemoveOwnedBy(this);
    if (DifficultyController) DifficultyController->MenuNavResult.RemoveOwnedBy(this);
}

// InTransition is set before the page opens, so a report during the opening is ignored. isCampaign
// chooses what the campaign page lists; the back routes pass false for a raid.
void KX_GameSetupController::ShowFirstMenu(bool isCampaign) {
    InTransition = true;
    Object().SetActive(true);
    if (CampaignSelectController) CampaignSelectController->Show(isCampaign);
    if (SavedGameController && SavedGameController->Object().ActiveInHierarchy()) SavedGameController->Hide();
    SwitchMusic(kSetupMusic);
}

void KX_GameSetupController::ShowSavedGameMenu() {
    InTransition = true;
    Object().SetActive(true);
    if (SavedGameController) {
        // Set before Show, since the page may still carry true from an earlier new-game round.
        SavedGameController->IsNew = false;
        SavedGameController->Show();
    }
    SwitchMusic(kSetupMusic);
}

// Without a transitioner the routines are dropped and the current page stays as it is.
void KX_GameSetupController::Transition(Platform::Routine first, Platform::Routine after) {
    if (KX_MenuTransitioner* transitioner = MenuTransitioner.Get()) StartCoroutine(transitioner->CoroutineTransition(std::move(first), std::move(after)));
}

void KX_GameSetupController::Transition(Platform::Routine first, Platform::Routine second, Platform::Routine last) {
    if (KX_MenuTransitioner* transitioner = MenuTransitioner.Get())
        StartCoroutine(transitioner->CoroutineTransition(std::move(first), std::move(second), std::move(last)));
}

// Leaving returns to the title. Proceeding goes to the save page for a tutorial campaign and to
// the difficulty page for the others.
void KX_GameSetupController::CampaignMenuInput(bool proceeded) {
    if (InTransition || !CampaignSelectController) return;
    KX_CampaignSelectController* campaigns = CampaignSelectController.Get();
    if (!proceeded) {
        KX_AudioExtension::PlayDefaultButtonSound(false);
        SwitchMusic("ThemeMusic");
        // Back to the title: the transitioner's leaving sequence hides the page first.
        if (KX_MenuTransitioner* transitioner = MenuTransitioner.Get())
            transitioner->DisplayMainMenu();
        else
            campaigns->Hide();
        return;
    }
    KX_AudioExtension::PlayDefaultButtonSound(true);
    KX_CampaignModel* campaign = campaigns->SelectedCampaign;
    if (!campaign) return;
    // From here on the save page is choosing a slot for a new game, not a game to load.
    if (SavedGameController) SavedGameController->IsNew = true;
    if (campaign->HasTutorial) {
        // The tutorial route passes no difficulty page, so the value that page would have written
        // is filled in here.
        DataModel->CampaignDifficulty = static_cast<int>(CampaignDifficulty::Normal);
        if (SavedGameController) Transition(campaigns->CoroutineHide(), SavedGameController->CoroutineShow());
        return;
    }
    // Kept in whole seconds, so 83.7 becomes 83, and passed to KX_GameData::Initialize when the
    // new game starts.
    if (campaign->IsRaid) _raidSelectStartTime = static_cast<int>(Platform::Time::TimeSinceStart());
    if (DifficultyController) Transition(campaigns->CoroutineHide(), DifficultyController->CoroutineShow());
}

void KX_GameSetupController::DifficultyInput(bool proceeded) {
    if (InTransition || !DifficultyController) return;
    if (proceeded) {
        KX_AudioExtension::PlayCustomSelectSound();
        DataModel->CampaignDifficulty = static_cast<int>(DifficultyController->SelectedDifficulty);
        if (SavedGameController) Transition(DifficultyController->CoroutineHide(), SavedGameController->CoroutineShow());
        return;
    }
    KX_AudioExtension::PlayDefaultButtonSound(false);
    KX_CampaignModel* campaign = Selected(CampaignSelectController);
    // With no campaign selected the argument is true, the same as for an ordinary campaign; only a
    // selected raid gives false.
    if (CampaignSelectController)
        Transition(DifficultyController->CoroutineHide(), CampaignSelectController->CoroutineShow(!(campaign && campaign->IsRaid)));
}

// Handles three outcomes: backing out, loading an existing save, and taking a slot for a new game.
// The way back mirrors the way in: the title for a load, the campaign page for a tutorial,
// otherwise the difficulty page.
void KX_GameSetupController::SavedGameInput(bool proceeded, int index, bool isNew, bool loadBackupFile, int automaticSelection) {
    if (InTransition || !SavedGameController) return;
    KX_SavedGameController* saves = SavedGameController.Get();
    KX_CampaignModel* campaign = Selected(CampaignSelectController);
    if (!proceeded) {
        KX_AudioExtension::PlayDefaultButtonSound(false);
        // Backing out keeps the game an overwrite was confirmed for.
        OverwriteSlot = -1;
        if (!isNew) {
            if (KX_MenuTransitioner* transitioner = MenuTransitioner.Get()) transitioner->DisplayMainMenu();
        } else if (campaign && campaign->HasTutorial) {
            if (CampaignSelectController) Transition(saves->CoroutineHide(), CampaignSelectController->CoroutineShow(!campaign->IsRaid));
        } else if (DifficultyController) {
            Transition(saves->CoroutineHide(), DifficultyController->CoroutineShow());
        }
        return;
    }
    if (!isNew) {
        // The coroutine holds its own copies of index and loadBackupFile and reads its record
        // later, so the Reset that follows can replace DataModel without disturbing the load.
        StartCoroutine(TransitionToLoadGame(index, loadBackupFile));
        Reset();
        return;
    }
    DataModel->Campaign = campaign;
    DataModel->CampaignId = campaign ? campaign->Id() : std::string();
    DataModel->SaveIndex = index;
    // The short cut needs both a tutorial campaign and a party size of at least 1. It fills the
    // party here and goes straight to the overview; the flag then steers the way back and the
    // choice of first mission.
    if (automaticSelection >= 1 && campaign && campaign->HasTutorial) {
        _isNewPlayerTutorial = true;
        ForceHeroSelection(automaticSelection);
        if (OverviewController) Transition(saves->CoroutineHide(), OverviewController->CoroutineShow());
        return;
    }
    // The strip is built between hiding and showing, because CoroutineShow marks the chosen cells
    // and its activation of the page triggers the centring; both need the cells to exist.
    if (HeroSelectController) Transition(saves->CoroutineHide(), CoroutineSetupHeroPage(), HeroSelectController->CoroutineShow(false));
}

Platform::Routine KX_GameSetupController::CoroutineSetupHeroPage() {
    if (KX_HeroSelectController* heroes = HeroSelectController.Get()) {
        // SetUpPage returns at once while the page counts as initialized, so the reset has to come
        // first. False keeps the hero images loaded for the cells about to be rebuilt. Rebuilding
        // also empties the party, unlike the way back from the overview, which only shows the page
        // again.
        heroes->ResetSelectionSlots(false);
        heroes->SetUpPage();
    }
    co_await Platform::WaitEndOfFrame{};
}

// When this runs for a proceed, the hero page has already written the party into
// DataModel->Players.
void KX_GameSetupController::HeroMenuInput(bool proceeded) {
    if (InTransition || !HeroSelectController) return;
    KX_AudioExtension::PlayDefaultButtonSound(proceeded);
    if (proceeded) {
        if (OverviewController) Transition(HeroSelectController->CoroutineHide(), OverviewController->CoroutineShow());
    } else if (SavedGameController) {
        Transition(HeroSelectController->CoroutineHide(), SavedGameController->CoroutineShow());
    }
}

void KX_GameSetupController::OverviewInput(bool proceeded) {
    if (InTransition || !OverviewController) return;
    KX_AudioExtension::PlayDefaultButtonSound(proceeded);
    if (!proceeded) {
        // The short cut never showed the hero page, so back leads to the save page. Clearing the
        // flag lets the next slot choice take the hero route.
        if (_isNewPlayerTutorial) {
            if (SavedGameController) Transition(OverviewController->CoroutineHide(), SavedGameController->CoroutineShow());
            _isNewPlayerTutorial = false;
        } else if (HeroSelectController) {
            Transition(OverviewController->CoroutineHide(), HeroSelectController->CoroutineShow(false));
        }
        return;
    }
    // emplace discards an earlier list, so a second pass cannot double the items. Heroes with 2
    // and 3 starting items give 5 entries; the same item held by two heroes is entered twice.
    DataModel->Items.emplace();
    if (DataModel->Players)
        for (const auto& player : *DataModel->Players) {
            // A seat can be null when ForceHeroSelection did not find its hero; such a seat brings
            // no items.
            KX_HeroModel* hero = player && player->Hero ? player->Hero->Model() : nullptr;
            if (!hero) continue;
            for (KX_InventoryItemModel* item : hero->StartingItems) DataModel->Items->push_back(item);
        }
    if (KX_UI_Game* hub = KX_UI_Game::Existing())
        if (hub->OperationsPage) hub->OperationsPage->ClearData();
    StartCoroutine(TransitionToStartNewGame());
    // Runs beside the start of the game and releases the hero images a second later, while the
    // menu is fading away.
    StartCoroutine(CoroutineUnloadImages());
}

// Builds the party for the short cut from a fixed seat order. An amount of 3 takes ids 5, 3 and 2,
// and more than 4 still gives four seats. Below 2 the list exists but stays empty.
void KX_GameSetupController::ForceHeroSelection(int amount) {
    DataModel->Players.emplace();
    if (amount < 2) return;
    static constexpr int kHeroIds[] = {5, 3, 2, 4};
    for (int seat = 0; seat < amount && seat < 4; ++seat) {
        KX_HeroModel* hero = KX_UserCollectionManager::GetHero(kHeroIds[seat], false);
        // A hero that is not found still takes a seat as null, so the list length stays equal to
        // the number of seats asked for.
        DataModel->Players->push_back(hero ? std::make_shared<KX_Player>(hero) : nullptr);
    }
}

Platform::Routine KX_GameSetupController::TransitionToStartNewGame() {
    InTransition = true;
    // The component can be destroyed during a wait. The reference is therefore tested after the
    // waits, before members are used again.
    Platform::Ref<KX_GameSetupController> self(this);
    if (KX_MenuTransitioner* transitioner = MenuTransitioner.Get()) co_await transitioner->HideMenuBlackFade(PartySelectPage, 1.0f);
    if (!self) co_return;
    if (OverviewController && OverviewController->PartyName)
        if (auto* input = OverviewController->PartyName->GetComponentInParent<Platform::TextInput>()) input->SetValue(std::string());
    const std::string language = SetupPages::LanguageCode();
    auto* boot = Common::PersistentSceneObject::IsInitialized() ? Common::PersistentSceneObject::Instance() : nullptr;
    // A shared owner of its own keeps the record alive through the waits below, even if DataModel
    // is replaced meanwhile.
    std::shared_ptr<SerializedGame> game = DataModel;
    if (boot && game->Campaign) {
        // The tutorial campaign loads the texts of the other campaigns, one after another, and not
        // its own. Every other campaign loads just its own.
        if (game->CampaignId == kTutorialCampaignId) {
            for (KX_CampaignModel* other : KX_UserCollectionManager::GetCampaigns(false, false))
                if (other && other->Id() != kTutorialCampaignId) co_await boot->CoroutineLoadCampaignLocalization(other->Id(), language);
        } else {
            co_await boot->CoroutineLoadCampaignLocalization(game->Campaign->Id(), language);
        }
    }
    if (!self) co_return;
    KX_MissionModel* mission = nullptr;
    // The mission may stay null, in which case StartNewGame opens the world map.
    if (game->Campaign) mission = _isNewPlayerTutorial ? game->Campaign->NewPlayersStartingMission : game->Campaign->StartingMission;
    StartNewGame(game->SaveIndex, mission);
}

// The slot check also stops the value -1. For a valid slot five files go: two kinds of log, each
// with its backup, and the backup of the game file.
void KX_GameSetupController::ReleaseOverwrittenSlot() {
    if (!KX_SaveLoader::IsValidSlot(OverwriteSlot)) return;
    // The game file itself is replaced atomically by the new game's first save; its logs and its
    // backup go now, so the new game neither appends to the old logs nor resets to the old start.
    for (bool backup : {false, true}) {
        KX_SaveLoader::DeleteFile(KX_SaveLoader::GetLogFilePath(OverwriteSlot, true, backup));
        KX_SaveLoader::DeleteFile(KX_SaveLoader::GetLogFilePath(OverwriteSlot, false, backup));
    }
    KX_SaveLoader::DeleteFile(KX_SaveLoader::GetFilePath(OverwriteSlot, true));
    OverwriteSlot = -1;
}

// The slot number comes from DataModel, not from the unnamed parameter. Old files are released and
// the global variables reset before the game data is initialized and the scene flow takes over.
void KX_GameSetupController::StartNewGame(int, KX_MissionModel* startingQuest) {
    std::shared_ptr<SerializedGame> game = DataModel;
    // Deletes only when the slot confirmed for overwriting is the one finally chosen.
    if (OverwriteSlot == game->SaveIndex) ReleaseOverwrittenSlot();
    // Counts seats, including null ones.
    const int players = game->Players ? static_cast<int>(game->Players->size()) : 0;
    if (GameFsmVariables* globals = KX_GameData::GlobalVariables()) globals->ResetAll(players);
    KX_GameData::Initialize(game, _raidSelectStartTime);
    if (startingQuest)
        KX_LevelLoader::TitlescreenToGame(game, startingQuest, true, false);
    else
        KX_LevelLoader::TitlescreenToWorldmap(game, true, false);
    // Comes last because it replaces DataModel and clears OverwriteSlot, both read above.
    Reset();
}

Platform::Routine KX_GameSetupController::CoroutineUnloadImages() {
    co_await Platform::WaitSeconds{1.0};
    // Does nothing if the hero strip was not built, as can happen after the tutorial short cut.
    if (KX_HeroSelectController* heroes = HeroSelectController.Get()) heroes->ResetSelectionSlots(true);
}

Platform::Routine KX_GameSetupController::TransitionToLoadGame(int index, bool loadBackupFile) {
    // Taken before the wait, so the fade gets the save page that was open when the load was
    // chosen.
    Platform::Ref<Platform::SceneObject> page(SavedGameController ? SavedGameController->ObjectPtr() : nullptr);
    Platform::Ref<KX_GameSetupController> self(this);
    if (KX_MenuTransitioner* transitioner = MenuTransitioner.Get()) co_await transitioner->HideMenuBlackFade(page, 1.0f);
    if (!self) co_return;
    // Looked up again, because the pointer from before the wait may no longer be valid.
    if (KX_MenuTransitioner* transitioner = MenuTransitioner.Get())
        if (transitioner->PanelWarRoomBackground) transitioner->PanelWarRoomBackground->Object().SetActive(false);
    StartCoroutine(CoroutineLoadSavedGame(index, loadBackupFile));
}

Platform::Routine KX_GameSetupController::CoroutineLoadSavedGame(int index, bool loadBackupFile) {
    if (loadBackupFile) {
        // Restores the game file and both logs together, so they describe the same state. A file
        // without a backup is left as it is.
        const std::pair<std::string, std::string> files[] = {
            {KX_SaveLoader::GetFilePath(index, true), KX_SaveLoader::GetFilePath(index, false)},
            {KX_SaveLoader::GetLogFilePath(index, true, true), KX_SaveLoader::GetLogFilePath(index, true, false)},
            {KX_SaveLoader::GetLogFilePath(index, false, true), KX_SaveLoader::GetLogFilePath(index, false, false)}};
        for (const auto& [backup, current] : files)
            if (Platform::FileSystem::Exists(backup)) KX_SaveLoader::CopyFile(backup, current);
    }
    // The save page has checked that this record reads, decodes and names a place to go.
    std::shared_ptr<SerializedGame> record = KX_SavedGameController::ReadLoadableRecord(index, loadBackupFile);
    if (!record) co_return;
    // Done before the scene flow starts, so the saved variables are in place when the game opens.
    if (KX_GameData::Game() && KX_GameData::Game()->Globals) KX_GameData::Game()->Globals->Load(record->GlobalVarData);
    if (auto* boot = Common::PersistentSceneObject::IsInitialized() ? Common::PersistentSceneObject::Instance() : nullptr)
        co_await boot->CoroutineLoadCampaignLocalization(record->Campaign->Id(), SetupPages::LanguageCode());
    KX_MissionModel* mission = record->CurrentQuest;
    // The mission opens only if the save was made in the game scene and still has a quest; every
    // other case goes to the world map. The third loader argument is false here and true for a new
    // game.
    if (static_cast<Scene>(record->CurrentScene) == Scene::Game && mission)
        KX_LevelLoader::TitlescreenToGame(record, mission, false, loadBackupFile);
    else
        KX_LevelLoader::TitlescreenToWorldmap(record, false, loadBackupFile);
}

} // namespace QRN::KX
