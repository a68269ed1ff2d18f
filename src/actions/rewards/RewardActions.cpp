/*
 * Applies the reward and danger actions to the party's global variables, the current mission, the
 * players and the shared items. Credits and fame change the globals at once and then refresh the
 * interface, while the pooled kinds go to the current mission. Missing globals, mission or
 * interface make the affected step drop out, and the action still finishes. Credits and pooled
 * gold share PlayerCountFactor, so both scale with the party in the same way.
 */
#include "actions/rewards/RewardActions.h"

#include <algorithm>

#include "content/KX_GameData.h"
#include "engine/KX_GameController.h"
#include "engine/KX_LevelLoader.h"
#include "engine/KX_Mission.h"
#include "engine/KX_Player.h"
#include "ingame/KX_UI_Game.h"

namespace QRN::KX::Actions {

namespace {

KX_Mission* CurrentMission() {
    KX_GameController* controller = KX_GameController::Existing();
    return controller ? controller->CurrentMission() : nullptr;
}

// Falls back to 1 when the flag is unset or false or the globals are missing, so the quantity then
// stays as written.
int PlayerCountFactor(const Platform::FsmBool& multiply) {
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    return !multiply.IsNone() && multiply.Value() && globals ? globals->PlayerCount() : 1;
}

// Wraps like the scripts' integers.
int WrappingProduct(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b)); }
// Adding as unsigned avoids signed overflow, which C++ leaves undefined: 2147483647 plus 1 becomes
// -2147483648.
int WrappingSum(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }

} // namespace

// The shown gain is the multiplied one: a quantity of 50 with three players adds and animates 150.
// The mission selector is refreshed after the gold is written, and regardless of DisplayGain.
void AwardCredits::OnEnter() {
    const int gain = WrappingProduct(quantity.Value(), PlayerCountFactor(MultiplyByPlayerCount));
    if (GameFsmVariables* globals = KX_GameData::GlobalVariables()) globals->SetPartyGold(WrappingSum(globals->PartyGold(), gain));
    KX_UI_Game* ui = KX_UI_Game::Existing();
    if (ui && DisplayGain) ui->AnimateCreditsGained(gain);
    if (ui && ui->MissionSelector) ui->MissionSelector->UpdateCredits();
    Finish();
}

void AwardFame::OnEnter() {
    const int gain = Quantity.Value();
    if (GameFsmVariables* globals = KX_GameData::GlobalVariables()) {
        globals->SetFame(WrappingSum(globals->Fame(), gain));
        // Fame gained outside a mission raises only the overall total; inside one it also counts
        // towards the mission's own.
        if (KX_LevelLoader::CurrentScene() == Scene::Game) globals->SetMissionFame(WrappingSum(globals->MissionFame(), gain));
    }
    if (KX_UI_Game* ui = KX_UI_Game::Existing(); ui && DisplayGain) ui->AnimateFameGained(gain);
    Finish();
}

void AwardClassSkill::OnEnter() {
    // Validation is repeated on entering, so a value outside the range leaves the page closed
    // while the script goes on.
    if (Validate().empty()) {
        if (KX_UI_Game* ui = KX_UI_Game::Existing(); ui && ui->SkillsPage) ui->SkillsPage->Open();
    }
    Finish();
}

std::string AwardClassSkill::Validate() {
    if (XpAwarded.IsNone() || XpAwarded.Value() < 1 || XpAwarded.Value() > 4) return kValueRequired;
    return {};
}

void AwardRewardSkill::OnReset() {
    RewardSkill = nullptr;
    SingleHero.SetConstant(false);
    HeroIndex.SetConstant(0);
}

// The null test must come first, since the next one calls into the skill. The hero index is
// checked even for an award to the whole party, so an unset or out-of-range index blocks that
// award as well.
std::string AwardRewardSkill::Validate() {
    if (!RewardSkill) return kNoSkill;
    if (!RewardSkill->IsRewardSkill()) return kNotRewardSkill;
    if (HeroIndex.IsNone() || HeroIndex.Value() < 0 || HeroIndex.Value() > 3) return kInvalidHeroIndex;
    return {};
}

