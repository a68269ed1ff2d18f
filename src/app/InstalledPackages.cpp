/*
 * Keeps a packed copy of the asset packages in the cache and returns its folder, packing again
 * only when needed. The assets path picks the copy's folder and the version text picks a folder
 * inside it. Freshness is judged by file times: the stamp's own change time is set against the
 * newest source, and its text is not read back. The stamp is therefore written last, after the
 * packages.
 */
#include "app/InstalledPackages.h"

#include <cstdint>
#include <cstdio>

#include "platform/assets/packages/InstalledCopy.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Log.h"
#include "platform/system/Paths.h"

namespace App {
namespace fs = std::filesystem;

namespace {

// Used both as the platform handed to the packer and as the last folder of the target, so the two
// stay in step.
constexpr const char* kPlatformFolder = "Linux";
constexpr const char* kStampFile = "packed-from.txt";

// A stable name for a folder path (FNV-1a, 64 bits).
std::string FolderKey(const std::string& path) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : path) h = (h ^ c) * 1099511628211ull;
    char text[17];
    // Padding with zeros gives each key 16 digits, which with the closing null fill the 17 bytes.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The newest change time of the sources and the version resource; nullopt when unreadable.
std::optional<fs::file_time_type> NewestSource(const fs::path& sources, const fs::path& versionFile) {
    // A version file whose time cannot be read counts as the oldest time, leaving the decision to
    // the package sources.
    std::error_code ec;
    fs::file_time_type newest = fs::last_write_time(versionFile, ec);
    if (ec) newest = fs::file_time_type::min();
    for (fs::recursive_directory_iterator it(sources, ec), end; !ec && it != end; it.increment(ec)) {
        // An entry whose time cannot be read is passed over; only a failure of the walk itself
        // gives nullopt. Folders below the root count along with files.
        std::error_code fileEc;
        const auto time = it->last_write_time(fileEc);
        if (!fileEc && time > newest) newest = time;
    }
    if (ec) return std::nullopt;
    return newest;
}

} // namespace

std::optional<fs::path> PrepareInstalledPackages(const fs::path& assets, std::string& error) {
    std::error_code ec;
    // The canonical form makes different spellings of one folder, such as a relative path or a
    // symbolic link, share one key and one copy.
    const fs::path root = fs::weakly_canonical(fs::absolute(assets, ec), ec);
    const fs::path sources = root / "Packages";
    const fs::path versionFile = root / "Resources" / "_version.txt";
    if (ec || !fs::is_directory(sources, ec)) {
        error = "the assets folder " + root.string() + " has no Packages folder (the sources of the text tables)";
        return std::nullopt;
    }
    auto versionText = Platform::FileSystem::ReadText(versionFile);
    auto version = Platform::VersionFolderName(versionText ? *versionText : std::string());
    if (!version) {
        error = versionFile.string() + ": no usable version (\"<version>#<build>\")";
        return std::nullopt;
    }
    const fs::path copy = Platform::Paths::CachePath() / "Installed" / FolderKey(root.string());
    const fs::path target = copy / "AssetBundles" / *version / kPlatformFolder;
    const fs::path stamp = copy / kStampFile;

    auto newest = NewestSource(sources, versionFile);
    if (!newest) {
        error = "cannot read the package sources in " + sources.string();
        return std::nullopt;
    }
    // A missing stamp sets the error code and so leads to packing. Equal times count as fresh, and
    // the target must exist as well, so a changed version string packs again even under a newer
    // stamp.
    const auto packedAt = fs::last_write_time(stamp, ec);
    if (!ec && packedAt >= *newest && fs::is_directory(target, ec)) return copy;

    auto packed = Platform::PackPackageSources(sources, kPlatformFolder, error);
    if (!packed) {
        // The packer's reasons are about the manifest and what it lists, not always naming it.
        error = (sources / "packages.json").string() + ": " + error;
        return std::nullopt;
    }
    bool changed = false;
    // Returning before the stamp is written leaves the old stamp, or none, in place, so a failed
    // write is not taken for a fresh copy at the next start.
    if (!Platform::WritePackedPackages(*packed, target, changed, error)) return std::nullopt;
    // The stamp names the sources, for a person looking into the cache.
    if (!Platform::FileSystem::WriteText(stamp, root.string() + "\n")) {
        error = "cannot write " + stamp.string();
        return std::nullopt;
    }
    Platform::Log::Info("Packed " + std::to_string(packed->packages.size()) + " asset packages from " + sources.string() + " into " +
                        target.string());
    return copy;
}

} // namespace App
