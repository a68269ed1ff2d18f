/*
 * Turns an authoring path into the key used for resource loading.
 */
#include "framework/RuntimeAsset.h"

namespace QRN::Common {

std::string RuntimeAssetBase::GetTrimmedPath(std::string_view path) {
    constexpr std::string_view kAssets = "Assets/";
    constexpr std::string_view kResources = "Resources/";
    // Order matters: "Assets/Resources/UI/Icon.png" gives "UI/Icon", but "Resources/Assets/A.png"
    // gives "Assets/A".
    if (path.starts_with(kAssets)) path.remove_prefix(kAssets.size());
    if (path.starts_with(kResources)) path.remove_prefix(kResources.size());
    size_t dot = path.rfind('.');
    if (dot != std::string_view::npos) path = path.substr(0, dot);
    return std::string(path);
}

} // namespace QRN::Common
