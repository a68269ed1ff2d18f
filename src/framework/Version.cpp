/*
 * Reads the version text on first demand and splits it at its '#' into three cached strings. The
 * getters share ReadVersion, so one successful read normally fills all three.
 */
#include "framework/Version.h"

#include "framework/QRNDebug.h"
#include "platform/assets/resources/Resources.h"

namespace QRN::Common {

namespace {
std::string Trim(std::string_view s) {
    const char* ws = " \t\r\n\f\v";
    size_t b = s.find_first_not_of(ws);
    // Text of nothing but whitespace ends here; substr would throw with npos as its start.
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}
} // namespace

const std::string& Version::RawVersion() {
    if (_version.empty()) ReadVersion();
    return _version;
}

const std::string& Version::BuildNumber() {
    if (_build.empty()) ReadVersion();
    return _build;
}

const std::string& Version::AppVersion() {
    if (_versionApp.empty()) ReadVersion();
    return _versionApp;
}

void Version::ResetForTests() {
    _version.clear();
    _build.clear();
    _versionApp.clear();
}

void Version::ReadVersion() {
    Platform::Resources* resources = Platform::Resources::Current();
    std::shared_ptr<Platform::TextAsset> text = resources ? resources->TryLoad<Platform::TextAsset>(kFileName) : nullptr;
    if (!text) {
        QRNDebug::LogError("Unable to load version number from resources: _version.txt");
        _version = "err";
        return;
    }
    const std::string& raw = text->text;
    size_t hash = raw.find('#');
    // Exactly one '#' is accepted; with none or several, both parts keep their earlier values. "
    // 1.4#77\n" gives "1.4" and "77", and then "v1.4(77)".
    if (hash != std::string::npos && raw.find('#', hash + 1) == std::string::npos) {
        _version = Trim(std::string_view(raw).substr(0, hash));
        _build = Trim(std::string_view(raw).substr(hash + 1));
    }
    _versionApp = "v" + _version + "(" + _build + ")";
    // Comes last because raw refers to the string inside the asset.
    resources->Unload(text);
}

} // namespace QRN::Common
