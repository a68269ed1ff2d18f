#include "framework/GlobalVariablesSerializer.h"

#include "framework/QRNDebug.h"
#include "platform/fsm/FsmVariables.h"

namespace QRN::Common {

namespace {

template <class Var>
void StoreFirst(const std::vector<Var*>& vars, std::map<std::string, typename Var::ValueType>& map) {
    for (Var* v : vars) map.try_emplace(v->Name(), v->Value);
}

template <class Var>
void Restore(const std::vector<Var*>& vars, const std::map<std::string, typename Var::ValueType>& map) {
    for (Var* v : vars) {
        auto it = map.find(v->Name());
        if (it != map.end()) v->Value = it->second;
    }
}

template <class Entry, class Var>
void SaveKind(std::optional<std::vector<std::optional<Entry>>>& array, const std::vector<Var*>& vars,
              void (SavedFsm::*update)(const std::string&, typename Entry::ValueType), SavedFsm& record) {
    if (vars.empty()) return;
    if (!array) array.emplace(vars.size());
    if (array->size() < vars.size()) array->resize(vars.size());
    for (size_t i = 0; i < vars.size(); ++i) {
        if ((*array)[i])
            (record.*update)(vars[i]->Name(), vars[i]->Value);
        else
            (*array)[i] = Entry(vars[i]->Name(), vars[i]->Value);
    }
}

template <class Entry, class Var>
void LoadKind(const std::optional<std::vector<std::optional<Entry>>>& saved, Var* (Platform::FsmVariables::*find)(const std::string&) const,
              void (SavedFsm::*update)(const std::string&, typename Entry::ValueType), SavedFsm& cached,
              const char* notFound) {
    if (!saved) return;
    const auto& globals = Platform::FsmVariables::Globals();
    for (const auto& entry : *saved) {
        const Entry value = entry ? *entry : Entry();
        Var* var = (globals.*find)(value.Name);
        if (!var) {
            GlobalVariablesSerializer::PrintGlobalsLoadError(notFound + value.Name);
            continue;
        }
        var->Value = value.Value;
        (cached.*update)(value.Name, value.Value);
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
    SavedFsm& record = *_cachedFsm;
    const auto& globals = Platform::FsmVariables::Globals();
    SaveKind(record.BoolVars, globals.BoolVariables(), &SavedFsm::UpdateBool, record);
    SaveKind(record.IntVars, globals.IntVariables(), &SavedFsm::UpdateInt, record);
    SaveKind(record.FloatVars, globals.FloatVariables(), &SavedFsm::UpdateFloat, record);
    SaveKind(record.StringVars, globals.StringVariables(), &SavedFsm::UpdateString, record);
    return _cachedFsm;
}

void GlobalVariablesSerializer::Load(const std::shared_ptr<SavedFsm>& savedState) {
    if (!savedState) return;
    // Copy first: the record may be the cached one itself.
    const SavedFsm saved = *savedState;
    if (!_cachedFsm) Save();
    SavedFsm& cached = *_cachedFsm;
    using G = Platform::FsmVariables;
    LoadKind(saved.BoolVars, &G::FindBool, &SavedFsm::UpdateBool, cached, "Unable to find global bool variable: ");
    LoadKind(saved.IntVars, &G::FindInt, &SavedFsm::UpdateInt, cached, "Unable to find global int variable: ");
    LoadKind(saved.FloatVars, &G::FindFloat, &SavedFsm::UpdateFloat, cached, "Unable to find global float variable: ");
    LoadKind(saved.StringVars, &G::FindString, &SavedFsm::UpdateString, cached, "Unable to find global string variable: ");
}

void GlobalVariablesSerializer::ResetForTests() {
    s_hasStoredGlobalsDefaults = false;
    s_globalBoolStartingValues.reset();
    s_globalIntStartingValues.reset();
    s_globalStringStartingValues.reset();
}

} // namespace QRN::Common
