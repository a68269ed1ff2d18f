#include "platform/system/FileSystem.h"

#include "platform/system/FileWriteQueue.h"
#include "platform/system/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace Platform {
namespace fs = std::filesystem;

namespace {

// Logged, or handed to a caller that asked for the reason instead.
void Fail(std::string_view what, const fs::path& path, const std::string& reason, std::string* error = nullptr) {
    std::string message = "FileSystem: cannot " + std::string(what) + " '" + path.string() + "': " + reason;
    if (error) *error = std::move(message);
    else Log::Error(message);
}

std::string ErrnoText(int error) { return std::strerror(error); }

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

constexpr uint64_t kNoLimit = UINT64_MAX;

std::string TooLarge(uint64_t maxBytes) { return "it is larger than " + std::to_string(maxBytes) + " bytes"; }

// A first read for a file that tells no size (a pipe, a /proc file, an empty file).
constexpr size_t kUntoldSizeRead = 4096;

// Reads straight into the buffer: sized from fstat with one byte more, so that a file grown since
// it was measured is noticed and read on; past maxBytes, refused. `toldSize` is a regular file's
// size where the caller has just asked.
template <class Buffer>
std::optional<Buffer> ReadOpen(int fd, const fs::path& path, uint64_t maxBytes, std::string* error,
                               std::optional<uint64_t> toldSize = std::nullopt) {
    bool regular = toldSize.has_value();
    uint64_t told = toldSize.value_or(0);
    if (!regular) {
        struct stat info {};
        if (::fstat(fd, &info) == 0) {
            if (S_ISDIR(info.st_mode)) {
                Fail("read", path, "it is a directory", error);
                return std::nullopt;
            }
            regular = S_ISREG(info.st_mode);
            told = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
        }
    }
    if (told > maxBytes) {
        Fail("read", path, TooLarge(maxBytes), error);
        return std::nullopt;
    }
    // A buffer this full holds more than maxBytes.
    const uint64_t limit = maxBytes == kNoLimit ? kNoLimit : maxBytes + 1;
    try {
        Buffer buffer;
        buffer.resize(static_cast<size_t>(std::min(told > 0 ? told + 1 : kUntoldSizeRead, limit)));
        size_t filled = 0;
        for (;;) {
            if (filled == buffer.size()) {
                // The size told before may be stale (a file still being written) or absent (a pipe).
                if (filled > maxBytes) {
                    Fail("read", path, TooLarge(maxBytes), error);
                    return std::nullopt;
                }
                buffer.resize(static_cast<size_t>(std::min(uint64_t{filled} * 2, limit)));
            }
            const size_t wanted = buffer.size() - filled;
            ssize_t got = ::read(fd, buffer.data() + filled, wanted);
            if (got < 0) {
                if (errno == EINTR) continue;
                Fail("read", path, ErrnoText(errno), error);
                return std::nullopt;
            }
            if (got == 0) break;
            filled += static_cast<size_t>(got);
            // A regular file that gave all it told and then less than asked is at its end.
            if (regular && told > 0 && filled >= told && static_cast<size_t>(got) < wanted) break;
        }
        buffer.resize(filled);
        return buffer;
    } catch (const std::exception& e) {
        Fail("read", path, e.what(), error);
        return std::nullopt;
    }
}

template <class Buffer>
std::optional<Buffer> ReadAll(const fs::path& path, uint64_t maxBytes, std::string* error) {
    FileWriteQueue::WaitFor(path);
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) {
        Fail("read", path, ErrnoText(errno), error);
        return std::nullopt;
    }
    return ReadOpen<Buffer>(file.Get(), path, maxBytes, error);
}

bool WriteFile(const fs::path& path, std::span<const uint8_t> bytes, int flags, std::string_view what) {
    FileWriteQueue::WaitFor(path);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    if (fd < 0) {
        Fail(what, path, ErrnoText(errno));
        return false;
    }
    if (!WriteAll(fd, bytes.data(), bytes.size())) {
        int error = errno;
        ::close(fd);
        Fail(what, path, ErrnoText(error));
        return false;
    }
    if (::close(fd) != 0) {
        Fail(what, path, ErrnoText(errno));
        return false;
    }
    return true;
}

} // namespace

