/*
 * Gives C++ code getters and setters over variables that live in the global state-machine set, so
 * both sides work on the same objects. Each accessor hands its own field to the shared Get or Set,
 * which also deal with a variable that was not found. Start values are kept outside the object and
 * shared by all views, so the resets and the static default getters agree whichever view recorded
 * them. Until a view has been built, the default getters return only zero values.
 */
#pragma once
// The app's typed view of the global state-machine variables the scripts share with it: each one
// looked up once by name, read and written through a property, with its start value recorded so
// that a mission or a new game can begin from it.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "content/KX_Globals.h"
#include "platform/fsm/FsmVariables.h"

namespace QRN::KX {

// Holds no values itself, only shared pointers to the globals, so a copy of a view reads and
// writes the same variables as the first.
class GameFsmVariables {
public:
    // Looks up every variable and records its current value as its start value (first one wins).
    GameFsmVariables();

    // Getters read the live variable on each call, so two calls can differ when a script wrote in
    // between.
    int Peril() const { return Get(*this, &GameFsmVariables::_peril); }
    // The move in these setters matters only for SetPartyName, where it saves a string copy; for
    // int, bool and float it is a plain copy.
    void SetPeril(int value) { Set(*this, &GameFsmVariables::_peril, std::move(value)); }
    int PartyGold() const { return Get(*this, &GameFsmVariables::_partyGold); }
    void SetPartyGold(int value) { Set(*this, &GameFsmVariables::_partyGold, std::move(value)); }
    // Both resets set this from their argument instead of its start value.
    int PlayerCount() const { return Get(*this, &GameFsmVariables::_playerCount); }
    void SetPlayerCount(int value) { Set(*this, &GameFsmVariables::_playerCount, std::move(value)); }
    int DayCounter() const { return Get(*this, &GameFsmVariables::_dayCounter); }
    void SetDayCounter(int value) { Set(*this, &GameFsmVariables::_dayCounter, std::move(value)); }
    // A plain int, not the enum of the same name; inside this class the bare name Fame means this
    // method.
    int Fame() const { return Get(*this, &GameFsmVariables::_fame); }
    // Setters store the value as given, without a range check, and leave the recorded start value
    // alone: with a recorded start of 1, SetFame(4) followed by ResetAll gives 1 again.
    void SetFame(int value) { Set(*this, &GameFsmVariables::_fame, std::move(value)); }
    int MedpackCount() const { return Get(*this, &GameFsmVariables::_medpackCount); }
    void SetMedpackCount(int value) { Set(*this, &GameFsmVariables::_medpackCount, std::move(value)); }
    int Round() const { return Get(*this, &GameFsmVariables::_round); }
    void SetRound(int value) { Set(*this, &GameFsmVariables::_round, std::move(value)); }
    int ExtraActivationIndex() const { return Get(*this, &GameFsmVariables::_extraActivationIndex); }
    void SetExtraActivationIndex(int value) { Set(*this, &GameFsmVariables::_extraActivationIndex, std::move(value)); }
    // Neither this setter nor the one for the maximum compares the two values, so keeping them in
    // order is up to the caller.
    int MinWeaponValue() const { return Get(*this, &GameFsmVariables::_minWeaponValue); }
    void SetMinWeaponValue(int value) { Set(*this, &GameFsmVariables::_minWeaponValue, std::move(value)); }
    int MaxWeaponValue() const { return Get(*this, &GameFsmVariables::_maxWeaponValue); }
    void SetMaxWeaponValue(int value) { Set(*this, &GameFsmVariables::_maxWeaponValue, std::move(value)); }
    int ItemFameThreshold() const { return Get(*this, &GameFsmVariables::_itemFameThreshold); }
    void SetItemFameThreshold(int value) { Set(*this, &GameFsmVariables::_itemFameThreshold, std::move(value)); }
    int MaxSkillLevel() const { return Get(*this, &GameFsmVariables::_maxSkillLevel); }
    void SetMaxSkillLevel(int value) { Set(*this, &GameFsmVariables::_maxSkillLevel, std::move(value)); }
    // Goes back to its start value with the mission reset, unlike Fame, which only ResetAll
    // restores.
    int MissionFame() const { return Get(*this, &GameFsmVariables::_missionFame); }
    void SetMissionFame(int value) { Set(*this, &GameFsmVariables::_missionFame, std::move(value)); }
    int ItemCurrencyBalance() const { return Get(*this, &GameFsmVariables::_itemCurrencyBalance); }
    void SetItemCurrencyBalance(int value) { Set(*this, &GameFsmVariables::_itemCurrencyBalance, std::move(value)); }
    // The four raid values are restored by ResetAll alone, so they outlast a mission reset.
    int RaidObjectivesBase() const { return Get(*this, &GameFsmVariables::_raidObjectivesBase); }
    void SetRaidObjectivesBase(int value) { Set(*this, &GameFsmVariables::_raidObjectivesBase, std::move(value)); }
    int RaidObjectivesBonus() const { return Get(*this, &GameFsmVariables::_raidObjectivesBonus); }
    void SetRaidObjectivesBonus(int value) { Set(*this, &GameFsmVariables::_raidObjectivesBonus, std::move(value)); }
    int RaidEnemies() const { return Get(*this, &GameFsmVariables::_raidEnemies); }
    void SetRaidEnemies(int value) { Set(*this, &GameFsmVariables::_raidEnemies, std::move(value)); }
    int RaidPenalties() const { return Get(*this, &GameFsmVariables::_raidPenalties); }
    void SetRaidPenalties(int value) { Set(*this, &GameFsmVariables::_raidPenalties, std::move(value)); }
    bool IsTutorial() const { return Get(*this, &GameFsmVariables::_isTutorial); }
    void SetIsTutorial(bool value) { Set(*this, &GameFsmVariables::_isTutorial, std::move(value)); }
    // The three peril flags are independent of each other and of Peril: setting one changes
    // nothing else. The mission reset restores all of them together.
    bool MinorPerilTriggered() const { return Get(*this, &GameFsmVariables::_minorPerilTriggered); }
    void SetMinorPerilTriggered(bool value) { Set(*this, &GameFsmVariables::_minorPerilTriggered, std::move(value)); }
    bool MajorPerilTriggered() const { return Get(*this, &GameFsmVariables::_majorPerilTriggered); }
    void SetMajorPerilTriggered(bool value) { Set(*this, &GameFsmVariables::_majorPerilTriggered, std::move(value)); }
    bool DeadlyPerilTriggered() const { return Get(*this, &GameFsmVariables::_deadlyPerilTriggered); }
    void SetDeadlyPerilTriggered(bool value) { Set(*this, &GameFsmVariables::_deadlyPerilTriggered, std::move(value)); }
    bool HasPendingSkills() const { return Get(*this, &GameFsmVariables::_hasPendingSkills); }
    void SetHasPendingSkills(bool value) { Set(*this, &GameFsmVariables::_hasPendingSkills, std::move(value)); }
    // Returns a copy, so the text a caller holds does not change when the variable does.
    std::string PartyName() const { return Get(*this, &GameFsmVariables::_partyName); }
    void SetPartyName(std::string value) { Set(*this, &GameFsmVariables::_partyName, std::move(value)); }
    float Attrition() const { return Get(*this, &GameFsmVariables::_attrition); }
    void SetAttrition(float value) { Set(*this, &GameFsmVariables::_attrition, std::move(value)); }
    // Outlasts the mission reset, while MissionThreat goes back to its start value there.
    float CampaignThreat() const { return Get(*this, &GameFsmVariables::_campaignThreat); }
    void SetCampaignThreat(float value) { Set(*this, &GameFsmVariables::_campaignThreat, std::move(value)); }
    float MissionThreat() const { return Get(*this, &GameFsmVariables::_missionThreat); }
    void SetMissionThreat(float value) { Set(*this, &GameFsmVariables::_missionThreat, std::move(value)); }

