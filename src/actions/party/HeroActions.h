#pragma once
// The heroes of the party as scripts read and change them: defeat, heal and extra activations for
// one seat or all, the round's reset, whether a hero or skill is in play and a hero's status, a
// seat drawn at random (among all or those meeting a trait filter) and the one hero who may take
// an automatic extra activation. A seat is an entry of the party's player list.

#include <string>

#include "content/ContentCodecs.h"
#include "content/KX_HeroFilter.h"
#include "content/KX_HeroModel.h"
#include "content/KX_SkillModel.h"
#include "platform/fsm/FsmStateAction.h"

namespace QRN::KX {
class KX_Player;
}

namespace QRN::KX::Actions {

// Acts on every occupied seat (AllHeroes) or on the seat HeroIndex names, then finishes. A seat
// outside the party acts on nobody.
class PerformOnPlayerBase : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.PerformOnPlayerBase")
public:
    Platform::FsmBool AllHeroes;
    Platform::FsmInt HeroIndex;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("AllHeroes", &PerformOnPlayerBase::AllHeroes), Field("HeroIndex", &PerformOnPlayerBase::HeroIndex));
    }

protected:
    virtual void PerformAction(KX_Player& player) = 0;
};

// Normal becomes Wounded; Wounded becomes Incapacitated or Withdrawn as the mission decides.
class DefeatHero : public PerformOnPlayerBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.DefeatHero")
protected:
    void PerformAction(KX_Player& player) override;
};

// One step back towards Normal.
class HealHero : public PerformOnPlayerBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.HealHero")
protected:
    void PerformAction(KX_Player& player) override;
};

// More activations this round; the hero tracker shows the hero as ready again.
class GiveExtraActivation : public PerformOnPlayerBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.GiveExtraActivation")
public:
    static constexpr const char* kNegativeCount = "Extra activations count cannot be negative.";
    Platform::FsmInt ExtraActivationsCount = 1;

    void OnReset() override;
    std::string Validate() override;

    static auto Fields() {
        using Platform::Field;
        return std::tuple_cat(PerformOnPlayerBase::Fields(), std::make_tuple(Field("ExtraActivationsCount", &GiveExtraActivation::ExtraActivationsCount)));
    }

protected:
    void PerformAction(KX_Player& player) override;
};

// A new round for the heroes' portraits, the allies' or both.
class ResetHeroes : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.ResetHeroes")
public:
    Platform::FsmBool ResetHeroPortraits;
    Platform::FsmBool ResetAllyPortraits;

    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("ResetHeroPortraits", &ResetHeroes::ResetHeroPortraits),
                               Field("ResetAllyPortraits", &ResetHeroes::ResetAllyPortraits));
    }
};

// The seat of the first hero of the model, and an event for in play or not; it leaves its state
// only by that event.
class CheckHero : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.CheckHero")
public:
    KX_HeroModel* hero = nullptr;
    Platform::FsmInt ResultIndex = -1;
    Platform::FsmEvent* HeroInPlayEvent = nullptr;
    Platform::FsmEvent* HeroNotInPlayEvent = nullptr;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("hero", &CheckHero::hero), Field("ResultIndex", &CheckHero::ResultIndex),
                               Field("HeroInPlayEvent", &CheckHero::HeroInPlayEvent), Field("HeroNotInPlayEvent", &CheckHero::HeroNotInPlayEvent));
    }
};

// 0 Normal, 1 Wounded, 2 Incapacitated or Withdrawn; unchanged for a hero not in the party.
class CheckHeroStatus : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.CheckHeroStatus")
public:
    KX_HeroModel* hero = nullptr;
    Platform::FsmInt ResultStatus = -1;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("hero", &CheckHeroStatus::hero), Field("ResultStatus", &CheckHeroStatus::ResultStatus));
    }
};

// Whether some seat has the skill equipped; it leaves its state only by the event.
class CheckSkill : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.CheckSkill")
public:
    KX_SkillModel* SkillModel = nullptr;
    Platform::FsmEvent* SkillIsLearnedEvent = nullptr;
    Platform::FsmEvent* SkillIsNotLearnedEvent = nullptr;

    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("SkillModel", &CheckSkill::SkillModel), Field("SkillIsLearnedEvent", &CheckSkill::SkillIsLearnedEvent),
                               Field("SkillIsNotLearnedEvent", &CheckSkill::SkillIsNotLearnedEvent));
    }
};

// A seat drawn uniformly below "PlayerCount", occupied or not.
class StoreRandomHero : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.StoreRandomHero")
public:
    Platform::FsmInt PlayerIndexVariable;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() { return std::make_tuple(Platform::Field("PlayerIndexVariable", &StoreRandomHero::PlayerIndexVariable)); }
};

// From a drawn seat on, round the table, the first hero meeting the filter: its seat and HeroFound,
// else NoHeroFound (also without a party); the event comes before the finish.
class StoreFilteredHero : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.StoreFilteredHero")
public:
    Platform::FsmInt PlayerIndexVariable;
    KX_HeroFilter Filter;
    Platform::FsmEvent* HeroFound = nullptr;
    Platform::FsmEvent* NoHeroFound = nullptr;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("PlayerIndexVariable", &StoreFilteredHero::PlayerIndexVariable), Field("Filter", &StoreFilteredHero::Filter),
                               Field("HeroFound", &StoreFilteredHero::HeroFound), Field("NoHeroFound", &StoreFilteredHero::NoHeroFound));
    }

private:
    // The seat found, or -1.
    int FindSeat() const;
};

// The seat of the only hero still Normal or Wounded; -1 for none or several.
class GetAutomaticExtraActivationIndex : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.GetAutomaticExtraActivationIndex")
public:
    Platform::FsmInt ResultIndex;

    void OnEnter() override;

    static auto Fields() { return std::make_tuple(Platform::Field("ResultIndex", &GetAutomaticExtraActivationIndex::ResultIndex)); }
};

} // namespace QRN::KX::Actions
