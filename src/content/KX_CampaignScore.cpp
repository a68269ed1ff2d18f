/*
 * Moves a high-score record between the preferences, the running game and memory. Construction
 * loads what is stored under the key, SetScore overwrites the members from the current game, and
 * SetHasNewHighScore writes them back. The comparisons read the stored fame afresh, so they belong
 * after SetScore and before SetHasNewHighScore; once the new score is written, it would only be
 * compared with itself. Raids and campaigns share the texts, heroes, date and fame, and each kind
 * has its own extra numbers.
 */
#include "content/KX_CampaignScore.h"

#include <ctime>

#include "content/KX_GameData.h"
#include "content/KX_InventoryItemModel.h"
#include "engine/KX_Player.h"
#include "framework/QRNPlayerPrefs.h"
#include "platform/system/Clock.h"

namespace QRN::KX {

namespace {

using Common::QRNPlayerPrefs;

std::string StoredText(const std::string& key) { return QRNPlayerPrefs::GetString(key); }
// The default of -1 keeps a missing number apart from a stored 0.
int StoredInt(const std::string& key) { return QRNPlayerPrefs::GetInt(key, -1); }

// The medal of a raid's fame: the Bronze threshold itself is never consulted.
int RaidTierOf(int fame, const KX_CampaignModel* campaign) {
    // Without a campaign there are no thresholds to compare with, so the lowest medal stands.
    if (!campaign) return static_cast<int>(Fame::Bronze);
    const auto& tiers = campaign->RaidFameTiers;
    // Reaching a threshold earns its medal: with Silver 50 and Gold 80, fame 49 is Bronze, 50 is
    // Silver and 80 is Gold.
    if (fame < tiers.Silver) return static_cast<int>(Fame::Bronze);
    if (fame < tiers.Gold) return static_cast<int>(Fame::Silver);
    if (fame < tiers.Platinum) return static_cast<int>(Fame::Gold);
    return static_cast<int>(Fame::Platinum);
}

// The pointer is borrowed from the game serializer, which keeps ownership. It is null without a
// serializer or a saved game, so callers must test it.
SerializedGame* CurrentRecord() {
    KX_GameSerializer* game = KX_GameData::Game();
    return game ? game->SerializedGame.get() : nullptr;
}

} // namespace

KX_CampaignScore::KX_CampaignScore(std::string key, bool isRaid) : Key(std::move(key)), IsRaid(isRaid) {
    PartyName = StoredText(KeyOf(PARTY_NAME));
    CampaignNameKey = StoredText(KeyOf(CAMPAIGN_NAME_KEY));
    CampaignDifficultyKey = StoredText(KeyOf(CAMPAIGN_DIFFICULTY_KEY));
    // Seats without a stored key keep the -1 from the member's initializer.
    for (int seat = 0; seat < kSeats; ++seat)
        if (QRNPlayerPrefs::HasKey(HeroKey(seat))) HeroIds[static_cast<size_t>(seat)] = StoredInt(HeroKey(seat));
    CompletionDay = StoredInt(KeyOf(COMPLETION_DAY));
    CompletionMonth = StoredInt(KeyOf(COMPLETION_MONTH));
    CompletionYear = StoredInt(KeyOf(COMPLETION_YEAR));
    TotalFame = StoredInt(KeyOf(TOTAL_FAME));
    // Only the numbers of the record's own kind are read, and those of the other kind keep their
    // initial 0.
    if (isRaid) {
        RaidTier = StoredInt(KeyOf(RAID_TIER));
        RaidObjectivesBase = StoredInt(KeyOf(RAID_OBJECTIVES_BASE));
        RaidObjectivesBonus = StoredInt(KeyOf(RAID_OBJECTIVES_BONUS));
        RaidEnemies = StoredInt(KeyOf(RAID_ENEMIES));
        RaidPenalties = StoredInt(KeyOf(RAID_PENALTIES));
    } else {
        MissionWin = StoredInt(KeyOf(MISSION_WIN));
        MissionLoss = StoredInt(KeyOf(MISSION_LOSE));
    }
}

void KX_CampaignScore::SetScore(const std::string& /*key*/) {
    SerializedGame* record = CurrentRecord();
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    // Without a current game the names and heroes loaded by the constructor stay, while the date
    // and fame below are still replaced.
    if (record) {
        PartyName = record->PartyName;
        CampaignNameKey = record->Campaign ? record->Campaign->Title.Key : std::string();
        const char* difficultyKey = KX_GameData::GetCampaignDifficultyKey(static_cast<CampaignDifficulty>(record->CampaignDifficulty));
        // The key may come back null, and building a std::string from a null pointer is undefined,
        // so an empty text takes its place.
        CampaignDifficultyKey = difficultyKey ? difficultyKey : "";
        if (record->Players)
            for (size_t i = 0; i < record->Players->size() && i < HeroIds.size(); ++i) {
                const auto& player = (*record->Players)[i];
                // A seat whose player, hero or model is missing keeps the id it had before.
                // Players beyond the four seats are cut off by the loop condition.
                if (player && player->Hero && player->Hero->Model()) HeroIds[i] = player->Hero->Model()->Id();
            }
    }

    const std::tm today = Platform::Clock::Current()->LocalNow();
    CompletionDay = today.tm_mday;
    // std::tm counts months from 0 and years from 1900, so a tm_mon of 2 and a tm_year of 124
    // become 3 and 2024.
    CompletionMonth = today.tm_mon + 1;
    CompletionYear = today.tm_year + 1900;
    TotalFame = globals ? globals->Fame() : 0;

    if (IsRaid) {
        // The medal is derived from TotalFame, so this must come after the fame has been set.
        RaidTier = RaidTierOf(TotalFame, record ? record->Campaign : nullptr);
        if (globals) {
            RaidObjectivesBase = globals->RaidObjectivesBase();
            RaidObjectivesBonus = globals->RaidObjectivesBonus();
            RaidEnemies = globals->RaidEnemies();
            RaidPenalties = globals->RaidPenalties();
        }
        // A raid ends here, leaving the mission counts and TotalCredits as they were.
        return;
    }
    if (record && record->CampaignData) {
        MissionWin = record->CampaignData->MissionWon;
        MissionLoss = record->CampaignData->MissionLost;
    }
    // Credits are the party's gold plus the purchase price of each item that was not starting
    // equipment. Gold 30 with items costing 10 and 25 and a starting item costing 5 gives 65.
    TotalCredits = globals ? globals->PartyGold() : 0;
    if (record && record->Items)
        for (const KX_InventoryItemModel* item : *record->Items)
            if (item && !item->IsStartingItem) TotalCredits += item->CostBuy;
}

void KX_CampaignScore::SetHasNewHighScore() const {
    // The bare key only marks that a record exists; the values are stored under the suffixed keys.
    QRNPlayerPrefs::SetBool(Key, true);
    QRNPlayerPrefs::SetString(KeyOf(PARTY_NAME), PartyName);
    QRNPlayerPrefs::SetString(KeyOf(CAMPAIGN_NAME_KEY), CampaignNameKey);
    QRNPlayerPrefs::SetString(KeyOf(CAMPAIGN_DIFFICULTY_KEY), CampaignDifficultyKey);
    SerializedGame* record = CurrentRecord();
    // The number of occupied seats comes from the current game, not from HeroIds, so the record
    // must be written while that game is still loaded. Without it every seat is stored as -1.
    const int seats = record && record->Players ? static_cast<int>(record->Players->size()) : 0;
    for (int seat = 0; seat < kSeats; ++seat) {
        // Each seat is reset first, so a smaller party leaves no heroes of an earlier record
        // behind. With two players, seats 2 and 3 stay at -1.
        QRNPlayerPrefs::SetInt(HeroKey(seat), -1);
        if (seat < seats) QRNPlayerPrefs::SetInt(HeroKey(seat), HeroIds[static_cast<size_t>(seat)]);
    }
    QRNPlayerPrefs::SetInt(KeyOf(COMPLETION_DAY), CompletionDay);
    QRNPlayerPrefs::SetInt(KeyOf(COMPLETION_MONTH), CompletionMonth);
    QRNPlayerPrefs::SetInt(KeyOf(COMPLETION_YEAR), CompletionYear);
    QRNPlayerPrefs::SetInt(KeyOf(TOTAL_FAME), TotalFame);
    if (IsRaid) {
        QRNPlayerPrefs::SetInt(KeyOf(RAID_TIER), RaidTier);
        QRNPlayerPrefs::SetInt(KeyOf(RAID_OBJECTIVES_BASE), RaidObjectivesBase);
        QRNPlayerPrefs::SetInt(KeyOf(RAID_OBJECTIVES_BONUS), RaidObjectivesBonus);
        QRNPlayerPrefs::SetInt(KeyOf(RAID_ENEMIES), RaidEnemies);
        QRNPlayerPrefs::SetInt(KeyOf(RAID_PENALTIES), RaidPenalties);
    } else {
        QRNPlayerPrefs::SetInt(KeyOf(MISSION_WIN), MissionWin);
        QRNPlayerPrefs::SetInt(KeyOf(MISSION_LOSE), MissionLoss);
    }
}

// Reads the preferences, not TotalFame, which SetScore may already have changed. With nothing
// stored the result is -1, so even a fame of 0 counts as higher.
int KX_CampaignScore::GetHighScore() const { return StoredInt(KeyOf(TOTAL_FAME)); }

void KX_CampaignScore::ClearScore() const {
    QRNPlayerPrefs::DeleteKey(Key);
    // Both kinds are cleared whatever IsRaid says. A new suffix must be added to this list, or its
    // value would outlive the record.
    for (const char* suffix : {PARTY_NAME, CAMPAIGN_NAME_KEY, CAMPAIGN_DIFFICULTY_KEY, COMPLETION_DAY, COMPLETION_MONTH,
                               COMPLETION_YEAR, MISSION_WIN, MISSION_LOSE, TOTAL_FAME, RAID_TIER, RAID_OBJECTIVES_BASE,
                               RAID_OBJECTIVES_BONUS, RAID_ENEMIES, RAID_PENALTIES})
        QRNPlayerPrefs::DeleteKey(KeyOf(suffix));
    for (int seat = 0; seat < kSeats; ++seat) QRNPlayerPrefs::DeleteKey(HeroKey(seat));
}

} // namespace QRN::KX