    // The global of that type and name; null (with an error) when there is none.
    static std::shared_ptr<Platform::FsmVarInt> FindFsmInt(const std::string& name);
    // Searches the globals on every call instead of using a view's pointers, so it also reaches
    // variables that the view does not track.
    static std::shared_ptr<Platform::FsmVarBool> FindFsmBool(const std::string& name);
    static std::shared_ptr<Platform::FsmVarString> FindFsmString(const std::string& name);
    static std::shared_ptr<Platform::FsmVarFloat> FindFsmFloat(const std::string& name);

    // The recorded start value; 0, false, 0.0 or "" when none was recorded.
    static int GetDefaultFsmIntValue(const std::string& name);
    // Needs no view object, since the store is shared. A false or zero result can be a recorded
    // value or a missing record; the default getters do not tell the two apart and log nothing.
    static bool GetDefaultFsmBoolValue(const std::string& name);
    static float GetDefaultFsmFloatValue(const std::string& name);
    static std::string GetDefaultFsmStringValue(const std::string& name);

    // Player count, then the mission's variables back to their start values.
    void ResetGameSceneVariables(int playerCount);
    // The mission reset, then every other variable of the view.
    void ResetAll(int playerCount);

    // Forgets the recorded start values (a new run in tests).
    static void ResetForTests();

private:
    // The member pointer lets one body serve every field, with V deduced from it. A variable that
    // was not found reads as the zero value of its type; the error was already logged at lookup.
    template <class V>
    static typename V::ValueType Get(const GameFsmVariables& self, std::shared_ptr<V> GameFsmVariables::*field) {
        const auto& var = self.*field;
        return var ? var->Value : typename V::ValueType{};
    }
    // V is deduced from the field alone, because the value's type depends on V. The value then
    // converts to the variable's type, and a write to a variable that was not found is dropped
    // silently.
    template <class V>
    static void Set(GameFsmVariables& self, std::shared_ptr<V> GameFsmVariables::*field, typename V::ValueType value) {
        if (auto& var = self.*field) var->Value = std::move(value);
    }
    // The body is in the .cpp file, so only code there can instantiate it.
    template <class V>
    static void ResetToStart(std::shared_ptr<V>& var);

