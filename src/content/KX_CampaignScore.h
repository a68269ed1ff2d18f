#pragma once
// The high-score record of one campaign or raid at one difficulty, kept in the preferences under
// its key and a fixed set of suffixes. The recaps fill it from the finished game; the hall of fame
// reads it back.

#include <array>
#include <string>

namespace QRN::KX {

class KX_CampaignScore {
public:
    static constexpr const char* PARTY_NAME = "_PartyName";
    static constexpr const char* CAMPAIGN_NAME_KEY = "_CampaignNameKey";
    static constexpr const char* CAMPAIGN_DIFFICULTY_KEY = "_CampaignDifficultyKey";
    // Followed by the seat, 0 to 3.
    static constexpr const char* HERO_ID = "_HeroId_";
    static constexpr const char* COMPLETION_DAY = "_CompletionDay";
    static constexpr const char* COMPLETION_MONTH = "_CompletionMonth";
    static constexpr const char* COMPLETION_YEAR = "_CompletionYear";
    static constexpr const char* MISSION_WIN = "_MissionWin";
    static constexpr const char* MISSION_LOSE = "_MissionLoss";
    static constexpr const char* TOTAL_FAME = "_TotalFame";
    static constexpr const char* RAID_TIER = "_RaidTier";
    static constexpr const char* RAID_OBJECTIVES_BASE = "_RaidObjectivesBase";
    static constexpr const char* RAID_OBJECTIVES_BONUS = "_RaidObjectivesBonus";
    static constexpr const char* RAID_ENEMIES = "_RaidEnemies";
    static constexpr const char* RAID_PENALTIES = "_RaidPenalties";
    static constexpr int kSeats = 4;

    // Reads what is stored under the key: absent texts are empty, absent numbers -1.
    KX_CampaignScore(std::string key, bool isRaid);

    std::string Key;
    std::string PartyName;
    std::string CampaignNameKey;
    std::string CampaignDifficultyKey;
    int RaidTier = 0;
    std::array<int, kSeats> HeroIds{-1, -1, -1, -1};
    int CompletionDay = 0;
    int CompletionMonth = 0;
    int CompletionYear = 0;
    int MissionWin = 0;
    int MissionLoss = 0;
    int TotalFame = 0;
    // For the recap only; never stored.
    int TotalCredits = 0;
    int RaidObjectivesBase = 0;
    int RaidObjectivesBonus = 0;
    int RaidEnemies = 0;
    int RaidPenalties = 0;
    bool IsRaid = false;
    bool UnlockedReward = false;

    // Fills the record from the current game. The argument is not read: the record keeps its key.
    void SetScore(const std::string& key);
    bool IsEqualOrHigherThanCurrentHighScore() const { return TotalFame >= GetHighScore(); }
    bool IsEqualToCurrentHighScore() const { return TotalFame == GetHighScore(); }
    // Writes the record under its key.
    void SetHasNewHighScore() const;
    bool IsEmpty() const { return PartyName.empty(); }
    // The stored fame, -1 when none.
    int GetHighScore() const;
    // Deletes the key and every suffix key of both kinds.
    void ClearScore() const;

private:
    std::string KeyOf(const char* suffix) const { return Key + suffix; }
    std::string HeroKey(int seat) const { return Key + HERO_ID + std::to_string(seat); }
};

} // namespace QRN::KX
