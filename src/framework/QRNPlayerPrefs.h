#pragma once
// Guarded front end over the preference store: empty keys are refused, bools are stored as 1/0.

#include <string>
#include <string_view>

namespace QRN::Common {

class QRNPlayerPrefs {
public:
    static constexpr const char* kEmptyKeyMessage = "Key cannot be null/empty";

    static bool SetInt(std::string_view key, int data);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static bool SetString(std::string_view key, std::string_view data);
    // An empty key answers the empty text.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool SetBool(std::string_view key, bool data);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
};

} // namespace QRN::Common
