// The game controller's end of the mission: the quest's outcome, the won and lost count, credits,
// fame, item currency and reward items, the allies' promotions, and the mission's clean-up.

#include <algorithm>
#include <cmath>

#include "content/KX_GameData.h"
#include "content/KX_Globals.h"
#include "content/KX_RaidData.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_Ally.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_GameController.h"
#include "engine/KX_LevelLoader.h"
#include "engine/KX_Player.h"
#include "frontend/KX_RewardDialog.h"
#include "framework/QRNFsmExtensions.h"
#include "ingame/KX_UI_Game.h"
#include "platform/time/Time.h"
#include "platform/widgets/Localization.h"
#include "platform/world/Runtime.h"

namespace QRN::KX {

namespace {

// The share of par fame for finishing before the par round, at most a quarter, rounded half to even.
int RoundBonus(int parFame, int parRound, int round) {
    // A par round of zero means no round bonus, and leaving here also keeps the next line from
    // dividing by zero.
    if (parRound == 0) return 0;
    // Finishing after par makes the share negative, and the clamp turns that into no bonus rather
    // than a loss of fame. With a par round of 8 and par fame 100, round 6 gives 2/8 = 0.25 and 25
    // fame, round 7 gives 12.5, which rounds to 12, and round 9 gives 0.
    const float share = std::clamp(static_cast<float>(parRound - round) / static_cast<float>(parRound), 0.0f, 0.25f);
    return static_cast<int>(std::nearbyintf(share * static_cast<float>(parFame)));
}

// A quarter of par fame, scaled by how many heroes came through unhurt for the party's size.
int SurvivalBonus(int parFame, int playerCount, int normalHeroes) {
    // Other party sizes, a lone hero included, keep 0 and earn nothing here. The three formulas
    // all reach 100 when every hero is Normal, but four heroes start from 20, three from 10 and
    // two from 0, even with nobody unhurt.
    int pct = 0;
    switch (playerCount) {
        case 4: pct = 20 + 20 * normalHeroes; break;
        case 3: pct = 10 + 30 * normalHeroes; break;
        case 2: pct = 50 * normalHeroes; break;
        default: break;
    }
    // The cast drops the fraction. Four heroes with three Normal give 20 + 60 = 80 percent, so par
    // fame 200 yields 50 * 0.8 = 40.
    return static_cast<int>((static_cast<float>(parFame) * 0.25f) * (static_cast<float>(pct) / 100.0f));
}

// A hundred per hero, scaled by the mission's fame against its par (within 0.75 and 1.25).
int ItemCurrencyGain(int parFame, int missionFame, int playerCount) {
    // A zero on either side counts as exactly on par, which avoids the division and still pays the
    // plain hundred per hero. For three heroes, par 100 and mission fame 150 give 1.5, cut to
    // 1.25, so 375.
    float factor = (parFame == 0 || missionFame == 0) ? 1.0f : static_cast<float>(missionFame) / static_cast<float>(parFame);
    factor = std::clamp(factor, 0.75f, 1.25f);
    return static_cast<int>(factor * static_cast<float>(playerCount * 100));
}

// Must run before ResetGameState, which resets the heroes whose status is counted here. The loop
// is bounded by both the given count and the list's size, and empty places or players without a
// hero count as not Normal.
int NormalHeroes(int playerCount) {
    KX_GameData::PlayerList* players = KX_GameData::Players();
    if (!players) return 0;
    int count = 0;
    for (int i = 0; i < playerCount && i < static_cast<int>(players->size()); ++i) {
        const KX_Player* player = (*players)[static_cast<size_t>(i)].get();
        if (player && player->Hero && player->Hero->Status() == KX_Hero::HeroStatus::Normal) ++count;
    }
    return count;
}

// Keeps the order of first addition. Two allies that lead to the same model are reported once in
// the reward dialog.
void AddOnce(std::vector<KX_AllyModel*>& list, KX_AllyModel* model) {
    if (std::find(list.begin(), list.end(), model) == list.end()) list.push_back(model);
}

// The allies that took part: promoted to an owned elite model of the same name, or, with their
// extension, given one more use.
std::vector<KX_AllyModel*> PromoteAllies() {
    // The models gathered here are only the report for the reward dialog; the changes themselves
    // are made to the party's allies along the way. Without either list nothing is promoted and
    // the report is empty.
    std::vector<KX_AllyModel*> promoted;
    KX_GameData::AllyList* inMission = KX_GameData::AlliesInMission();
    KX_GameData::AllyList* party = KX_GameData::Allies();
    if (!inMission || !party) return promoted;
    // The promotions change the party list: walk a copy of the mission's.
    const KX_GameData::AllyList taking = *inMission;
    const int count = static_cast<int>(std::count_if(taking.begin(), taking.end(), [](const auto& a) { return a != nullptr; }));
    for (int i = 0; i < count && i < static_cast<int>(taking.size()); ++i) {
        const std::shared_ptr<KX_Ally>& ally = taking[static_cast<size_t>(i)];
        // Allies that are already elite get neither a promotion nor the extra use.
        if (!ally || !ally->Model() || ally->Model()->IsElite) continue;
        // A loaded game holds the mission's allies apart from the party's: they match by model.
        const auto inParty = std::find_if(party->begin(), party->end(), [&ally](const auto& a) { return a && a->Model() == ally->Model(); });
        if (inParty == party->end()) continue;
        // The first other model with the same name key wins, so the order of the collection
        // decides when there are several. Finding one also means the extension branch below is not
        // tried.
        KX_AllyModel* promotion = nullptr;
        for (KX_AllyModel* model : KX_UserCollectionManager::GetAllies(true))
            if (model && model != ally->Model() && model->NameKey == ally->Model()->NameKey) {
                promotion = model;
                break;
            }
        if (promotion) {
            auto replacement = std::make_shared<KX_Ally>(promotion, 1, 0, true);
            // The remaining uses carry over, but a count of 0 becomes 1. A limited ally left at 0
            // would be removed by CleanUpAllies at the end of the same sequence.
            replacement->SetUseCount(ally->UseCount() == 0 ? 1 : ally->UseCount());
            KX_GameData::AddAllyToAssets(replacement);
            KX_GameData::RemoveAllyFromAssets(ally.get());
            AddOnce(promoted, promotion);
        } else if (ally->HasExtension() && !ally->HasInfiniteUse()) {
            // The use is added to the party's own object, not to the mission's, because after a
            // load the two can be separate objects and the mission's list is emptied afterwards.
            KX_Ally& kept = **inParty;
            kept.SetUseCount(kept.UseCount() + 1);
            // The extension is spent on this one use, so it does not add another after the next
            // mission.
            kept.SetHasExtension(false);
            AddOnce(promoted, kept.Model());
            kept.Reset();
        }
    }
    return promoted;
}

// Limited allies with no use left leave the party; the mission's allies go home.
void CleanUpAllies() {
    if (KX_GameData::AllyList* party = KX_GameData::Allies())
        for (int i = static_cast<int>(party->size()) - 1; i >= 0; --i) {
            // Walking from the back keeps the indices still to be visited valid, since erasing an
            // entry only shifts those behind it. Infinite allies stay whatever their count says,
            // and a limited ally needs at least 1.
            const KX_Ally* ally = (*party)[static_cast<size_t>(i)].get();
            if (ally && !ally->HasInfiniteUse() && ally->UseCount() < 1) party->erase(party->begin() + i);
        }
    if (KX_GameData::AllyList* inMission = KX_GameData::AlliesInMission(); inMission && !inMission->empty()) inMission->clear();
}

} // namespace

void KX_GameController::EndGame(bool victory) {
    // A second end while one runs would pay the rewards twice.
    if (IsEndingGame()) return;
    // Set here and not only in the coroutine, so that IsEndingGame already answers true when the
    // activation engine is told below. Without a mission nothing is marked and the coroutine
    // leaves at once.
    if (KX_Mission* mission = CurrentMission()) _endingMission.Reset(mission);
    // Ended at once: with the end begun, its hand-back moves nothing on and no queued enemy acts.
    if (KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing(); engine && engine->IsRunning())
        engine->OnGameEndOccured();
    StartCoroutine(CoroutineEndGame(victory));
}

// Runs in a fixed order: the quest's outcome event, the won or lost count, credits, fame, item
// currency and items, promotions, then the closing sequence or the reward dialog. Figures for the
// dialog are kept in locals because the state they come from is reset before it is shown.
Platform::Routine KX_GameController::CoroutineEndGame(bool isVictory) {
    Platform::Ref<KX_Mission> mission = _currentMission;
    if (!mission) co_return;
    _endingMission = mission;
    const KX_CampaignModel* campaign = KX_GameData::CurrentCampaign();
    const bool isRaid = campaign && campaign->IsRaid;
    // Taken before the outcome event, so the time spent waiting for that event is not included.
    if (isRaid && KX_GameData::RaidData()) KX_GameData::RaidData()->EndRaidTimeStamp(static_cast<int>(Platform::Time::TimeSinceStart()));

    co_await mission->CoroutineProcessEvent(isVictory ? KX_Globals::EVENT_SCENARIO_END_VICTORY : KX_Globals::EVENT_SCENARIO_END_FAILURE);
    // The scene may have been left during the wait. The reference then reads empty and no reward
    // is paid.
    if (!mission) co_return;

    KX_GameSerializer* game = KX_GameData::Game();
    SerializedGame* record = game ? game->SerializedGame.get() : nullptr;
    // Counted ahead of the branch below, so a mission that blocks its rewards still enters the
    // campaign's tally.
    if (record && record->CampaignData) (isVictory ? record->CampaignData->MissionWon : record->CampaignData->MissionLost) += 1;

    KX_MissionModel* model = mission->Model;
    // Such a mission skips credits, fame, items, promotions and the dialog and goes straight to
    // the world map. Raids ignore the flag and are always settled in full.
    if (!isRaid && model && model->BlockEndMissionRewards) {
        ResetGameState();
        KX_LevelLoader::GameToWorldmap(model, isVictory);
        CleanUpAllies();
        co_return;
    }

    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    const int playerCount = KX_GameData::PlayerCount();
    const int parFame = model ? model->ParFame : 0;
    // What the reward dialog reports, read before the payments.
    const int creditsBefore = globals ? globals->PartyGold() : 0;
    // Credits collected during the mission are paid on defeat too; only the per-hero bonus needs a
    // victory. With 100 in hand, 20 collected and 50 per hero for three heroes, a win leaves 100 +
    // 20 + 150 = 270 and a loss 120.
    const int credReward = mission->CurrentRewardCredits;
    const int credBonus = isVictory && model ? model->CreditsAwardedPerHeroOnVictory * playerCount : 0;
    if (globals) globals->SetPartyGold(creditsBefore + credReward + credBonus);

    const int fameBefore = globals ? globals->Fame() : 0;
    const int fameRound = isVictory && globals ? RoundBonus(parFame, model ? model->ParRound : 0, globals->Round()) : 0;
    const int fameSurvival = isVictory ? SurvivalBonus(parFame, playerCount, NormalHeroes(playerCount)) : 0;
    if (globals) globals->SetFame(fameBefore + fameRound + fameSurvival);

    // Sent once credits and fame are updated, but before item currency and reward items are.
    if (isRaid && KX_GameData::RaidData()) KX_GameData::RaidData()->SendData(isVictory);

    std::vector<KX_InventoryItemModel*> awardedItems;
    if (globals) {
        // Paid on victory and defeat alike. The gain is added first, so the items below are
        // generated from the new balance and each one's cost is then taken off. A balance of 120
        // plus 300 is 420, and items costing 200 and 150 leave 70 for a later mission.
        globals->SetItemCurrencyBalance(globals->ItemCurrencyBalance() + ItemCurrencyGain(parFame, globals->MissionFame(), playerCount));
        if (std::optional<KX_GameData::ItemList> awarded = KX_GameData::GenerateItemsToAward(globals->ItemCurrencyBalance())) {
            KX_GameData::ItemList* groupItems = KX_GameData::GroupItems();
            for (KX_InventoryItemModel* item : *awarded) {
                if (!item) continue;
                globals->SetItemCurrencyBalance(globals->ItemCurrencyBalance() - item->CostFame);
                if (groupItems) groupItems->push_back(item);
                awardedItems.push_back(item);
            }
        }
    }

    // Has to come before CleanUpAllies, which empties the mission's list read here and drops
    // limited allies whose last use an extension could still renew.
    const std::vector<KX_AllyModel*> promotedAllies = PromoteAllies();

    // Everything paid above stands, but a finale goes to the closing sequence without showing the
    // reward dialog.
    if (model && model->IsFinale) {
        EndCampaign(isVictory);
        co_return;
    }

    ResetGameState();
    Platform::Runtime* runtime = Platform::Runtime::Current();
    // Credits and fame are passed as the change since the mission's start, apart from the rewards:
    // starting with 100 and holding 130 before payment reports 30. If no dialog is found, the
    // payments still hold and the clean-up goes on.
    if (KX_RewardDialog* dialog = runtime ? runtime->FindObjectOfType<KX_RewardDialog>(true) : nullptr)
        dialog->Show(isVictory, model ? model->NameKey : std::string(), creditsBefore - mission->CreditsAtStart, credReward, credBonus,
                     fameBefore - mission->FameAtStart, fameRound, fameSurvival, model ? model->XPValueAwardedOnFinish : 0, awardedItems,
                     promotedAllies);
    // Started as a separate routine, so the clean-up below does not wait for the tutorial's event.
    if (globals && globals->IsTutorial() && Common::QRNFsmExtensions::UsesEvent(mission->FSMQuest.Get(), KX_Globals::EVENT_MISSION_ON_REWARD_DIALOG))
        StartCoroutine(ProcessQuestEvent(KX_Globals::EVENT_MISSION_ON_REWARD_DIALOG));
    CleanUpAllies();
}

void KX_GameController::EndCampaign(bool victory) {
    ResetGameState();
    KX_Mission* mission = CurrentMission();
    // The cutscene argument is -1 when there is no current mission to override it.
    KX_LevelLoader::GameToTitlescreenGameOver(KX_GameData::CurrentCampaign(), victory, mission ? mission->OverridingCutsceneId : -1);
}

// Shared by the blocked, finale and normal endings. Each panel is tested on its own, so a missing
// hub or menu does not keep the heroes and the scene variables from being reset.
void KX_GameController::ResetGameState() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub) {
        hub->SetIsLocked(false);
        if (hub->MessageDialog) hub->MessageDialog->Hide();
        if (hub->MessageDialogTutorial) hub->MessageDialogTutorial->Hide();
        if (hub->HeroMenu) hub->HeroMenu->SetDrawersVisibility(false, true);
        if (hub->AllyMenu) hub->AllyMenu->SetDrawersVisibility(false, true);
        if (hub->EnemyMenu) hub->EnemyMenu->SetDrawersVisibility(false, true);
        hub->SetTurnBanner(false, false);
        if (hub->EnemyMenu) hub->EnemyMenu->Clear();
        KX_EnemyActivationController::CloseInfoDialogs(nullptr, true);
        if (hub->LogPage) hub->LogPage->UpdateObjectiveText(Platform::Localization::Get("UI_DEFAULT_OBJECTIVE"));
    }
    // Needs the mission's allies still listed, so callers run CleanUpAllies only after this
    // method.
    if (KX_GameData::AllyList* inMission = KX_GameData::AlliesInMission(); inMission && hub && hub->AllyMenu)
        for (const auto& ally : *inMission)
            if (ally) hub->AllyMenu->SetAllyViewActivationStatus(ally.get(), false);
    KX_GameData::PlayerList* players = KX_GameData::Players();
    if (players)
        for (const auto& player : *players)
            if (player && player->Hero) player->Hero->Reset();
    // Without a player list the variables are still reset, for a party size of 0.
    if (GameFsmVariables* globals = KX_GameData::GlobalVariables())
        globals->ResetGameSceneVariables(players ? static_cast<int>(players->size()) : 0);
}

} // namespace QRN::KX
