/*
 * Ties a typed view to the shared state-machine globals and can put them back to the values they
 * had when first seen. Building a view finds each global by name and type, keeps a pointer to it,
 * and copies its value into a store that all views share. The resets look up that store by
 * variable name and write the result back into the globals. A view therefore has to be built
 * before the globals are changed, because what they hold at that moment becomes the start value.
 */
#include "content/GameFsmVariables.h"

#include "framework/QRNDebug.h"

namespace QRN::KX {

namespace {

using Common::QRNDebug;

// One map per value type, keyed by variable name, so an int and a bool of the same name would keep
// separate start values.
struct StartValues {
    std::map<std::string, int> ints;
    std::map<std::string, bool> bools;
    std::map<std::string, std::string> strings;
    std::map<std::string, float> floats;
};

// Null until the first view is built, and null again after ResetForTests.
std::unique_ptr<StartValues>& Starts() {
    static std::unique_ptr<StartValues> values;
    return values;
}

// The argument is only a type tag that picks the overload; it is never read, so callers pass a
// null pointer. All four dereference Starts() unchecked, so the store must exist first: the
// constructor creates it and DefaultOf tests for it.
std::map<std::string, int>& MapOf(int*) { return Starts()->ints; }
std::map<std::string, bool>& MapOf(bool*) { return Starts()->bools; }
std::map<std::string, std::string>& MapOf(std::string*) { return Starts()->strings; }
std::map<std::string, float>& MapOf(float*) { return Starts()->floats; }

template <class V>
std::shared_ptr<V> FindGlobal(const std::string& name) {
    // A global with the right name but another type fails the cast, and so ends as null with the
    // same error as a missing one.
    auto found = std::dynamic_pointer_cast<V>(Platform::FsmVariables::Globals().FindShared(name));
    if (!found) QRNDebug::LogErrorFormat("Global Variable {0} does not exist in GlobalVariables list. This is required.", name);
    return found;
}

template <class V>
std::shared_ptr<V> Track(const char* name) {
    auto var = FindGlobal<V>(name);
    // try_emplace leaves an existing entry alone: if a global is 3 at the first view, is changed
    // to 8 and a second view is built, the recorded start stays 3. A variable that was not found
    // records nothing.
    if (var) MapOf(static_cast<typename V::ValueType*>(nullptr)).try_emplace(name, var->Value);
    return var;
}

template <class T>
T DefaultOf(const std::string& name) {
    if (!Starts()) return T{};
    auto& map = MapOf(static_cast<T*>(nullptr));
    // find does not insert, so asking for an unknown name leaves no zero entry behind that would
    // later keep Track from recording the real value.
    auto it = map.find(name);
    return it == map.end() ? T{} : it->second;
}

} // namespace

GameFsmVariables::GameFsmVariables() {
    // Has to come before the first Track call, which writes into the store. An existing store is
    // kept, so a later view shares the start values already recorded.
    if (!Starts()) Starts() = std::make_unique<StartValues>();
    _peril = TrackInt(KX_Globals::FsmGlobalVariablePeril);
    _partyGold = TrackInt(KX_Globals::FsmGlobalVariablePartyGold);
    _playerCount = TrackInt(KX_Globals::FsmGlobalVariablePlayerCount);
    _dayCounter = TrackInt(KX_Globals::FsmGlobalVariableDayCounter);
    _fame = TrackInt(KX_Globals::FsmGlobalVariableFame);
    _medpackCount = TrackInt(KX_Globals::FsmGlobalVariableMedpackCount);
    _round = TrackInt(KX_Globals::FsmGlobalVariableRound);
    _extraActivationIndex = TrackInt(KX_Globals::FsmGlobalVariableExtraActivationIndex);
    _minWeaponValue = TrackInt(KX_Globals::FsmGlobalVariableMinWeaponValue);
    _maxWeaponValue = TrackInt(KX_Globals::FsmGlobalVariableMaxWeaponValue);
    _itemFameThreshold = TrackInt(KX_Globals::FsmGlobalVariableItemFameThreshold);
    _maxSkillLevel = TrackInt(KX_Globals::FsmGlobalVariableMaxSkillLevel);
    _missionFame = TrackInt(KX_Globals::FsmGlobalVariableMissionFame);
    _itemCurrencyBalance = TrackInt(KX_Globals::FsmGlobalVariableItemCurrencyBalance);
    _raidObjectivesBase = TrackInt(KX_Globals::FsmGlobalVariableRaidObjectivesBase);
    _raidObjectivesBonus = TrackInt(KX_Globals::FsmGlobalVariableRaidObjectivesBonus);
    _raidEnemies = TrackInt(KX_Globals::FsmGlobalVariableRaidEnemies);
    _raidPenalties = TrackInt(KX_Globals::FsmGlobalVariableRaidPenalties);
    _isTutorial = TrackBool(KX_Globals::FsmGlobalVariableIsTutorial);
    _minorPerilTriggered = TrackBool(KX_Globals::FsmGlobalVariableMinorPerilTriggered);
    _majorPerilTriggered = TrackBool(KX_Globals::FsmGlobalVariableMajorPerilTriggered);
    _deadlyPerilTriggered = TrackBool(KX_Globals::FsmGlobalVariableDeadlyPerilTriggered);
    _hasPendingSkills = TrackBool(KX_Globals::FsmGlobalVariableHasPendingSkills);
    _partyName = TrackString(KX_Globals::FsmGlobalVariablePartyName);
    _attrition = TrackFloat(KX_Globals::FsmGlobalVariableAttrition);
    _campaignThreat = TrackFloat(KX_Globals::FsmGlobalVariableCampaignThreat);
    _missionThreat = TrackFloat(KX_Globals::FsmGlobalVariableMissionThreat);
}

std::shared_ptr<Platform::FsmVarInt> GameFsmVariables::TrackInt(const char* name) { return Track<Platform::FsmVarInt>(name); }
std::shared_ptr<Platform::FsmVarBool> GameFsmVariables::TrackBool(const char* name) { return Track<Platform::FsmVarBool>(name); }
std::shared_ptr<Platform::FsmVarString> GameFsmVariables::TrackString(const char* name) { return Track<Platform::FsmVarString>(name); }
std::shared_ptr<Platform::FsmVarFloat> GameFsmVariables::TrackFloat(const char* name) { return Track<Platform::FsmVarFloat>(name); }

std::shared_ptr<Platform::FsmVarInt> GameFsmVariables::FindFsmInt(const std::string& name) { return FindGlobal<Platform::FsmVarInt>(name); }
std::shared_ptr<Platform::FsmVarBool> GameFsmVariables::FindFsmBool(const std::string& name) { return FindGlobal<Platform::FsmVarBool>(name); }
std::shared_ptr<Platform::FsmVarString> GameFsmVariables::FindFsmString(const std::string& name) { return FindGlobal<Platform::FsmVarString>(name); }
std::shared_ptr<Platform::FsmVarFloat> GameFsmVariables::FindFsmFloat(const std::string& name) { return FindGlobal<Platform::FsmVarFloat>(name); }

int GameFsmVariables::GetDefaultFsmIntValue(const std::string& name) { return DefaultOf<int>(name); }
bool GameFsmVariables::GetDefaultFsmBoolValue(const std::string& name) { return DefaultOf<bool>(name); }
float GameFsmVariables::GetDefaultFsmFloatValue(const std::string& name) { return DefaultOf<float>(name); }
std::string GameFsmVariables::GetDefaultFsmStringValue(const std::string& name) { return DefaultOf<std::string>(name); }

template <class V>
void GameFsmVariables::ResetToStart(std::shared_ptr<V>& var) {
    // The key is the variable's own name, which has to equal the name it was tracked under;
    // otherwise the lookup gives the zero value.
    if (var) var->Value = DefaultOf<typename V::ValueType>(var->Name());
}

void GameFsmVariables::ResetGameSceneVariables(int playerCount) {
    // The count comes from the caller; its recorded start value is not used by either reset.
    SetPlayerCount(playerCount);
    ResetToStart(_peril);
    ResetToStart(_missionThreat);
    ResetToStart(_dayCounter);
    ResetToStart(_medpackCount);
    ResetToStart(_round);
    ResetToStart(_minorPerilTriggered);
    ResetToStart(_majorPerilTriggered);
    ResetToStart(_deadlyPerilTriggered);
    ResetToStart(_attrition);
    ResetToStart(_missionFame);
}

// With the mission reset this covers every variable the constructor tracks. A variable added there
// needs a line in one of the two resets, or its value carries over into the next game.
void GameFsmVariables::ResetAll(int playerCount) {
    ResetGameSceneVariables(playerCount);
    ResetToStart(_partyGold);
    ResetToStart(_isTutorial);
    ResetToStart(_campaignThreat);
    ResetToStart(_fame);
    ResetToStart(_partyName);
    ResetToStart(_minWeaponValue);
    ResetToStart(_maxWeaponValue);
    ResetToStart(_extraActivationIndex);
    ResetToStart(_itemFameThreshold);
    ResetToStart(_maxSkillLevel);
    ResetToStart(_hasPendingSkills);
    ResetToStart(_itemCurrencyBalance);
    ResetToStart(_raidObjectivesBase);
    ResetToStart(_raidObjectivesBonus);
    ResetToStart(_raidEnemies);
    ResetToStart(_raidPenalties);
}

// Views already built keep their pointers, but their resets write zero values until another view
// is built, which records what the globals hold then.
void GameFsmVariables::ResetForTests() { Starts().reset(); }

} // namespace QRN::KX