bool FileSystem::Exists(const Path& path) {
    FileWriteQueue::WaitFor(path);
    std::error_code ec;
    auto status = fs::status(path, ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

bool FileSystem::DirectoryExists(const Path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<std::string> FileSystem::ReadText(const Path& path) { return ReadAll<std::string>(path, kNoLimit, nullptr); }

std::optional<std::vector<uint8_t>> FileSystem::ReadBytes(const Path& path) {
    return ReadAll<std::vector<uint8_t>>(path, kNoLimit, nullptr);
}

std::optional<std::string> FileSystem::ReadText(const Path& path, uint64_t maxBytes, std::string* error) {
    return ReadAll<std::string>(path, maxBytes, error);
}

std::optional<std::vector<uint8_t>> FileSystem::ReadBytes(const Path& path, uint64_t maxBytes, std::string* error) {
    return ReadAll<std::vector<uint8_t>>(path, maxBytes, error);
}

std::optional<std::string> FileSystem::ReadText(const FileHandle& file, const Path& path, uint64_t maxBytes,
                                                std::string* error, std::optional<uint64_t> size) {
    if (!file) {
        Fail("read", path, ErrnoText(EBADF), error);
        return std::nullopt;
    }
    return ReadOpen<std::string>(file.Get(), path, maxBytes, error, size);
}

bool FileSystem::WriteText(const Path& path, std::string_view text) { return WriteBytes(path, AsBytes(text)); }

bool FileSystem::WriteBytes(const Path& path, std::span<const uint8_t> bytes) {
    return WriteFile(path, bytes, O_TRUNC, "write");
}

bool FileSystem::WriteAtomic(const Path& path, std::string_view text, std::string* error) {
    return WriteAtomic(path, AsBytes(text), error);
}

namespace {
constexpr std::string_view kTempMark = ".tmp-";
constexpr size_t kTempSuffix = 6;  // mkstemp's XXXXXX
} // namespace

bool FileSystem::IsAtomicLeftoverName(std::string_view name) {
    // "." + target name + ".tmp-" + six letters or digits
    if (name.size() < 1 + 1 + kTempMark.size() + kTempSuffix || name.front() != '.') return false;
    const std::string_view tail = name.substr(name.size() - kTempSuffix);
    if (!std::all_of(tail.begin(), tail.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) return false;
    return name.substr(name.size() - kTempSuffix - kTempMark.size(), kTempMark.size()) == kTempMark;
}

int FileSystem::SweepAtomicLeftovers(const Path& folder, std::chrono::seconds minAge) {
    int removed = 0;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    const auto now = fs::file_time_type::clock::now();
    // Symbolic links are neither followed nor removed: only what the app itself wrote goes.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code entryError;
        if (!entry.is_regular_file(entryError) || entry.is_symlink(entryError)) continue;
        if (!IsAtomicLeftoverName(entry.path().filename().string())) continue;
        const auto modified = entry.last_write_time(entryError);
        if (entryError || now - modified < minAge) continue;
        if (fs::remove(entry.path(), entryError)) {
            ++removed;
        } else if (entryError) {
            Log::Warning("FileSystem: cannot remove the leftover " + entry.path().string() + ": " + entryError.message());
        }
    }
    if (removed > 0) Log::Info("FileSystem: removed " + std::to_string(removed) + " leftover temporary files under " + folder.string());
    return removed;
}

bool FileSystem::WriteAtomic(const Path& path, std::span<const uint8_t> bytes, std::string* error) {
    if (path.filename().empty()) {
        Fail("write", path, "no file name", error);
        return false;
    }
    // After the queued writes of the path, never beside them (on the writer thread: at once).
    FileWriteQueue::WaitFor(path);
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::string pattern = (folder / ("." + path.filename().string() + std::string(kTempMark) + "XXXXXX")).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        Fail("write", path, "temporary file: " + ErrnoText(errno), error);
        return false;
    }
    const fs::path temp = pattern;
    auto abandon = [&](const std::string& reason) {
        ::close(fd);
        ::unlink(temp.c_str());
        Fail("write", path, reason, error);
        return false;
    };
    // mkstemp makes the file private; keep the target's mode, or the usual one for a new file.
    struct stat info {};
    mode_t mode = (::stat(path.c_str(), &info) == 0) ? (info.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    if (!WriteAll(fd, bytes.data(), bytes.size())) return abandon(ErrnoText(errno));
    if (::fsync(fd) != 0) return abandon("flush: " + ErrnoText(errno));
    if (::close(fd) != 0) {
        int code = errno;
        ::unlink(temp.c_str());
        Fail("write", path, ErrnoText(code), error);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int code = errno;
        ::unlink(temp.c_str());
        Fail("write", path, "rename: " + ErrnoText(code), error);
        return false;
    }
    // Make the rename itself durable; best effort, the data is already in place.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool FileSystem::AppendText(const Path& path, std::string_view text) {
    return WriteFile(path, AsBytes(text), O_APPEND, "append to");
}

bool FileSystem::Copy(const Path& from, const Path& to, bool overwrite) {
    FileWriteQueue::WaitFor(from);
    FileWriteQueue::WaitFor(to);
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) {
        Fail("copy", from, "no such file");
        return false;
    }
    if (!overwrite && fs::exists(to, ec)) {
        Fail("copy to", to, "the target exists");
        return false;
    }
    if (overwrite) {
        // Backups are copied over each other; a copy that fails part-way must not cost the old target.
        auto bytes = ReadBytes(from);
        return bytes && WriteAtomic(to, std::span<const uint8_t>(*bytes));
    }
    fs::copy_file(from, to, fs::copy_options::none, ec);
    if (ec) {
        Fail("copy to", to, ec.message());
        return false;
    }
    return true;
}

bool FileSystem::Move(const Path& from, const Path& to) {
    FileWriteQueue::WaitFor(from);
    FileWriteQueue::WaitFor(to);
    std::error_code ec;
    if (!fs::exists(from, ec)) {
        Fail("move", from, "no such file");
        return false;
    }
    fs::rename(from, to, ec);
    if (!ec) return true;
    if (ec != std::errc::cross_device_link) {
        Fail("move to", to, ec.message());
        return false;
    }
    if (!Copy(from, to, true)) return false;
    return Delete(from);
}

bool FileSystem::Delete(const Path& path) {
    FileWriteQueue::WaitFor(path);
    std::error_code ec;
    auto status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status)) return true;
    if (fs::is_directory(status)) {
        Fail("delete", path, "it is a directory");
        return false;
    }
    fs::remove(path, ec);
    if (ec) {
        Fail("delete", path, ec.message());
        return false;
    }
    return true;
}

