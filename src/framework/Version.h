#pragma once
// The app's version, read from the text resource "_version" ("<version>#<build>").

#include <string>

namespace QRN::Common {

class Version {
public:
    static constexpr const char* kFileName = "_version";

    // Each reads the resource while its own value is still empty.
    static const std::string& RawVersion();
    static const std::string& BuildNumber();
    // "v" + version + "(" + build + ")".
    static const std::string& AppVersion();

    // Forget what was read (tests run several runtimes).
    static void ResetForTests();

private:
    static void ReadVersion();
    static inline std::string _version;
    static inline std::string _build;
    static inline std::string _versionApp;
};

} // namespace QRN::Common
