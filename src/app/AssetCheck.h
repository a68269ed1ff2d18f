#pragma once
// The content's pictures and sounds against what names them, for --check-content: every picture,
// atlas sprite, clip and sound group a content file names exists, and every picture and clip under
// the resources folder is named by a content file or by the code.

#include <filesystem>
#include <string>
#include <vector>

namespace App {

// Resource paths (without extension) of pictures the code names itself.
std::vector<std::string> CodeNamedPictures();

// The warnings, one line each, sorted; none for the bundled content.
std::vector<std::string> CheckAssets(const std::filesystem::path& resourcesRoot);

} // namespace App
