/*
 * Loads the content database and reports what went wrong on the way. Both ways of loading end in
 * the overload that takes a text source, which runs the load, logs the problems and stores them in
 * the database. The loader registered with the resources turns a file path back into a resource
 * path, loads from there and makes the result current.
 */
#include "content/KX_ContentLoader.h"

#include <exception>
#include <filesystem>

#include "content/ContentLoad.h"
#include "framework/QRNDebug.h"
#include "platform/assets/resources/Resources.h"
#include "platform/system/Json.h"

namespace QRN::KX {

std::shared_ptr<KX_Database> KX_ContentLoader::Load(const TextSource& source, const std::string& rootPath,
                                                    std::vector<std::string>* problems) {
    // Declared outside the try block so that problems gathered before an exception are still
    // reported.
    std::vector<std::string> found;
    std::vector<std::string> warnings;
    std::shared_ptr<KX_Database> db;
    try {
        detail::ContentLoad load(source, found);
        db = load.Run(rootPath);
        warnings = load.Warnings();
    } catch (const std::exception& e) {
        found.push_back(rootPath + ".json: " + e.what());
        // Warnings may throw after Run has already delivered a database, so the pointer is cleared
        // to make any exception mean failure.
        db.reset();
    }
    for (const std::string& p : found) Common::QRNDebug::LogError("Content: " + p);
    for (const std::string& w : warnings) Common::QRNDebug::LogWarning("Content: " + w);
    // The caller's list is extended, not replaced, and this must happen before found is moved into
    // the database.
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    if (db) {
        db->Problems = std::move(found);
        db->Warnings = std::move(warnings);
    }
    return db;
}

std::shared_ptr<KX_Database> KX_ContentLoader::Load(Platform::Resources& resources, const std::string& rootPath,
                                                    std::vector<std::string>* problems) {
    // Files are opened inside the resources folder only.
    TextSource source = [&resources](const std::string& path) {
        return resources.ReadText(path, ".json", Platform::kJsonMaxBytes);
    };
    return Load(source, rootPath, problems);
}

void KX_ContentLoader::RegisterResourceLoader(Platform::Resources& resources) {
    resources.RegisterLoader<KX_Database>({".json"}, [&resources](const std::filesystem::path& file, std::string& error) {
        // The loader is handed the file; the database's own files are resolved from its resource path.
        std::filesystem::path relative = std::filesystem::relative(file, resources.Root());
        // With the root assets/Resources, the file assets/Resources/Database/Database.json becomes
        // Database/Database. generic_string gives forward slashes on every platform.
        std::string path = relative.replace_extension().generic_string();
        auto db = KX_ContentLoader::Load(resources, path);
        // On failure the current database is left as it was, and the cast below passes on the
        // null.
        if (!db) error = "the content database could not be read";
        else KX_Database::SetCurrent(db);
        return std::static_pointer_cast<Platform::Asset>(db);
    });
}

} // namespace QRN::KX
