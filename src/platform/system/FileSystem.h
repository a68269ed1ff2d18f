#pragma once
// File operations that report failure instead of throwing: every failure is one Log::Error line
// naming the path and the reason, answered with false or nullopt. A call on a path first waits for
// the writes FileWriteQueue holds for it, so it sees them as done.

#include <cstdint>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/FileHandle.h"

namespace Platform {

class FileSystem {
public:
    using Path = std::filesystem::path;

    // A regular file (or anything that is not a directory) exists at path.
    static bool Exists(const Path& path);
    static bool DirectoryExists(const Path& path);

    static std::optional<std::string> ReadText(const Path& path);
    static std::optional<std::vector<uint8_t>> ReadBytes(const Path& path);
    // At most maxBytes: a larger file is refused before anything is read (and one that grows past
    // the limit while it is read, or does not tell its size, once the limit is passed), so a huge
    // file never fills memory. The reason is logged, or given in *error instead when asked for.
    static std::optional<std::string> ReadText(const Path& path, uint64_t maxBytes, std::string* error = nullptr);
    static std::optional<std::vector<uint8_t>> ReadBytes(const Path& path, uint64_t maxBytes, std::string* error = nullptr);
    // The same read from a file already open for reading (ContainedRoot::Open); `path` only names
    // it in messages. `size`: a regular file's size where the opener has just asked for it, so it
    // is not asked again (a file grown since is still read whole).
    static std::optional<std::string> ReadText(const FileHandle& file, const Path& path, uint64_t maxBytes,
                                               std::string* error = nullptr,
                                               std::optional<uint64_t> size = std::nullopt);

    // Replace the file's content (created when missing). A failure part-way can leave a partial
    // file; use WriteAtomic where that matters.
    static bool WriteText(const Path& path, std::string_view text);
    static bool WriteBytes(const Path& path, std::span<const uint8_t> bytes);

    // Write a temporary file in the same folder, flush it to disk and rename it over the target.
    // On any failure the target keeps its old content and the temporary file is removed; the
    // reason is logged, or given in *error instead when asked for.
    static bool WriteAtomic(const Path& path, std::string_view text, std::string* error = nullptr);
    static bool WriteAtomic(const Path& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
    // Removes the temporary files that interrupted atomic writes left under folder (and its
    // subfolders): only files named as WriteAtomic names them (".<name>.tmp-XXXXXX") and untouched
    // for longer than minAge, so a write still under way elsewhere keeps its file. Returns how
    // many were removed.
    static int SweepAtomicLeftovers(const Path& folder, std::chrono::seconds minAge = std::chrono::minutes(10));
    // True for a name WriteAtomic gives its temporary files.
    static bool IsAtomicLeftoverName(std::string_view fileName);

    static bool AppendText(const Path& path, std::string_view text);

    // Copy a file; with overwrite false an existing target is a failure. An overwrite replaces the
    // target the way WriteAtomic does, so a failed copy leaves it as it was.
    static bool Copy(const Path& from, const Path& to, bool overwrite);
    // Rename, or copy and delete across file systems. An existing target is replaced.
    static bool Move(const Path& from, const Path& to);
    // Delete a file. A missing file counts as deleted (true); a directory is refused.
    static bool Delete(const Path& path);
    // Create the folder and its parents; true when it exists afterwards.
    static bool CreateDirectory(const Path& path);
    // Delete a folder and everything in it. A missing folder counts as deleted (true).
    static bool DeleteDirectory(const Path& path);
    // The regular files directly inside dir (full paths), sorted by name.
    static std::optional<std::vector<Path>> ListFiles(const Path& dir);
};

// A file held open for writing across calls (game logs). Writes are buffered in the process; Flush hands
// them to the system. Every failure is logged and answered false.
class AppendStream {
public:
    enum class Mode { Append, Truncate };

    AppendStream() = default;
    explicit AppendStream(const std::filesystem::path& path, Mode mode = Mode::Append);
    ~AppendStream();
    AppendStream(const AppendStream&) = delete;
    AppendStream& operator=(const AppendStream&) = delete;
    AppendStream(AppendStream&& other) noexcept;
    AppendStream& operator=(AppendStream&& other) noexcept;

    // Closes any open file first. The folder must exist.
    bool Open(const std::filesystem::path& path, Mode mode = Mode::Append);
    bool Write(std::string_view text);
    // text followed by "\n".
    bool WriteLine(std::string_view text);
    bool Flush();
    bool Close();
    bool IsOpen() const { return _file != nullptr; }
    const std::filesystem::path& FilePath() const { return _path; }

private:
    std::FILE* _file = nullptr;
    std::filesystem::path _path;
};

} // namespace Platform
