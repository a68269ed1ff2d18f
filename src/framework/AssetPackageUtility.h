#pragma once
// Platform folder names of the asset packages.

#include <string>

namespace QRN::Common {

enum class RuntimePlatform { OSXPlayer, WindowsPlayer, IPhonePlayer, Android, WebGLPlayer, LinuxPlayer, Other };

class Utility {
public:
    // The folder name of the running platform ("Linux" for this desktop build).
    static std::string GetPlatformName() { return GetPlatformForAssetPackages(RuntimePlatform::LinuxPlayer); }

    // Empty for platforms that have no package folder.
    static std::string GetPlatformForAssetPackages(RuntimePlatform platform) {
        switch (platform) {
            case RuntimePlatform::OSXPlayer: return "OSX";
            case RuntimePlatform::WindowsPlayer: return "Windows";
            case RuntimePlatform::IPhonePlayer: return "iOS";
            case RuntimePlatform::Android: return "Android";
            case RuntimePlatform::WebGLPlayer: return "WebGL";
            case RuntimePlatform::LinuxPlayer: return "Linux";
            case RuntimePlatform::Other: break;
        }
        return {};
    }
};

} // namespace QRN::Common
