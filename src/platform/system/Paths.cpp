#include "platform/system/Paths.h"

#include "platform/system/Log.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace Platform {
namespace fs = std::filesystem;

namespace {

struct PathState {
    std::mutex mutex;
    std::optional<fs::path> persistent;
    bool persistentReady = false;
    bool persistentSet = false;
    std::optional<fs::path> cache;
    std::optional<fs::path> assets;
    std::optional<fs::path> install;
};

PathState& State() {
    static PathState state;
    return state;
}

// Runs `fn` on the state under its lock and hands back what it returns.
template <class F>
auto Locked(F&& fn) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    return fn(s);
}

fs::path Absolute(const fs::path& path) {
    std::error_code ec;
    fs::path result = fs::absolute(path, ec);
    return ec ? path.lexically_normal() : result.lexically_normal();
}

// The user's folder of an XDG kind: $<variable>/kx-companion, else ~/<fallback>/kx-companion.
std::optional<fs::path> UserFolder(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    // XDG says a relative value is to be ignored.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "kx-companion";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / fallback / "kx-companion";
    return std::nullopt;
}

fs::path DefaultPersistentPath() {
    if (auto folder = UserFolder("XDG_DATA_HOME", ".local/share")) return *folder;
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    Log::Warning("Paths: neither XDG_DATA_HOME nor HOME is set; keeping data in the temporary folder");
    return (ec ? fs::path("/tmp") : temp) / "kx-companion";
}

fs::path DefaultAssetsRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        // Development builds sit a few folders below the source tree's assets/.
        for (int depth = 0; depth < 6 && !dir.empty(); ++depth) {
            fs::path candidate = dir / "assets";
            if (fs::is_directory(candidate, ec)) return candidate;
            if (dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
    }
    return Absolute("assets");
}

// The normalised, symlink-resolved form used for containment checks.
std::optional<fs::path> Resolved(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) return std::nullopt;
    fs::path canonical = fs::weakly_canonical(absolute.lexically_normal(), ec);
    if (ec) return std::nullopt;
    return canonical.lexically_normal();
}

} // namespace

void Paths::SetPersistentDataPath(fs::path path) {
    Locked([&](PathState& s) {
        s.persistent = Absolute(path);
        s.persistentReady = false;
        s.persistentSet = true;
    });
}

void Paths::SetCachePath(fs::path path) { Locked([&](PathState& s) { s.cache = Absolute(path); }); }

fs::path Paths::CachePath() {
    auto chosen = Locked([](PathState& s) -> std::optional<fs::path> {
        if (s.cache) return s.cache;
        if (s.persistentSet) return *s.persistent / "Cache";
        return std::nullopt;
    });
    if (chosen) return *chosen;
    if (auto folder = UserFolder("XDG_CACHE_HOME", ".cache")) return Absolute(*folder);
    return PersistentDataPath() / "Cache";
}

fs::path Paths::PersistentDataPath() {
    return Locked([](PathState& s) {
        if (!s.persistent) s.persistent = Absolute(DefaultPersistentPath());
        if (!s.persistentReady) {
            std::error_code ec;
            fs::create_directories(*s.persistent, ec);
            if (ec) {
                Log::Error("Paths: cannot create the data folder '" + s.persistent->string() + "': " + ec.message());
            } else {
                s.persistentReady = true;
            }
        }
        return *s.persistent;
    });
}

void Paths::SetAssetsRoot(fs::path path) { Locked([&](PathState& s) { s.assets = Absolute(path); }); }

fs::path Paths::AssetsRoot() {
    return Locked([](PathState& s) {
        if (!s.assets) s.assets = Absolute(DefaultAssetsRoot());
        return *s.assets;
    });
}

fs::path Paths::ResourcesPath() { return AssetsRoot() / "Resources"; }

void Paths::SetInstallPath(fs::path path) { Locked([&](PathState& s) { s.install = Absolute(path); }); }

fs::path Paths::InstallPath() {
    // Unlocked before falling back: AssetsRoot takes the lock itself.
    if (auto install = Locked([](PathState& s) { return s.install; })) return *install;
    return AssetsRoot() / "StreamingAssets";
}

std::string Paths::InstallPathUrl() { return "file://" + Absolute(InstallPath()).string(); }

void Paths::ResetForTests() {
    Locked([](PathState& s) {
        s.persistent.reset();
        s.persistentReady = false;
        s.persistentSet = false;
        s.cache.reset();
        s.assets.reset();
        s.install.reset();
    });
}

namespace {

bool ResolvedInside(const fs::path& resolvedRoot, const fs::path& candidate) {
    auto resolvedCandidate = Resolved(candidate);
    if (!resolvedCandidate) return false;
    auto r = resolvedRoot.begin();
    auto c = resolvedCandidate->begin();
    for (; r != resolvedRoot.end(); ++r) {
        // A trailing separator leaves an empty last element on the root.
        if (r->empty()) continue;
        if (c == resolvedCandidate->end() || *r != *c) return false;
        ++c;
    }
    return true;
}

// root / relative, refused where the name could leave the root lexically. Below the root, only a
// symlink can lead out of it: the joined parts are looked at one by one (until one does not exist,
// so nothing below it can be opened), and only a path through a link, or a part that cannot be
// looked at, is resolved and checked against the resolved root.
std::optional<fs::path> JoinInside(const fs::path& root, const std::optional<fs::path>& resolvedRoot,
                                   std::string_view relative, fs::file_type* type = nullptr) {
    if (type) *type = fs::file_type::none;
    if (!resolvedRoot) return std::nullopt;
    if (relative.empty() || relative.front() == '/') return std::nullopt;
    if (relative.find('\\') != std::string_view::npos || relative.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    fs::path joined = root;
    bool any = false;
    bool looking = true;
    bool resolve = false;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view segment = relative.substr(start, end - start);
        if (segment == "..") return std::nullopt;
        if (!segment.empty() && segment != ".") {
            joined /= std::string(segment);
            any = true;
            if (looking) {
                std::error_code ec;
                const fs::file_status part = fs::symlink_status(joined, ec);
                if (type) *type = part.type();
                if (part.type() == fs::file_type::not_found) {
                    looking = false;
                } else if (part.type() == fs::file_type::symlink || part.type() == fs::file_type::none) {
                    looking = false;
                    resolve = true;
                }
            }
        }
        start = end + 1;
    }
    if (!any) return std::nullopt;
    if (resolve && !ResolvedInside(*resolvedRoot, joined)) return std::nullopt;
    // The walk saw the last part's own type, or a missing part above it; not through a link.
    if (type && resolve) *type = fs::file_type::none;
    return joined;
}

} // namespace

bool IsInside(const fs::path& root, const fs::path& candidate) {
    auto resolvedRoot = Resolved(root);
    return resolvedRoot && ResolvedInside(*resolvedRoot, candidate);
}

std::optional<fs::path> SafeJoin(const fs::path& root, std::string_view relative) {
    return JoinInside(root, Resolved(root), relative);
}

ContainedRoot::ContainedRoot(fs::path root) : _root(std::move(root)), _resolved(Resolved(_root)) {}

std::optional<fs::path> ContainedRoot::Join(std::string_view relative, fs::file_type* type) const {
    return JoinInside(_root, _resolved, relative, type);
}

} // namespace Platform
