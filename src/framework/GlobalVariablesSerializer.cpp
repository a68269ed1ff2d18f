/*
 * Two independent paths work on the same platform globals. The static one copies bool, int and
 * string values into process-wide maps and writes them back by name, so a restore needs an earlier
 * store. The instance one passes each kind of variable through SavedFsmVariables and keeps one
 * cached record per serializer, which Save fills and Load also needs.
 */
#include "framework/GlobalVariablesSerializer.h"

#include "framework/QRNDebug.h"
#include "framework/SavedFsmVariables.h"
#include "platform/fsm/FsmVariables.h"

namespace QRN::Common {

namespace {

// The first of several variables with the same name wins: two named "gold" holding 5 and then 9
// leave 5 in the map, and Restore later gives 5 to both.
template <class Var>
void StoreFirst(const std::vector<Var*>& vars, std::map<std::string, typename Var::ValueType>& map) {
    for (Var* v : vars) map.try_emplace(v->Name(), v->Value);
}

template <class Var>
void Restore(const std::vector<Var*>& vars, const std::map<std::string, typename Var::ValueType>& map) {
    // A variable whose name is not in the map, such as one added after the store, keeps its
    // current value.
    for (Var* v : vars) {
        auto it = map.find(v->Name());
        if (it != map.end()) v->Value = it->second;
    }
}

} // namespace

void GlobalVariablesSerializer::StoreGlobalDefaults() {
    if (s_hasStoredGlobalsDefaults) return;
    if (!s_globalBoolStartingValues) s_globalBoolStartingValues = std::make_unique<std::map<std::string, bool>>();
    if (!s_globalIntStartingValues) s_globalIntStartingValues = std::make_unique<std::map<std::string, int>>();
    if (!s_globalStringStartingValues) s_globalStringStartingValues = std::make_unique<std::map<std::string, std::string>>();
    const auto& globals = Platform::FsmVariables::Globals();
    StoreFirst(globals.BoolVariables(), *s_globalBoolStartingValues);
    StoreFirst(globals.IntVariables(), *s_globalIntStartingValues);
    StoreFirst(globals.StringVariables(), *s_globalStringStartingValues);
    // Set last, once all three maps exist: RestoreGlobalDefaults tests only this flag before it
    // dereferences them.
    s_hasStoredGlobalsDefaults = true;
}

void GlobalVariablesSerializer::RestoreGlobalDefaults() {
    if (!s_hasStoredGlobalsDefaults) {
        QRNDebug::LogError("Cannot restore global variables if they haven't been stored. Call StoreGlobalVariables() first");
        return;
    }
    const auto& globals = Platform::FsmVariables::Globals();
    Restore(globals.BoolVariables(), *s_globalBoolStartingValues);
    Restore(globals.IntVariables(), *s_globalIntStartingValues);
    Restore(globals.StringVariables(), *s_globalStringStartingValues);
}

void GlobalVariablesSerializer::PrintGlobalsLoadError(const std::string& errorMessage) {
    QRNDebug::LogError("Globals Load Error: " + errorMessage);
}

std::shared_ptr<SavedFsm> GlobalVariablesSerializer::Save() {
    if (!_cachedFsm) _cachedFsm = std::make_shared<SavedFsm>();
    const auto& globals = Platform::FsmVariables::Globals();
    SavedFsmVariables::ForEachKind([&](const auto& kind) { SavedFsmVariables::Save(kind, *_cachedFsm, globals); });
    return _cachedFsm;
}

void GlobalVariablesSerializer::Load(const std::shared_ptr<SavedFsm>& savedState) {
    if (!savedState) return;
    // Copy first: the record may be the cached one itself.
    const SavedFsm saved = *savedState;
    // The cached record is dereferenced below, so a Load that comes before any Save creates it
    // here.
    if (!_cachedFsm) Save();
    const auto& globals = Platform::FsmVariables::Globals();
    SavedFsmVariables::ForEachKind([&](const auto& kind) {
        SavedFsmVariables::Load(kind, saved, globals, *_cachedFsm, [&](const std::string& name) {
            PrintGlobalsLoadError(std::string("Unable to find global ") + kind.name + " variable: " + name);
        });
    });
}

// The flag and the maps go together; a flag left true over null maps would let the next restore
// dereference null.
void GlobalVariablesSerializer::ResetForTests() {
    s_hasStoredGlobalsDefaults = false;
    s_globalBoolStartingValues.reset();
    s_globalIntStartingValues.reset();
    s_globalStringStartingValues.reset();
}

} // namespace QRN::Common
