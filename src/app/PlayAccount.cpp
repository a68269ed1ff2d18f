/*
 * Builds a record of the missions played by comparing the game's state with what was seen on the
 * previous frame, and prints it as a summary. A new mission object opens an entry, and later
 * frames update the last entry in the list. Cards, wins and losses are found as changes, so the
 * observer has to run on each frame or it can miss them. It only reads the game's objects.
 */
#include "app/PlayAccount.h"

#include <algorithm>

#include "content/GameFsmVariables.h"
#include "content/KX_GameData.h"
#include "content/KX_GameSerializer.h"
#include "content/KX_SaveLoader.h"
#include "content/SerializedGame.h"
#include "content/SerializedCampaign.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "platform/widgets/Localization.h"

namespace App {

using namespace QRN::KX;

void PlayAccount::Observe() {
    KX_GameController* controller = KX_GameController::Existing();
    KX_Mission* mission = controller ? controller->CurrentMission() : nullptr;
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    // Only the address is compared; the stored pointer is never followed, so it may outlive the
    // mission.
    if (mission != _mission) {
        _mission = mission;
        _cardUp = false;
        if (mission && mission->Model && globals) {
            // This is the nested record type of PlayAccount, not the game's KX_Mission.
            Mission started;
            started.id = mission->Model->Id();
            started.name = Platform::Localization::Get(mission->Model->NameKey);
            _missions.push_back(started);
            // Baseline for the fame gained: with 3 at the start and 5 now, the entry shows 2.
            _fameAtStart = globals->Fame();
        }
    }
    // With no mission up, the last entry keeps its final figures, and the win and loss counters
    // are not looked at.
    if (!mission || _missions.empty() || !globals) return;
    Mission& played = _missions.back();
    // The maximum keeps the highest round seen if the game's counter drops back before the mission
    // object goes.
    played.round = std::max(played.round, globals->Round());
    // From the credits the set-up left (the starting credits are paid during it).
    played.credits = globals->PartyGold() - mission->CreditsAtStart;
    played.fame = globals->Fame() - _fameAtStart;

    // A card counts once, when it comes up for the players to play.
    KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing();
    const bool cardUp = engine && engine->IsRunning() && engine->GetCurrentActivationState() == ActivationState::WaitingForFinish;
    // Counts the change from down to up, so a card that stays up for 200 frames adds one.
    if (cardUp && !_cardUp) ++played.enemyCards;
    _cardUp = cardUp;

    // The mission's end counts a win or a loss on the game's record.
    KX_GameSerializer* game = KX_GameData::Game();
    SerializedGame* record = game ? game->SerializedGame.get() : nullptr;
    const SerializedCampaign* campaign = record ? record->CampaignData.get() : nullptr;
    if (!campaign) return;
    // A different record or a falling counter, as after loading an earlier save, only sets a new
    // baseline. A save that already holds 3 wins thus credits none of them to the current mission.
    if (record != _record || campaign->MissionWon < _won || campaign->MissionLost < _lost) {
        _record = record;
    } else if (played.outcome == Mission::Outcome::Unfinished) {
        // Reached only while the outcome is open, so the first result seen stands. A rise from 2
        // to 3 wins marks the mission won.
        if (campaign->MissionWon > _won) played.outcome = Mission::Outcome::Won;
        else if (campaign->MissionLost > _lost) played.outcome = Mission::Outcome::Lost;
    }
    // Stored on each frame that has a campaign, so the next comparison sees only what changed
    // since this one.
    _won = campaign->MissionWon;
    _lost = campaign->MissionLost;
}

void PlayAccount::Print(std::ostream& out) const {
    if (_missions.empty()) return;
    out << "Played:\n";
    int won = 0, lost = 0, rounds = 0, cards = 0, credits = 0, fame = 0;
    for (const Mission& m : _missions) {
        const char* outcome = m.outcome == Mission::Outcome::Won ? "won" : m.outcome == Mission::Outcome::Lost ? "lost" : "not finished";
        out << "  " << m.name << " (" << m.id << "): " << outcome;
        // Round 0 means no round was seen to begin.
        if (m.round > 0) out << " in round " << m.round;
        else out << " during its set-up";
        // A plus is written for zero and gains; a negative number brings its own minus sign.
        out << ", " << m.enemyCards << " enemy card"
            << (m.enemyCards == 1 ? "" : "s") << ", " << (m.credits >= 0 ? "+" : "") << m.credits << " credits, " << (m.fame >= 0 ? "+" : "")
            << m.fame << " fame\n";
        won += m.outcome == Mission::Outcome::Won;
        lost += m.outcome == Mission::Outcome::Lost;
        rounds += m.round;
        cards += m.enemyCards;
        credits += m.credits;
        fame += m.fame;
    }
    out << "  " << _missions.size() << " mission" << (_missions.size() == 1 ? "" : "s") << " (" << won << " won, " << lost << " lost), "
        << rounds << " rounds, " << cards << " enemy cards, " << (credits >= 0 ? "+" : "") << credits << " credits, "
        << (fame >= 0 ? "+" : "") << fame << " fame\n";
    out << "Saves:\n";
    bool any = false;
    // Slots count from 0 in the code and from 1 in the printout.
    for (int slot = 0; slot < KX_SaveLoader::kSlotCount; ++slot) {
        if (!KX_SaveLoader::SaveExists(slot, false)) continue;
        auto saved = KX_GameData::ReadFromDisk(slot, false);
        // A slot that exists but cannot be read is still listed, and so keeps "none" from being
        // printed.
        if (!saved) {
            out << "  slot " << slot + 1 << ": unreadable\n";
        } else {
            out << "  slot " << slot + 1 << ": " << saved->CampaignId << ", mission " << saved->CurrentQuestId << ", party \"" << saved->PartyName
                << "\"\n";
        }
        any = true;
    }
    if (!any) out << "  none\n";
}

} // namespace App
