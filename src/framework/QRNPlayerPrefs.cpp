/*
 * The key is checked first, and the platform store is reached only with a non-empty one. Reads and
 * writes report an empty key as an error, while HasKey and DeleteKey pass over it in silence.
 */
#include "framework/QRNPlayerPrefs.h"

#include "framework/QRNDebug.h"
#include "platform/system/PlayerPrefs.h"

namespace QRN::Common {

namespace {
bool Refused(std::string_view key) {
    if (!key.empty()) return false;
    QRNDebug::LogError(QRNPlayerPrefs::kEmptyKeyMessage);
    return true;
}
} // namespace

bool QRNPlayerPrefs::SetInt(std::string_view key, int data) {
    if (Refused(key)) return false;
    Platform::PlayerPrefs::SetInt(key, data);
    return true;
}

int QRNPlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    // An empty key gives 0 and not the caller's default: with a default of 5 the answer is still
    // 0.
    if (Refused(key)) return 0;
    return Platform::PlayerPrefs::GetInt(key, defaultValue);
}

bool QRNPlayerPrefs::SetString(std::string_view key, std::string_view data) {
    if (Refused(key)) return false;
    Platform::PlayerPrefs::SetString(key, data);
    return true;
}

std::string QRNPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (Refused(key)) return {};
    return Platform::PlayerPrefs::GetString(key, defaultValue);
}

bool QRNPlayerPrefs::SetBool(std::string_view key, bool data) {
    if (Refused(key)) return false;
    Platform::PlayerPrefs::SetInt(key, data ? 1 : 0);
    return true;
}

bool QRNPlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    if (Refused(key)) return false;
    // The default goes through the same 1/0 coding as stored values. Only 1 reads as true, so a 2
    // written by SetInt under the same key gives false.
    return Platform::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool QRNPlayerPrefs::HasKey(std::string_view key) { return !key.empty() && Platform::PlayerPrefs::HasKey(key); }

void QRNPlayerPrefs::DeleteKey(std::string_view key) {
    if (!key.empty()) Platform::PlayerPrefs::DeleteKey(key);
}

} // namespace QRN::Common