void AwardRewardSkill::OnEnter() {
    if (Validate().empty()) {
        if (!SingleHero.IsNone() && SingleHero.Value()) {
            KX_GameData::PlayerList* players = KX_GameData::Players();
            const size_t seat = static_cast<size_t>(HeroIndex.Value());
            // Validation allows seats 0 to 3, but the party may be smaller: seat 3 in a party of
            // two awards nothing, and the skill does not go to the group instead.
            if (players && seat < players->size() && (*players)[seat]) {
                auto& skills = (*players)[seat]->RewardSkills;
                // The hero's skill list may not exist yet and is created on the first award. It
                // stores the skill's id, whereas the group list stores the model pointer.
                if (!skills) skills.emplace();
                skills->push_back(RewardSkill->Id());
            }
        } else if (KX_GameData::ItemList* items = KX_GameData::GroupItems()) {
            items->push_back(RewardSkill);
        }
    }
    Finish();
}

void PoolXP::OnEnter() {
    if (KX_Mission* mission = CurrentMission(); mission && Quantity.Value() > 0) mission->ChangeRewardXP(Quantity.Value());
    Finish();
}

void QuestGoldPool::OnEnter() {
    // The sign is tested on the quantity before multiplying; 100 with four players then adds 400.
    if (KX_Mission* mission = CurrentMission(); mission && quantity.Value() > 0)
        mission->ChangeRewardCredits(WrappingProduct(quantity.Value(), PlayerCountFactor(MultiplyByPlayerCount)));
    Finish();
}

void AddQuestReward::OnReset() { Rewards.clear(); }

void AddQuestReward::OnEnter() {
    if (KX_Mission* mission = CurrentMission())
        for (KX_InventoryItemModel* reward : Rewards)
            if (reward) mission->AddReward(reward);
    Finish();
}

// A list holding only null entries fails like an empty one, because OnEnter skips nulls.
std::string AddQuestReward::Validate() {
    return std::any_of(Rewards.begin(), Rewards.end(), [](const KX_InventoryItemModel* r) { return r != nullptr; }) ? std::string()
                                                                                                               : kRewardRequired;
}

void MedPackModify::OnEnter() {
    if (!quantity.IsNone()) {
        GameFsmVariables* globals = KX_GameData::GlobalVariables();
        // Without globals the count is taken as 0, so a negative change is refused. With 2
        // medpacks, -2 is allowed and leaves 0, while -3 would give -1 and ends the action here.
        const int count = globals ? globals->MedpackCount() : 0;
        // Widened, so a huge change cannot wrap past the test.
        if (static_cast<long long>(count) + quantity.Value() < 0) return Finish();
        KX_GameData::ChangeMedPackCount(quantity.Value());
    }
    if (KX_UI_Game* ui = KX_UI_Game::Existing(); ui && DisplayGain) ui->AnimateMedpackGained(quantity.Value());
    Finish();
}

// Only a literal 0 is rejected; a quantity bound to a variable passes even if that variable holds
// 0 at the moment.
std::string MedPackModify::Validate() {
    if (quantity.IsNone() || (!quantity.UsesVariable() && quantity.Value() == 0)) return kZeroQuantity;
    return {};
}

void MedPackRemoveAll::OnEnter() {
    // Passes the negated count, so 5 medpacks become a change of -5. Negating as unsigned avoids
    // overflow at the smallest int.
    if (GameFsmVariables* globals = KX_GameData::GlobalVariables()) KX_GameData::ChangeMedPackCount(static_cast<int>(0u - static_cast<unsigned>(globals->MedpackCount())));
    Finish();
}

void PerilActionBase::OnEnter() {
    // The quantity must be positive before the sign is applied: PerilDecrement with 2 sends -2,
    // and with -2 it sends nothing.
    if (quantity.Value() > 0) KX_GameController::ChangePeril(Sign() * quantity.Value());
    Finish();
}

} // namespace QRN::KX::Actions
