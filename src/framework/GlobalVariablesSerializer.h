#pragma once
// Saves every global state-machine variable into one record, sets them back from such a record,
// and keeps the values they had at start-up so that a new game can begin from them.

#include <map>
#include <memory>
#include <string>

#include "framework/SavedFsm.h"

namespace QRN::Common {

class GlobalVariablesSerializer {
public:
    // Records the current bool, int and string values once per run; later calls do nothing.
    static void StoreGlobalDefaults();
    // Sets the recorded bool, int and string globals back; floats keep their values.
    static void RestoreGlobalDefaults();
    static void PrintGlobalsLoadError(const std::string& errorMessage);

    // The same record every time, updated in place.
    std::shared_ptr<SavedFsm> Save();
    // Sets the globals named in the record; unknown names are logged and skipped.
    void Load(const std::shared_ptr<SavedFsm>& savedState);

    // Forgets the recorded start values (a new run in tests).
    static void ResetForTests();

private:
    std::shared_ptr<SavedFsm> _cachedFsm;

    static inline bool s_hasStoredGlobalsDefaults = false;
    static inline std::unique_ptr<std::map<std::string, bool>> s_globalBoolStartingValues;
    static inline std::unique_ptr<std::map<std::string, int>> s_globalIntStartingValues;
    static inline std::unique_ptr<std::map<std::string, std::string>> s_globalStringStartingValues;
};

} // namespace QRN::Common
