#include "platform/system/Paths.h"

#include "platform/system/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/openat2.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

namespace Platform {
namespace fs = std::filesystem;

namespace {

struct PathState {
    std::mutex mutex;
    std::optional<fs::path> persistent;
    bool persistentReady = false;
    bool persistentSet = false;
    std::optional<fs::path> cache;
    std::optional<fs::path> config;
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

// An installed app keeps its assets in <prefix>/share/kx-companion beside <prefix>/bin; a build
// uses the assets folder it was built from, wherever its build folder lies.
fs::path DefaultAssetsRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "kx-companion";
        if (fs::is_directory(installed / "Resources", ec)) return installed;
    }
#ifdef KX_BUILT_FROM_ASSETS_DIR
    return KX_BUILT_FROM_ASSETS_DIR;
#else
    return Absolute("assets");
#endif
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

void Paths::SetConfigPath(fs::path path) { Locked([&](PathState& s) { s.config = Absolute(path); }); }

fs::path Paths::ConfigPath() {
    auto chosen = Locked([](PathState& s) -> std::optional<fs::path> {
        if (s.config) return s.config;
        if (s.persistentSet) return *s.persistent;
        return std::nullopt;
    });
    if (chosen) return *chosen;
    if (auto folder = UserFolder("XDG_CONFIG_HOME", ".config")) return Absolute(*folder);
    return PersistentDataPath();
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
        s.config.reset();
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

// Calls fn with each part of a "/"-separated name that names something ("." and empty parts do not).
template <class F>
void ForEachPart(std::string_view name, F&& fn) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (!part.empty() && part != ".") fn(part);
        start = end + 1;
    }
}

// False where the name could leave the root, or name the root itself, before any link is looked
// at: empty, absolute, "..", backslashes, NUL, nothing but "." and empty parts.
bool LexicallyBelow(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    if (relative.find('\\') != std::string_view::npos || relative.find('\0') != std::string_view::npos) return false;
    bool any = false;
    bool up = false;
    ForEachPart(relative, [&](std::string_view part) {
        any = true;
        if (part == "..") up = true;
    });
    return any && !up;
}

// root / relative, refused where the name could leave the root lexically. Below the root, only a
// symlink can lead out of it: the joined parts are looked at one by one (until one does not exist,
// so nothing below it can be opened), and only a path through a link, or a part that cannot be
// looked at, is resolved and checked against the resolved root.
std::optional<fs::path> JoinInside(const fs::path& root, const std::optional<fs::path>& resolvedRoot,
                                   std::string_view relative, fs::file_type* type = nullptr) {
    if (type) *type = fs::file_type::none;
    if (!resolvedRoot || !LexicallyBelow(relative)) return std::nullopt;
    fs::path joined = root;
    bool looking = true;
    bool resolve = false;
    ForEachPart(relative, [&](std::string_view part) {
        joined /= std::string(part);
        if (!looking) return;
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(joined, ec);
        if (type) *type = status.type();
        if (status.type() == fs::file_type::not_found) {
            looking = false;
        } else if (status.type() == fs::file_type::symlink || status.type() == fs::file_type::none) {
            looking = false;
            resolve = true;
        }
    });
    if (resolve && !ResolvedInside(*resolvedRoot, joined)) return std::nullopt;
    // The walk saw the last part's own type, or a missing part above it; not through a link.
    if (type && resolve) *type = fs::file_type::none;
    return joined;
}

// Never waits on a pipe or takes a terminal: anything but a regular file is refused once open.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// Keeps fd when it is open on a regular file, and tells its size; a failed fstat counts as a
// failed open.
FileHandle KeepRegular(int fd, int& failure, uint64_t* size) {
    FileHandle file(fd);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        failure = errno;
        return {};
    }
    if (!S_ISREG(info.st_mode)) return {};
    if (size) *size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
    return file;
}

void OpenFailed(const fs::path& path, int failure, std::string* error) {
    std::string message = "Paths: cannot open '" + path.string() + "': " + std::strerror(failure);
    if (error) *error = std::move(message);
    else Log::Error(message);
}

// Kernels without openat2 say so once; every later open goes by path at once.
std::atomic<bool> s_noOpenat2{false};

// relative opened beneath dir, no step of it leaving dir (links included) and no /proc-style
// links followed: -1 with errno set where it is not.
int OpenBeneath(int dir, std::string_view relative) {
    open_how how{};
    how.flags = kOpenFlags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const std::string name(relative);
    long fd;
    do {
        fd = ::syscall(SYS_openat2, dir, name.c_str(), &how, sizeof how);
    } while (fd < 0 && errno == EINTR);
    return static_cast<int>(fd);
}

} // namespace

bool IsInside(const fs::path& root, const fs::path& candidate) {
    auto resolvedRoot = Resolved(root);
    return resolvedRoot && ResolvedInside(*resolvedRoot, candidate);
}

std::optional<fs::path> SafeJoin(const fs::path& root, std::string_view relative) {
    return JoinInside(root, Resolved(root), relative);
}

ContainedRoot::ContainedRoot(fs::path root)
    : _root(std::move(root)), _resolved(Resolved(_root)),
      _handle(::open(_root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

std::optional<fs::path> ContainedRoot::Join(std::string_view relative, fs::file_type* type) const {
    return JoinInside(_root, _resolved, relative, type);
}

FileHandle ContainedRoot::Open(std::string_view relative, std::string* error, uint64_t* size) const {
    if (error) error->clear();
    if (!_resolved || !LexicallyBelow(relative)) return {};
    if (_handle && !s_noOpenat2.load(std::memory_order_relaxed)) {
        const int fd = OpenBeneath(_handle.Get(), relative);
        if (fd >= 0) {
            // Beneath the root all the way, so the join accepts it too.
            int failure = 0;
            FileHandle file = KeepRegular(fd, failure, size);
            if (failure != 0) OpenFailed(_root / relative, failure, error);
            return file;
        }
        if (errno == ENOENT) return {};
        if (errno == ENOSYS) s_noOpenat2.store(true, std::memory_order_relaxed);
        // Anything else (a link that leaves the root and may come back, an absolute link, a
        // retry asked for, a refusal by a sandbox) is answered by the checked path.
    }
    return OpenByPath(relative, error, size);
}

FileHandle ContainedRoot::OpenByPath(std::string_view relative, std::string* error, uint64_t* size) const {
    if (error) error->clear();
    fs::file_type type = fs::file_type::none;
    auto joined = Join(relative, &type);
    if (!joined) return {};
    // The join saw what is there: only a regular file is opened.
    if (type != fs::file_type::none && type != fs::file_type::regular) return {};
    int fd;
    do {
        fd = ::open(joined->c_str(), kOpenFlags);
    } while (fd < 0 && errno == EINTR);
    int failure = 0;
    if (fd < 0) {
        failure = errno;
        // Where no regular file can be seen there (a link to nothing, a loop), there is no file;
        // only a file that is there but will not open is a failure to report.
        std::error_code ec;
        if (fs::is_regular_file(*joined, ec)) OpenFailed(*joined, failure, error);
        return {};
    }
    FileHandle file = KeepRegular(fd, failure, size);
    if (failure != 0) OpenFailed(*joined, failure, error);
    return file;
}

} // namespace Platform
