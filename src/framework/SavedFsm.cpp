/*
 * Updates and merges the saved variables of a state machine, kept as one optional list per value
 * type. Updates find entries by name, while copying pairs them by position.
 */
#include "framework/SavedFsm.h"

namespace QRN::Common {

namespace {

template <class Entry, class T>
void UpdateAll(std::optional<std::vector<std::optional<Entry>>>& vars, const std::string& name, const T& value) {
    // A missing list or an unknown name changes nothing, and no entry is added; entries sharing
    // the name all take the value.
    if (!vars) return;
    for (auto& entry : *vars)
        if (entry && entry->Name == name) entry->Value = value;
}

template <class Entry>
void CopyKind(std::optional<std::vector<std::optional<Entry>>>& mine,
              const std::optional<std::vector<std::optional<Entry>>>& theirs) {
    // A list the other record lacks leaves ours as it was.
    if (!theirs) return;
    if (!mine) mine.emplace(theirs->size());
    // The arrays of one machine follow its variable lists, so ours is never shorter; grow it
    // rather than write past its end if another record says otherwise.
    if (mine->size() < theirs->size()) mine->resize(theirs->size());
    for (size_t i = 0; i < theirs->size(); ++i) {
        const auto& source = (*theirs)[i];
        auto& target = (*mine)[i];
        Entry fallback;
        const Entry& from = source ? *source : fallback;
        // An existing entry keeps its own name and takes just the value. With ours A=1, B=2, C=3
        // and theirs X=9 and an empty slot, A becomes 9, B takes the default entry's value and C
        // stays 3.
        if (target)
            target->Value = from.Value;
        else
            target = Entry(from.Name, from.Value);
    }
}

} // namespace

void SavedFsm::UpdateBool(const std::string& name, bool value) { UpdateAll(BoolVars, name, value); }
void SavedFsm::UpdateInt(const std::string& name, int value) { UpdateAll(IntVars, name, value); }
void SavedFsm::UpdateFloat(const std::string& name, float value) { UpdateAll(FloatVars, name, value); }
void SavedFsm::UpdateString(const std::string& name, std::string value) { UpdateAll(StringVars, name, value); }

void SavedFsm::Copy(const SavedFsm* other) {
    if (!other) return;
    Name = other->Name;
    ActiveStateName = other->ActiveStateName;
    CopyKind(BoolVars, other->BoolVars);
    CopyKind(IntVars, other->IntVars);
    CopyKind(FloatVars, other->FloatVars);
    CopyKind(StringVars, other->StringVars);
}

} // namespace QRN::Common