    // The Track functions look a variable up and record its start value in one step. They need the
    // store that the constructor creates first.
    static std::shared_ptr<Platform::FsmVarInt> TrackInt(const char* name);
    static std::shared_ptr<Platform::FsmVarBool> TrackBool(const char* name);
    static std::shared_ptr<Platform::FsmVarString> TrackString(const char* name);
    static std::shared_ptr<Platform::FsmVarFloat> TrackFloat(const char* name);

    // Each pointer is null when its lookup failed, and stays so because no method looks it up
    // again. Shared ownership keeps the variable alive for as long as the view exists.
    std::shared_ptr<Platform::FsmVarInt> _peril;
    std::shared_ptr<Platform::FsmVarInt> _partyGold;
    std::shared_ptr<Platform::FsmVarInt> _playerCount;
    std::shared_ptr<Platform::FsmVarInt> _dayCounter;
    std::shared_ptr<Platform::FsmVarInt> _fame;
    std::shared_ptr<Platform::FsmVarInt> _medpackCount;
    std::shared_ptr<Platform::FsmVarInt> _round;
    std::shared_ptr<Platform::FsmVarInt> _extraActivationIndex;
    std::shared_ptr<Platform::FsmVarInt> _minWeaponValue;
    std::shared_ptr<Platform::FsmVarInt> _maxWeaponValue;
    std::shared_ptr<Platform::FsmVarInt> _itemFameThreshold;
    std::shared_ptr<Platform::FsmVarInt> _maxSkillLevel;
    std::shared_ptr<Platform::FsmVarInt> _missionFame;
    std::shared_ptr<Platform::FsmVarInt> _itemCurrencyBalance;
    std::shared_ptr<Platform::FsmVarInt> _raidObjectivesBase;
    std::shared_ptr<Platform::FsmVarInt> _raidObjectivesBonus;
    std::shared_ptr<Platform::FsmVarInt> _raidEnemies;
    std::shared_ptr<Platform::FsmVarInt> _raidPenalties;
    std::shared_ptr<Platform::FsmVarBool> _isTutorial;
    std::shared_ptr<Platform::FsmVarBool> _minorPerilTriggered;
    std::shared_ptr<Platform::FsmVarBool> _majorPerilTriggered;
    std::shared_ptr<Platform::FsmVarBool> _deadlyPerilTriggered;
    std::shared_ptr<Platform::FsmVarBool> _hasPendingSkills;
    std::shared_ptr<Platform::FsmVarString> _partyName;
    std::shared_ptr<Platform::FsmVarFloat> _attrition;
    std::shared_ptr<Platform::FsmVarFloat> _campaignThreat;
    std::shared_ptr<Platform::FsmVarFloat> _missionThreat;
};

} // namespace QRN::KX
