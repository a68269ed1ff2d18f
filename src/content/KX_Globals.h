/*
 * Gives state-machine variables and events one spelling, so that code on both sides can look them
 * up by the same text. The class holds only compile-time strings: it has no state, no methods and
 * no order of calls. Some names carry a group prefix before a slash, such as Campaign/ or Raid/,
 * and others stand bare, so the prefix is part of the name and cannot be worked out from the
 * constant. Changing a text here without changing the scripts that use it would leave the two
 * sides with different names, and the compiler cannot notice.
 */
#pragma once
// Names shared by the app and the scripts: the global state-machine variables and the events.

namespace QRN::KX {

// Static constexpr members are implicitly inline, so many source files can include the header
// without a separate definition. They are plain char pointers: == between two of them compares
// addresses, so compare the text through std::string or strcmp.
class KX_Globals {
public:
    static constexpr const char* FsmGlobalVariablePlayerCount = "PlayerCount";
    static constexpr const char* FsmGlobalVariableRound = "Round";
    static constexpr const char* FsmGlobalVariableExtraActivationIndex = "ExtraActivationIndex";
    static constexpr const char* FsmGlobalVariableEnemyCount = "EnemyCount";
    static constexpr const char* FsmGlobalVariablePeril = "Peril";
    static constexpr const char* FsmGlobalVariablePartyGold = "PartyGold";
    static constexpr const char* FsmGlobalVariableMedpackCount = "MedpackCount";
    // The text is XPCount, not XP as the constant's name suggests.
    static constexpr const char* FsmGlobalVariableXP = "XPCount";
    static constexpr const char* FsmGlobalVariableDayCounter = "Campaign/DayCounter";
    static constexpr const char* FsmGlobalVariableFame = "Fame";
    static constexpr const char* FsmGlobalVariableMissionFame = "MissionFame";
    static constexpr const char* FsmGlobalVariableIsTutorial = "IsTutorial";
    static constexpr const char* FsmGlobalVariableCampaignThreat = "Campaign/Threat";
    // Bare Threat is the mission's value; the campaign's has the Campaign/ prefix, so the two are
    // separate variables and dropping the prefix would make them one.
    static constexpr const char* FsmGlobalVariableMissionThreat = "Threat";
    static constexpr const char* FsmGlobalVariableMinorPerilTriggered = "MinorPerilTriggered";
    static constexpr const char* FsmGlobalVariableMajorPerilTriggered = "MajorPerilTriggered";
    static constexpr const char* FsmGlobalVariableDeadlyPerilTriggered = "DeadlyPerilTriggered";
    static constexpr const char* FsmGlobalVariablePartyName = "PartyName";
    static constexpr const char* FsmGlobalVariableCurrentLocation = "Campaign/CurrentLocation";
    static constexpr const char* FsmGlobalVariableCampaignDifficulty = "Campaign/CampaignDifficulty";
    // The space belongs to the name; PerilReduction without it would be a different text.
    static constexpr const char* FsmGlobalVariablePerilReduction = "Peril Reduction";
    static constexpr const char* FsmGlobalVariableAct = "Act";
    static constexpr const char* FsmGlobalVariableAttrition = "Attrition";
    static constexpr const char* FsmGlobalVariableHasPendingSkills = "Campaign/HasPendingSkills";
    static constexpr const char* FsmGlobalVariableMinWeaponValue = "Campaign/MinWeaponValue";
    static constexpr const char* FsmGlobalVariableMaxWeaponValue = "Campaign/MaxWeaponValue";
    static constexpr const char* FsmGlobalVariableItemFameThreshold = "Campaign/ItemFameThreshold";
    static constexpr const char* FsmGlobalVariableMaxSkillLevel = "Campaign/MaxSkillLevel";
    static constexpr const char* FsmGlobalVariableItemCurrencyBalance = "Campaign/ItemCurrencyBalance";
    static constexpr const char* FsmGlobalVariableRaidObjectivesBase = "Raid/ObjectivesBase";
    static constexpr const char* FsmGlobalVariableRaidObjectivesBonus = "Raid/ObjectivesBonus";
    static constexpr const char* FsmGlobalVariableRaidEnemies = "Raid/Enemies";
    static constexpr const char* FsmGlobalVariableRaidPenalties = "Raid/Penalties";

    // The enemy group machines' activation hooks.
    static constexpr const char* EVENT_ENEMY_BEGIN_ACTIVATION = "TRIGGER/BEGIN_ENEMY_ACTIVATION";
    static constexpr const char* EVENT_ENEMY_DURING_ACTIVATION = "TRIGGER/DURING_ENEMY_ACTIVATION";
    static constexpr const char* EVENT_ENEMY_END_ACTIVATION = "TRIGGER/END_ENEMY_ACTIVATION";

    // The quest, timer and peril machines' events.
    static constexpr const char* EVENT_SCENARIO_BEGIN = "SCENARIO_BEGIN";
    // The round events have no TRIGGER/ prefix, while the hero events below do.
    static constexpr const char* EVENT_ROUND_START = "ROUND_START";
    static constexpr const char* EVENT_ROUND_END = "ROUND_END";
    static constexpr const char* EVENT_HERO_ACTIVATED = "TRIGGER/HERO_ACTIVATED";
    static constexpr const char* EVENT_HERO_WOUNDED = "TRIGGER/HERO_WOUNDED";
    static constexpr const char* EVENT_HERO_INCAPACITATED = "TRIGGER/HERO_INCAPACITATED";
    static constexpr const char* EVENT_HERO_WITHDRAWN = "TRIGGER/HERO_WITHDRAWN";
    static constexpr const char* EVENT_ALLY_WITHDRAWN = "TRIGGER/ALLY_WITHDRAWN";
    static constexpr const char* EVENT_PERIL_START = "PERIL_START";
    static constexpr const char* EVENT_SCENARIO_END_VICTORY = "SCENARIO_END_VICTORY";
    static constexpr const char* EVENT_SCENARIO_END_FAILURE = "SCENARIO_END_FAILURE";
    // The text leaves out the MISSION part of the constant's name.
    static constexpr const char* EVENT_MISSION_ON_REWARD_DIALOG = "TRIGGER/ON_REWARD_DIALOG";
};

} // namespace QRN::KX
