#pragma once
// The saved state of one state machine (or of the global variables): its name, the path of its
// object, its active state and its variables of the four saved kinds.

#include <optional>
#include <string>
#include <vector>

#include "framework/SavedVariable.h"

namespace QRN::Common {

class SavedFsm {
public:
    std::string Name;
    std::string SceneObjectPath;
    std::string ActiveStateName;
    // An array exists only when the machine had a variable of that kind when the record was first
    // filled. A missing entry (an empty slot) is written as an entry of empty values.
    std::optional<std::vector<std::optional<SavedFsmBool>>> BoolVars;
    std::optional<std::vector<std::optional<SavedFsmInt>>> IntVars;
    std::optional<std::vector<std::optional<SavedFsmFloat>>> FloatVars;
    std::optional<std::vector<std::optional<SavedFsmString>>> StringVars;

    // Sets Value of every entry of that name; never adds one.
    void UpdateBool(const std::string& name, bool value);
    void UpdateInt(const std::string& name, int value);
    void UpdateFloat(const std::string& name, float value);
    void UpdateString(const std::string& name, std::string value);

    // Becomes a copy of other except for SceneObjectPath. Entries that exist keep their names and
    // take other's values; missing ones are created. Null changes nothing.
    void Copy(const SavedFsm* other);
};

PLATFORM_JSON_RECORD(SavedFsm, Name, SceneObjectPath, ActiveStateName, BoolVars, IntVars, FloatVars, StringVars)

} // namespace QRN::Common
