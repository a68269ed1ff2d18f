#pragma once
// The game-state singleton on the boot object: it holds the running game between scenes (the game
// serializer and its record, whose runtime fields are the party), the typed view of the global
// variables and the two game logs, answers the party questions and saves and loads the game.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/GameFsmVariables.h"
#include "content/KX_CampaignModel.h"
#include "content/KX_GameSerializer.h"
#include "content/MasterMessageCache.h"
#include "framework/SingletonBehaviour.h"

namespace QRN::KX {

class KX_Hero;
class KX_HeroModel;
class KX_InventoryItemModel;

class KX_GameData : public Common::SingletonBehaviour<KX_GameData> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_GameData")
public:
    using PlayerList = std::vector<std::shared_ptr<KX_Player>>;
    using AllyList = std::vector<std::shared_ptr<KX_Ally>>;
    using SurvivorList = std::vector<std::shared_ptr<KX_Survivor>>;
    using ItemList = std::vector<KX_InventoryItemModel*>;

    KX_GameData() { _randPlayerIndices.reserve(4); }

    // Records the globals' start values, then makes the view, the serializer and the two logs.
    void Initialize() override;
    // A new game from the set-up's record.
    static void Initialize(const std::shared_ptr<SerializedGame>& data, int raidSelectStartTime);

    std::unique_ptr<MasterMessageCache> MessageCacheMission;
    std::unique_ptr<MasterMessageCache> MessageCacheCampaign;

    // Null, 0 or -1 without the instance, the serializer or a record.
    static KX_GameSerializer* Game();
    static GameFsmVariables* GlobalVariables() { return s_globalFsmVariables.get(); }
    static PlayerList* Players();
    static int PlayerCount();
    static AllyList* Allies();
    // Created empty the first time they are asked for.
    static AllyList* AlliesInMission();
    static SurvivorList* Survivors();
    static ItemList* GroupItems();
    static KX_CampaignModel* CurrentCampaign();
    static std::shared_ptr<KX_RaidData> RaidData();
    static void SetRaidData(std::shared_ptr<KX_RaidData> raidData);
    static std::vector<int>* SkillSelectionValues();

    static bool IsSkillEquipped(int skillId);
    static int GetPlayerIndex(const KX_Player* player);
    static int GetPlayerIndex(const KX_Hero* hero);
    static int GetAllyIndex(const KX_Ally* ally);
    static KX_Hero* GetHero(const KX_HeroModel* model);
    static bool IsPlaying(const KX_HeroModel* model) { return GetHero(model) != nullptr; }
    static bool IsInInventory(const KX_InventoryItemModel* item);
    static int RemainingHeroActivations(bool includeIncapacitatedHeroes);
    static int RemainingAllyActivations();
    static bool HasAllHeroesActivatedOnceThisRound(bool ignoreIncapacitatedHeroes);
    // 2 with two players, else 1 (the round flow gives a three-player party its extra one).
    static int DefaultStartingActivation();
    // A uniformly drawn seat (with a healthy hero when asked); -1 for none.
    static int GetRandomPlayerIndex(bool healthyOnly);
    static int GetCurrentMessageIndex();
    static MasterMessageCache* GetCurrentMessageCache();
    static const char* GetCampaignDifficultyKey(CampaignDifficulty difficulty);
    static DifficultySettings GetDifficultySettings(const KX_CampaignModel* campaign, CampaignDifficulty difficulty);

    static void AddAllyToAssets(const std::shared_ptr<KX_Ally>& ally);
    static void RemoveAllyFromAssets(const KX_Ally* ally);
    static void AddAllyToMission(const std::shared_ptr<KX_Ally>& ally);
    static void RemoveAllyFromMission(KX_Ally* ally);
    static void AddSkillValueToSelection(int skillValue);
    static void ResetHeroStatus();
    // No bound in either direction.
    static void ChangeMedPackCount(int deltaMedPackCount);
    static void AddSurvivorsToGame();
    // Null for no currency; at most five items (the fifth is logged).
    static std::optional<ItemList> GenerateItemsToAward(int itemCurrencyRemaining);

    // Fills the record for the current scene; with writeToDisk writes file A of the record's slot
    // (and B with saveBackup) atomically and flushes both logs. False when anything was not
    // written; a failed A leaves both files and the queued log lines as they were. Every failure
    // is logged with its reason and told to the players (the save error dialog); the game goes
    // on with the last good save. A float that is not finite is saved as 0, its field logged.
    static bool Save(bool writeToDisk, bool saveBackup, bool isMidGameSave);
    // The mission is the current campaign's drill for new players.
    static bool IsTutorialDrill(const KX_MissionModel* mission);
    // The round's automatic save: Save(true, false, isMidGameSave) with file A written and synced
    // off the frame, after every write queued before it. True when the record was made and its
    // write queued; a write that fails later is logged and told to the players as Save does, on
    // the main thread. Every read, copy or replacement of the file waits for the write first.
    static bool SaveInBackground(bool isMidGameSave);
    // Logs why a save failed and shows the save error dialog (once while it is open).
    static void ReportSaveFailure(const std::string& reason);
    static bool Load(const std::shared_ptr<SerializedGame>& savedGame, Scene sceneToLoad);
    static bool WriteToDisk(const SerializedGame* game, const std::string& filePath);
    // The record as read, not decoded; null (logged) when missing, too large or not a record.
    static std::shared_ptr<SerializedGame> ReadFromDisk(const std::string& filePath);
    // The same for a slot's file; the record's SaveIndex becomes the slot read.
    static std::shared_ptr<SerializedGame> ReadFromDisk(int slot, bool isBackup);

    static constexpr size_t kMaxSaveFileBytes = 16u * 1024u * 1024u;

    // Forgets the view of the globals (a new run in tests).
    static void ResetForTests() { s_globalFsmVariables.reset(); }

private:
    static KX_GameData* Self();
    static SerializedGame* Record();
    static bool WriteText(const std::string& text, const std::string& filePath);
    static bool SaveRecord(bool writeToDisk, bool saveBackup, bool isMidGameSave, bool inBackground, std::string& failure);
    // Queues the write of file A of slot; its failure is reported when it is known.
    static bool QueueText(std::string text, const std::string& filePath, int slot);
    // The record's text, with every float that is not finite put to 0 and logged.
    static bool BuildSaveText(SerializedGame& record, std::string& text);

    std::unique_ptr<KX_GameSerializer> _game;
    std::vector<int> _randPlayerIndices;
    static inline std::unique_ptr<GameFsmVariables> s_globalFsmVariables;
};

} // namespace QRN::KX
