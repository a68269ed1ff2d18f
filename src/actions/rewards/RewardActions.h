/*
 * Declares each action as a set of script-set fields, a Fields list that pairs every field with
 * its name, and the hooks OnReset, OnEnter and Validate where they are needed. A new field has to
 * be added to Fields as well as to the class. AwardClassSkill and AwardRewardSkill also consult
 * Validate when entered, while AddQuestReward and MedPackModify do not and rely on checks in
 * OnEnter. The peril actions share one implementation and differ only in the sign they supply.
 */
#pragma once
// The party's resources and the mission's danger: credits and fame at once, the mission's pooled
// rewards, class and reward skills, the shared medpacks and the peril level. Each acts once on
// entering and finishes.

#include <string>
#include <vector>

#include "content/ContentCodecs.h"
#include "content/KX_InventoryItemModel.h"
#include "platform/fsm/FsmStateAction.h"

namespace QRN::KX::Actions {

// Changes the party's gold immediately, unlike QuestGoldPool, which adds to the current mission's
// reward. The quantity's sign is not tested, so a negative one takes gold away.
class AwardCredits : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.AwardCredits")
public:
    Platform::FsmInt quantity;
    // Unset counts as false, which leaves the quantity unmultiplied.
    Platform::FsmBool MultiplyByPlayerCount;
    // A plain bool, not a script variable. It governs the animation only; the gold changes either
    // way.
    bool DisplayGain = true;
    void OnEnter() override;
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("quantity", &AwardCredits::quantity), Field("MultiplyByPlayerCount", &AwardCredits::MultiplyByPlayerCount),
                               Field("DisplayGain", &AwardCredits::DisplayGain));
    }
};

// Adds to the overall fame and, in a mission scene, to the mission's fame too. As with credits, a
// negative quantity lowers the totals.
class AwardFame : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.AwardFame")
public:
    Platform::FsmInt Quantity;
    bool DisplayGain = true;
    void OnEnter() override;
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Quantity", &AwardFame::Quantity), Field("DisplayGain", &AwardFame::DisplayGain));
    }
};

// Opens the training page when XpAwarded lies in 1..4; nothing else changes.
class AwardClassSkill : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.AwardClassSkill")
public:
    static constexpr const char* kValueRequired = "A value between 1 and 4 is required.";
    // Acts purely as a gate: the page opens in the same way for 1 as for 4, and the value is not
    // passed on.
    Platform::FsmInt XpAwarded;
    void OnEnter() override;
    std::string Validate() override;
    static auto Fields() { return std::make_tuple(Platform::Field("XpAwarded", &AwardClassSkill::XpAwarded)); }
};

// To one seat's reward skills, or to the party's items; nothing when its own validation fails.
class AwardRewardSkill : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.AwardRewardSkill")
public:
    static constexpr const char* kNoSkill = "RewardSkill is null";
    static constexpr const char* kNotRewardSkill = "Item must be type RewardSkill";
    static constexpr const char* kInvalidHeroIndex = "Invalid Hero Index";
    // A raw pointer that this class does not delete. It stays null until a script sets it, and
    // null fails validation.
    KX_InventoryItemModel* RewardSkill = nullptr;
    // Chooses the target: true gives the skill to the hero at HeroIndex, while false or unset puts
    // it among the party's items.
    Platform::FsmBool SingleHero;
    // A seat from 0 to 3. It needs a valid value even when SingleHero is false, because Validate
    // tests it in both cases.
    Platform::FsmInt HeroIndex;
    void OnReset() override;
    void OnEnter() override;
    std::string Validate() override;
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("RewardSkill", &AwardRewardSkill::RewardSkill), Field("SingleHero", &AwardRewardSkill::SingleHero),
                               Field("HeroIndex", &AwardRewardSkill::HeroIndex));
    }
};

// Adds to the experience reward of the current mission. A quantity of 0 or less, or no current
// mission, changes nothing, so the pool cannot be reduced this way.
class PoolXP : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.PoolXP")
public:
    Platform::FsmInt Quantity;
    void OnEnter() override;
    static auto Fields() { return std::make_tuple(Platform::Field("Quantity", &PoolXP::Quantity)); }
};

// Follows the rule of PoolXP for the mission's credits: only a positive quantity counts, here
// optionally multiplied by the number of players.
class QuestGoldPool : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.QuestGoldPool")
public:
    Platform::FsmInt quantity;
    Platform::FsmBool MultiplyByPlayerCount;
    void OnEnter() override;
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("quantity", &QuestGoldPool::quantity), Field("MultiplyByPlayerCount", &QuestGoldPool::MultiplyByPlayerCount));
    }
};

class AddQuestReward : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.AddQuestReward")
public:
    static constexpr const char* kRewardRequired = "1 or more rewards are required.";
    // Null entries may stand among the others and are skipped; the same model listed twice is
    // added twice.
    std::vector<KX_InventoryItemModel*> Rewards;
    void OnReset() override;
    void OnEnter() override;
    std::string Validate() override;
    static auto Fields() { return std::make_tuple(Platform::Field("Rewards", &AddQuestReward::Rewards)); }
};

// A change that would take the count below 0 changes and shows nothing.
class MedPackModify : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.MedPackModify")
public:
    static constexpr const char* kZeroQuantity = "Quantity cannot be 0";
    // Positive values add medpacks and negative ones remove them.
    Platform::FsmInt quantity;
    bool DisplayGain = true;
    void OnEnter() override;
    std::string Validate() override;
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("quantity", &MedPackModify::quantity), Field("DisplayGain", &MedPackModify::DisplayGain));
    }
};

// Takes no parameters, since the amount is read from the current count on entering.
class MedPackRemoveAll : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.MedPackRemoveAll")
public:
    void OnEnter() override;
};

// The peril actions change "Peril" only for a quantity above 0.
class PerilActionBase : public Platform::FsmStateAction {
public:
    Platform::FsmInt quantity;
    void OnEnter() override;
    // Inherited by the derived peril actions, so they all expose the same single field without
    // declaring it again.
    static auto Fields() { return std::make_tuple(Platform::Field("quantity", &PerilActionBase::quantity)); }

protected:
    // The factor applied to the quantity after it has passed the test for being above 0.
    // Implementations return 1 or -1, so the amount itself comes from the script.
    virtual int Sign() const = 0;
};

class PerilIncrement : public PerilActionBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.PerilIncrement")
protected:
    int Sign() const override { return 1; }
};

class PerilDecrement : public PerilActionBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.PerilDecrement")
protected:
    int Sign() const override { return -1; }
};

// The same as PerilIncrement: a zero or negative quantity changes nothing.
class PerilChangeValue : public PerilActionBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.PerilChangeValue")
protected:
    int Sign() const override { return 1; }
};

} // namespace QRN::KX::Actions
