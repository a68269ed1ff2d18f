#pragma once
// Turns the content files under assets/Resources/ into a KX_Database. Every problem is reported
// with its file and entry, and what can be loaded is loaded. A campaign, mission or product that
// refers to anything missing is left out whole, and so is whatever refers to it in turn.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/KX_Database.h"

namespace Platform {
class Resources;
}

namespace QRN::KX {

class KX_ContentLoader {
public:
    static constexpr const char* kDatabasePath = "Database/Database";

    // Loads the root file at a resource path (no extension) and the files it lists. Each problem is
    // logged as an error and appended to `problems`. Null only when the root file cannot be read.
    static std::shared_ptr<KX_Database> Load(Platform::Resources& resources, const std::string& rootPath,
                                             std::vector<std::string>* problems = nullptr);

    // The same from any source of file texts by resource path (tests, tools).
    using TextSource = std::function<std::optional<std::string>(const std::string& path)>;
    static std::shared_ptr<KX_Database> Load(const TextSource& source, const std::string& rootPath,
                                             std::vector<std::string>* problems = nullptr);

    // Lets Resources::Load<KX_Database>(path) read database files; the loaded database becomes current.
    static void RegisterResourceLoader(Platform::Resources& resources);
};

} // namespace QRN::KX
