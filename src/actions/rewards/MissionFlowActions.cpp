/*
 * Lets scripts steer the mission and the saved game through the controller, the campaign, the
 * current mission, the game record and the raid record. Most actions look up their target, skip
 * the work when it is absent and finish at once. SaveGame differs in that its OnEnter is the gate
 * in NonStartStateFsmStateAction, which decides whether PerformAction runs. DifficultySwitch
 * leaves its state by sending an event and finishes only as a last resort. SaveGame and
 * ChangeCampaignModel share SaveMidGame, where a failed write is logged and the script carries on.
 */
#include "actions/rewards/MissionFlowActions.h"

#include "content/KX_GameData.h"
#include "content/KX_RaidData.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_GameController.h"
#include "engine/KX_LevelLoader.h"
#include "engine/KX_Mission.h"
#include "framework/PersistentSceneObject.h"
#include "framework/QRNDebug.h"
#include "platform/fsm/Fsm.h"

namespace QRN::KX::Actions {

namespace {

// Null when there is no game or it holds no record; the serializer keeps ownership.
SerializedGame* GameRecord() {
    KX_GameSerializer* game = KX_GameData::Game();
    return game ? game->SerializedGame.get() : nullptr;
}

// The save both actions make: mid-game, no backup, on disk unless this is a debug game.
void SaveMidGame(const Platform::FsmStateAction& action) {
    if (!KX_GameData::Save(!Common::PersistentSceneObject::IsDebugGame(), false, true))
        Common::QRNDebug::LogError("The script's save was not written", action.MachinePtr());
}

// Collects the shared variables behind one kind of field. Fields without one are skipped, and the
// raid is not called with an empty list.
template <class F>
void AddVariables(const std::vector<F>& fields, KX_RaidData& raid) {
    std::vector<std::shared_ptr<Platform::FsmVariable>> variables;
    for (const F& field : fields)
        if (field.SharedVariable()) variables.push_back(field.SharedVariable());
    if (!variables.empty()) raid.AddData(variables);
}

} // namespace

// Gives all six flags a definite false, since OnEnter refuses to end the round while even one is
// unset.
void EndRound::OnReset() {
    for (Platform::FsmBool* skip : {&SkipRoundCounterIncrement, &SkipNewRoundAnimation, &SkipRunningTimers, &SkipStoryEvents,
                                    &SkipPerilIncrease, &SkipPerilEvents})
        skip->SetConstant(false);
}

void EndRound::OnEnter() {
    const bool allSet = !SkipRoundCounterIncrement.IsNone() && !SkipNewRoundAnimation.IsNone() && !SkipRunningTimers.IsNone() &&
                        !SkipStoryEvents.IsNone() && !SkipPerilIncrease.IsNone() && !SkipPerilEvents.IsNone();
    if (KX_GameController* controller = KX_GameController::Existing(); controller && allSet)
        controller->EndRound(SkipRoundCounterIncrement.Value(), SkipNewRoundAnimation.Value(), SkipRunningTimers.Value(),
                             SkipStoryEvents.Value(), SkipPerilIncrease.Value(), SkipPerilEvents.Value());
    Finish();
}

void EndGame::OnReset() { Success.SetConstant(true); }

void EndGame::OnEnter() {
    if (KX_GameController* controller = KX_GameController::Existing()) controller->EndGame(Success.Value());
    Finish();
}

// The start-state test applies only in the world-map and mission scenes; in other scenes the
// action performs even from the start state.
void NonStartStateFsmStateAction::OnEnter() {
    const Scene scene = KX_LevelLoader::CurrentScene();
    // A restored machine starts in the state it was saved in: the work was done before the save.
    if ((scene == Scene::WorldMap || scene == Scene::Game) && Machine().StartState() == State().Name()) return Finish();
    // Nothing finishes the action after this call, so an implementation of PerformAction must call
    // Finish itself, as SaveGame does.
    PerformAction();
}

// Other actions on the same state would not share this class's start-state gate and could run
// again after a restore, hence the demand to be alone.
std::string NonStartStateFsmStateAction::Validate() {
    if (State().ActionCount() > 1) return kOnlyAction;
    const auto& transitions = State().Transitions();
    if (transitions.size() != 1 || transitions.front().EventName() != Platform::FsmEvent::kFinished) return kSingleFinished;
    return {};
}

void SaveGame::PerformAction() {
    SaveMidGame(*this);
    Finish();
}

// Changes the live campaign and the game record before saving, so the save already holds the new
// model. Without a model nothing is changed or saved; without a live campaign the record is still
// updated and saved.
void ChangeCampaignModel::OnEnter() {
    if (NewCampaignModel) {
        if (KX_Campaign::IsInitialized()) {
            KX_Campaign* campaign = KX_Campaign::Instance();
            campaign->Model = NewCampaignModel;
            if (!ResetWinLossCount.IsNone() && ResetWinLossCount.Value()) {
                campaign->MissionWon = 0;
                campaign->MissionLost = 0;
            }
        }
        if (SerializedGame* record = GameRecord()) {
            record->CampaignId = NewCampaignModel->Id();
            record->Campaign = NewCampaignModel;
        }
        SaveMidGame(*this);
    }
    Finish();
}

void SetDifficulty::OnEnter() {
    KX_Campaign::SetCurrentQuestDifficulty(Difficulty);
    Finish();
}

// A missing record counts as not hard and selects Normal. In a Hard campaign whose Hard event is
// null, the first test fails, the error is logged and Normal is sent instead.
void DifficultySwitch::OnEnter() {
    const SerializedGame* record = GameRecord();
    const bool hard = record && record->CampaignDifficulty == static_cast<int>(CampaignDifficulty::Hard);
    if (Platform::FsmEvent* chosen = hard ? Hard : Normal) return SendEvent(chosen);
    if (Normal) {
        Common::QRNDebug::LogError(kUnknownDifficulty, MachinePtr());
        return SendEvent(Normal);
    }
    Common::QRNDebug::LogError(kNoEvent, MachinePtr());
    Finish();
}

void SetCutscene::OnEnter() {
    KX_GameController* controller = KX_GameController::Existing();
    // With no cutscene chosen, -1 replaces whatever override the mission held.
    if (KX_Mission* mission = controller ? controller->CurrentMission() : nullptr) mission->OverridingCutsceneId = Cutscene ? Cutscene->Id() : -1;
    Finish();
}

void GetRaidData::OnEnter() {
    if (std::shared_ptr<KX_RaidData> raid = KX_GameData::RaidData()) {
        AddVariables(BooleanStats, *raid);
        AddVariables(IntStats, *raid);
        AddVariables(FloatStats, *raid);
        AddVariables(StringStats, *raid);
    }
    Finish();
}

} // namespace QRN::KX::Actions