bool FileSystem::CreateDirectory(const Path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        Fail("create the folder", path, ec.message());
        return false;
    }
    if (!fs::is_directory(path, ec)) {
        Fail("create the folder", path, "a file is in the way");
        return false;
    }
    return true;
}

bool FileSystem::DeleteDirectory(const Path& path) {
    FileWriteQueue::WaitForAll();
    std::error_code ec;
    auto status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status)) return true;
    if (!fs::is_directory(status)) {
        Fail("delete the folder", path, "it is not a folder");
        return false;
    }
    fs::remove_all(path, ec);
    if (ec) {
        Fail("delete the folder", path, ec.message());
        return false;
    }
    return true;
}

std::optional<std::vector<FileSystem::Path>> FileSystem::ListFiles(const Path& dir) {
    FileWriteQueue::WaitForAll();
    std::error_code ec;
    std::vector<Path> files;
    try {
        fs::directory_iterator it(dir, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            std::error_code typeError;
            if (it->is_regular_file(typeError)) files.push_back(it->path());
        }
    } catch (const std::exception& e) {
        Fail("list", dir, e.what());
        return std::nullopt;
    }
    if (ec) {
        Fail("list", dir, ec.message());
        return std::nullopt;
    }
    std::sort(files.begin(), files.end());
    return files;
}

AppendStream::AppendStream(const fs::path& path, Mode mode) { Open(path, mode); }

AppendStream::~AppendStream() { Close(); }

AppendStream::AppendStream(AppendStream&& other) noexcept
    : _file(std::exchange(other._file, nullptr)), _path(std::move(other._path)) {}

AppendStream& AppendStream::operator=(AppendStream&& other) noexcept {
    if (this != &other) {
        Close();
        _file = std::exchange(other._file, nullptr);
        _path = std::move(other._path);
    }
    return *this;
}

bool AppendStream::Open(const fs::path& path, Mode mode) {
    Close();
    FileWriteQueue::WaitFor(path);
    _path = path;
    // "e": close-on-exec, so a launched opener does not inherit the log files.
    _file = std::fopen(path.c_str(), mode == Mode::Append ? "abe" : "wbe");
    if (!_file) {
        Fail("open", path, ErrnoText(errno));
        return false;
    }
    return true;
}

bool AppendStream::Write(std::string_view text) {
    if (!_file) {
        Fail("write to", _path, "the stream is not open");
        return false;
    }
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), _file) != text.size()) {
        Fail("write to", _path, ErrnoText(errno));
        return false;
    }
    return true;
}

bool AppendStream::WriteLine(std::string_view text) { return Write(text) && Write("\n"); }

bool AppendStream::Flush() {
    if (!_file) {
        Fail("flush", _path, "the stream is not open");
        return false;
    }
    if (std::fflush(_file) != 0) {
        Fail("flush", _path, ErrnoText(errno));
        return false;
    }
    return true;
}

bool AppendStream::Close() {
    if (!_file) return true;
    int result = std::fclose(_file);
    _file = nullptr;
    if (result != 0) {
        Fail("close", _path, ErrnoText(errno));
        return false;
    }
    return true;
}

} // namespace Platform
