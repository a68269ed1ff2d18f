/*
 * Registers the reward actions together with the mission-flow actions in one call. PerilActionBase
 * and NonStartStateFsmStateAction are absent from the list because they are abstract and serve
 * only as bases.
 */
#include "actions/ScriptActions.h"
#include "actions/rewards/MissionFlowActions.h"
#include "actions/rewards/RewardActions.h"

namespace QRN::KX::Actions {

void RegisterRewardActions() {
    RegisterActions<AwardCredits, AwardFame, AwardClassSkill, AwardRewardSkill, PoolXP, QuestGoldPool, AddQuestReward, MedPackModify,
                    MedPackRemoveAll, PerilIncrement, PerilDecrement, PerilChangeValue, EndRound, EndGame, SaveGame, ChangeCampaignModel,
                    SetDifficulty, DifficultySwitch, SetCutscene, GetRaidData>();
}

} // namespace QRN::KX::Actions
