#pragma once
// The mission-flow and game-state actions: end the round or the mission, save at a point of the
// script, switch the campaign model, set or test the difficulty, choose the cutscene after the
// mission and hand statistics to the raid record.

#include <string>
#include <vector>

#include "content/ContentCodecs.h"
#include "content/KX_CampaignModel.h"
#include "content/SerializedCampaign.h"
#include "framework/CutsceneModel.h"
#include "platform/fsm/FsmStateAction.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX::Actions {

class EndRound : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EndRound")
public:
    Platform::FsmBool SkipRoundCounterIncrement;
    Platform::FsmBool SkipNewRoundAnimation;
    Platform::FsmBool SkipRunningTimers;
    Platform::FsmBool SkipStoryEvents;
    Platform::FsmBool SkipPerilIncrease;
    Platform::FsmBool SkipPerilEvents;
    void OnReset() override;
    // Ends the round only when all six are set; finishes at once either way.
    void OnEnter() override;
    static auto Fields() {
        using Platform::Field;
        using A = EndRound;
        return std::make_tuple(Field("SkipRoundCounterIncrement", &A::SkipRoundCounterIncrement),
                               Field("SkipNewRoundAnimation", &A::SkipNewRoundAnimation), Field("SkipRunningTimers", &A::SkipRunningTimers),
                               Field("SkipStoryEvents", &A::SkipStoryEvents), Field("SkipPerilIncrease", &A::SkipPerilIncrease),
                               Field("SkipPerilEvents", &A::SkipPerilEvents));
    }
};

class EndGame : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EndGame")
public:
    Platform::FsmBool Success;
    void OnReset() override;
    void OnEnter() override;
    static auto Fields() { return std::make_tuple(Platform::Field("Success", &EndGame::Success)); }
};

// An action that must not act again when its machine is restored into its state: in a world-map
// or mission scene, entering the machine's start state finishes without acting.
class NonStartStateFsmStateAction : public Platform::FsmStateAction {
public:
    static constexpr const char* kOnlyAction = "This must be the only action on a state";
    static constexpr const char* kSingleFinished = "This action requires a single Finished transition";
    void OnEnter() override;
    std::string Validate() override;
    virtual void PerformAction() = 0;
};

// A mid-game save without backup; a game loaded from it re-enters this state and moves on.
class SaveGame : public NonStartStateFsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SaveGame")
public:
    void PerformAction() override;
};

class ChangeCampaignModel : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.ChangeCampaignModel")
public:
    KX_CampaignModel* NewCampaignModel = nullptr;
    Platform::FsmBool ResetWinLossCount;
    void OnEnter() override;
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("NewCampaignModel", &ChangeCampaignModel::NewCampaignModel),
                               Field("ResetWinLossCount", &ChangeCampaignModel::ResetWinLossCount));
    }
};

class SetDifficulty : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetDifficulty")
public:
    using QuestDifficulty = SerializedCampaign::QuestDifficulty;
    QuestDifficulty Difficulty = QuestDifficulty::Basic;
    void OnReset() override { Difficulty = QuestDifficulty::Basic; }
    void OnEnter() override;
    static auto Fields() { return std::make_tuple(Platform::Field("Difficulty", &SetDifficulty::Difficulty)); }
};

// Sends Hard in a Hard campaign, Normal for every other difficulty (Heroic and Legendary too);
// finishes only when it can send neither.
class DifficultySwitch : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.DifficultySwitch")
public:
    static constexpr const char* kUnknownDifficulty = "Unknown difficulty detected, raising Normal difficulty";
    static constexpr const char* kNoEvent = "Unable to raise event based on difficulty";
    Platform::FsmEvent* Normal = nullptr;
    Platform::FsmEvent* Hard = nullptr;
    void OnEnter() override;
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Normal", &DifficultySwitch::Normal), Field("Hard", &DifficultySwitch::Hard));
    }
};

class SetCutscene : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetCutscene")
public:
    Common::CutsceneModel* Cutscene = nullptr;
    void OnEnter() override;
    static auto Fields() { return std::make_tuple(Platform::Field("Cutscene", &SetCutscene::Cutscene)); }
};

// Hands the listed variables to the raid record, which sends them when the raid ends.
class GetRaidData : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.GetRaidData")
public:
    std::vector<Platform::FsmBool> BooleanStats;
    std::vector<Platform::FsmInt> IntStats;
    std::vector<Platform::FsmFloat> FloatStats;
    std::vector<Platform::FsmString> StringStats;
    void OnEnter() override;
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("BooleanStats", &GetRaidData::BooleanStats), Field("IntStats", &GetRaidData::IntStats),
                               Field("FloatStats", &GetRaidData::FloatStats), Field("StringStats", &GetRaidData::StringStats));
    }
};

} // namespace QRN::KX::Actions

