#pragma once
// Where the app keeps its data: the persistent data folder, the assets and the installed packages,
// plus the checked joins every module uses to put an outside name under one of those roots.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/FileHandle.h"

namespace Platform {

class Paths {
public:
    // The user's data folder. Default: $XDG_DATA_HOME/kx-companion, else ~/.local/share/kx-companion.
    // Created (with parents) on first use; a failure is logged and the path still returned.
    static void SetPersistentDataPath(std::filesystem::path path);
    static std::filesystem::path PersistentDataPath();

    // Caches that can be made again (downloaded and packed asset packages). Default: under the
    // data folder ("Cache") when that was set explicitly, else $XDG_CACHE_HOME/kx-companion, else
    // ~/.cache/kx-companion. Not created here.
    static void SetCachePath(std::filesystem::path path);
    static std::filesystem::path CachePath();

    // Preferences. Default: the data folder when that was set explicitly (a run on its own data
    // folder stays self-contained), else $XDG_CONFIG_HOME/kx-companion, else ~/.config/kx-companion.
    // Not created here.
    static void SetConfigPath(std::filesystem::path path);
    static std::filesystem::path ConfigPath();

    // The app's assets/ folder. Default: <prefix>/share/kx-companion for an executable installed
    // in <prefix>/bin, else the assets folder of the source tree the build was made from.
    static void SetAssetsRoot(std::filesystem::path path);
    static std::filesystem::path AssetsRoot();
    // Built-in resources: AssetsRoot()/"Resources".
    static std::filesystem::path ResourcesPath();

    // The installed-data folder (the build copies the packages there). Default AssetsRoot()/"StreamingAssets".
    static void SetInstallPath(std::filesystem::path path);
    static std::filesystem::path InstallPath();
    // "file://" followed by the absolute install path (not percent-encoded).
    static std::string InstallPathUrl();

    // Forget every override (tests).
    static void ResetForTests();
};

// True when candidate is root itself or lies below it once both are normalised and symlinks of
// their existing parts resolved; "a/../.." or a symlink pointing out of root is outside.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& candidate);

// root / relative for a name that came from outside. Refused (nullopt): empty names, absolute
// paths, "..", backslashes, NUL and anything that would resolve outside root (symlinks).
// "." and empty segments ("a//b") are dropped.
std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& root, std::string_view relative);

// SafeJoin under one root for many names: the root is resolved once, when this is made, so a
// join resolves only the joined path. A handle on the root, opened then too, lets a file below it
// be opened in one step.
class ContainedRoot {
public:
    explicit ContainedRoot(std::filesystem::path root);
    const std::filesystem::path& Path() const { return _root; }
    // `type`, when given, receives the joined path's type where the join already looked at it
    // (file_type::none where it did not).
    std::optional<std::filesystem::path> Join(std::string_view relative, std::filesystem::file_type* type = nullptr) const;

    // The regular file Join would accept at `relative`, opened for reading. An empty handle when
    // there is none (refused, missing, a directory or other non-file: quietly, *error left empty)
    // or when it is there but cannot be opened (logged, or given in *error when asked for).
    // Resolved by the kernel beneath the root handle; where that cannot answer, by OpenByPath.
    // `size`, when given, receives the file's size as it was when opened.
    FileHandle Open(std::string_view relative, std::string* error = nullptr, uint64_t* size = nullptr) const;
    // The same answer through the joined path: Join, then an open of the path it gives.
    FileHandle OpenByPath(std::string_view relative, std::string* error = nullptr, uint64_t* size = nullptr) const;

private:
    std::filesystem::path _root;
    std::optional<std::filesystem::path> _resolved;
    FileHandle _handle; // on the root as it was when this was made; none if it could not be opened
};

} // namespace Platform
