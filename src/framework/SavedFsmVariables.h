#pragma once
// Moving machine variables into a SavedFsm and back, one kind at a time. Shared by the serializer
// of the global variables and the serializer of an object's machines.

#include <string>
#include <vector>

#include "framework/SavedFsm.h"
#include "platform/fsm/FsmVariables.h"

namespace QRN::Common::SavedFsmVariables {

// Everything that differs between the four saved kinds.
template <class EntryT, class VarT>
struct Kind {
    using Entry = EntryT;
    using Var = VarT;
    using Array = std::optional<std::vector<std::optional<Entry>>>;
    Array SavedFsm::*array;
    void (SavedFsm::*update)(const std::string&, typename Entry::ValueType);
    std::vector<Var*> (Platform::FsmVariables::*list)() const;
    Var* (Platform::FsmVariables::*find)(const std::string&) const;
    const char* name; // "bool", "int", ... for messages
};

inline constexpr Kind<SavedFsmBool, Platform::FsmVarBool> kBool{&SavedFsm::BoolVars, &SavedFsm::UpdateBool,
                                                                &Platform::FsmVariables::BoolVariables,
                                                                &Platform::FsmVariables::FindBool, "bool"};
inline constexpr Kind<SavedFsmInt, Platform::FsmVarInt> kInt{&SavedFsm::IntVars, &SavedFsm::UpdateInt,
                                                             &Platform::FsmVariables::IntVariables,
                                                             &Platform::FsmVariables::FindInt, "int"};
inline constexpr Kind<SavedFsmFloat, Platform::FsmVarFloat> kFloat{&SavedFsm::FloatVars, &SavedFsm::UpdateFloat,
                                                                   &Platform::FsmVariables::FloatVariables,
                                                                   &Platform::FsmVariables::FindFloat, "float"};
inline constexpr Kind<SavedFsmString, Platform::FsmVarString> kString{&SavedFsm::StringVars, &SavedFsm::UpdateString,
                                                                      &Platform::FsmVariables::StringVariables,
                                                                      &Platform::FsmVariables::FindString, "string"};

// Calls fn(kind) for the four kinds in the saved order: bool, int, float, string.
template <class Fn>
void ForEachKind(Fn&& fn) {
    fn(kBool);
    fn(kInt);
    fn(kFloat);
    fn(kString);
}

// Writes the current values of `vars` into the record's array of that kind. An entry that exists
// is updated by name (every entry of that name); a missing one is created with the variable's
// name. No variables: the array stays as it was (absent for a new record).
template <class K>
void Save(const K& kind, SavedFsm& record, const Platform::FsmVariables& vars) {
    const auto list = (vars.*kind.list)();
    if (list.empty()) return;
    auto& array = record.*kind.array;
    if (!array) array.emplace(list.size());
    // A record is refilled only from the machine it was made from; grow rather than write past
    // the end should that machine have gained variables.
    if (array->size() < list.size()) array->resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        if ((*array)[i])
            (record.*kind.update)(list[i]->Name(), list[i]->Value);
        else
            (*array)[i] = typename K::Entry(list[i]->Name(), list[i]->Value);
    }
}

// Number of entries of the record's array of that kind; 0 when absent.
template <class K>
size_t Count(const K& kind, const SavedFsm& record) {
    const auto& array = record.*kind.array;
    return array ? array->size() : 0;
}

// Sets each variable named by an entry of `saved` and mirrors the value into `cached`; a name
// with no variable goes to notFound(name) and is skipped. An empty slot loads as an entry of
// empty values, as it was written.
template <class K, class NotFound>
void Load(const K& kind, const SavedFsm& saved, const Platform::FsmVariables& vars, SavedFsm& cached, NotFound&& notFound) {
    const auto& array = saved.*kind.array;
    if (!array) return;
    for (const auto& slot : *array) {
        const typename K::Entry entry = slot ? *slot : typename K::Entry();
        auto* var = (vars.*kind.find)(entry.Name);
        if (!var) {
            notFound(entry.Name);
            continue;
        }
        var->Value = entry.Value;
        (cached.*kind.update)(entry.Name, entry.Value);
    }
}

} // namespace QRN::Common::SavedFsmVariables
