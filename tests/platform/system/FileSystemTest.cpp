/*
 * Tests file operations that report failure through their result and a logged message instead of
 * an exception. Each test works in a temporary root, and the messages logged on the way gather in
 * "errors", which is cleared where an older message could satisfy a later check. Much of the code
 * forces failures with means the system offers, such as a folder in a file's place, missing rights
 * or a size limit, and then checks that the old content is intact and no temporary file is left.
 */
#include "platform/system/FileSystem.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace Platform {
namespace {

namespace fs = std::filesystem;

class FileSystemTest : public Testing::TempFolderTest {
protected:
    fs::path Write(const fs::path& path, std::string_view text) {
        EXPECT_TRUE(FileSystem::WriteText(path, text));
        return path;
    }
    // A failed read becomes "<missing>", so a comparison fails with a readable text instead of
    // using an empty optional.
    std::string Read(const fs::path& path) { return FileSystem::ReadText(path).value_or("<missing>"); }
    // Gives bare file names in the order of ListFiles and leaves out folders. A failed listing
    // looks the same as a folder without files.
    std::vector<fs::path> Names(const fs::path& dir) {
        std::vector<fs::path> names;
        for (const auto& p : FileSystem::ListFiles(dir).value_or(std::vector<fs::path>{})) names.push_back(p.filename());
        return names;
    }
};

TEST_F(FileSystemTest, TextAndBytesRoundTrip) {
    // Zeros, 255 and the line-end bytes 10 and 13 would not survive handling as terminated text or
    // a translation of line ends.
    const std::vector<uint8_t> bytes = {0, 1, 2, 255, 0, 10, 13};
    ASSERT_TRUE(FileSystem::WriteBytes(root / "b.bin", bytes));
    EXPECT_EQ(FileSystem::ReadBytes(root / "b.bin"), bytes);

    // The longer text goes first, so a write that failed to truncate would leave its tail behind
    // "second".
    Write(root / "t.txt", "first, longer content");
    Write(root / "t.txt", "second");
    EXPECT_EQ(Read(root / "t.txt"), "second");
    ASSERT_TRUE(FileSystem::AppendText(root / "t.txt", "+more"));
    EXPECT_EQ(Read(root / "t.txt"), "second+more");

    ASSERT_TRUE(FileSystem::WriteText(root / "empty", ""));
    // An empty file gives an empty string, which differs from the empty optional of a failed read.
    EXPECT_EQ(FileSystem::ReadText(root / "empty"), std::string());
    EXPECT_TRUE(FileSystem::Exists(root / "empty"));
    // Exists answers for files only; a folder needs DirectoryExists, and neither accepts the
    // other's kind.
    EXPECT_FALSE(FileSystem::Exists(root));
    EXPECT_TRUE(FileSystem::DirectoryExists(root));
    EXPECT_FALSE(FileSystem::DirectoryExists(root / "empty"));
}

TEST_F(FileSystemTest, ReadingWhatIsNotAFileFails) {
    for (const fs::path& path : {root / "missing.txt", root}) {
        // The root's path is also the start of the missing file's path, so without this the second
        // round could pass on the message of the first.
        errors.clear();
        EXPECT_FALSE(FileSystem::ReadText(path).has_value()) << path;
        EXPECT_FALSE(FileSystem::ReadBytes(path).has_value()) << path;
        EXPECT_TRUE(LoggedError(path.string())) << path;
    }
}

TEST_F(FileSystemTest, BoundedReadRefusesLargerFilesBeforeReadingThem) {
    // The limit is inclusive: with 100 allowed, 100 bytes are read and 101 are refused.
    Write(root / "at-limit", std::string(100, 'a'));
    Write(root / "one-over", std::string(101, 'a'));
    // A sparse terabyte: reading it whole would exhaust memory, so it must be refused unread.
    ASSERT_TRUE(FileSystem::WriteText(root / "huge", ""));
    // The shift is done in 64 bits, since 40 places would overflow an int. Growing the file this
    // way stores no data for the added range.
    fs::resize_file(root / "huge", uint64_t{1} << 40);
    struct Case {
        fs::path path;
        bool reads;
    };
    const Case cases[] = {
        {root / "at-limit", true},
        {root / "one-over", false},
        {root / "huge", false},
        {"/dev/zero", false}, // tells no size and never ends: refused once the limit is passed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::string error;
        // Given an error string, the read puts its reason there and keeps the log empty, which is
        // checked after the loop.
        EXPECT_EQ(FileSystem::ReadText(c.path, 100, &error).has_value(), c.reads);
        EXPECT_EQ(FileSystem::ReadBytes(c.path, 100, &error).has_value(), c.reads);
        if (!c.reads) EXPECT_NE(error.find("larger than 100 bytes"), std::string::npos) << error;
    }
    EXPECT_TRUE(errors.empty()) << "a reason asked for is not logged as well";
    errors.clear();
    // Without an error string the same refusal is logged.
    EXPECT_FALSE(FileSystem::ReadText(root / "huge", 100).has_value());
    EXPECT_TRUE(LoggedError("larger than 100 bytes"));
}

// An open file is read whole however its size compares with what it tells: a pipe tells none, so
// its text arrives in reads that outgrow the first one.
TEST_F(FileSystemTest, OpenFileIsReadWholeUpToTheLimit) {
    struct Case {
        const char* name;
        std::string text;
        uint64_t maxBytes;
        bool reads;
    };
    std::string longText(60000, 'p');
    // A changed letter at every seventh place makes a lost, repeated or swapped chunk visible,
    // which a plain run of "p" would hide.
    for (size_t i = 0; i < longText.size(); i += 7) longText[i] = static_cast<char>('a' + i % 26);
    const Case cases[] = {
        {"empty", "", 10, true},
        {"small", "abc", 10, true},
        {"at the limit", "0123456789", 10, true},
        {"one over", "0123456789x", 10, false},
        {"many reads", longText, UINT64_MAX, true},
        {"many reads, at the limit", longText, longText.size(), true},
        {"many reads, one over", longText, longText.size() - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        // The handle owns the descriptor and closes it at the end of the round.
        FileHandle reader(ends[0]);
        { // fits the pipe's buffer, so it can be written whole before the read
            // Closed at the end of this block, which gives the reader its end of file. With a
            // write end still open the read would wait for more data for ever.
            FileHandle writer(ends[1]);
            ASSERT_EQ(::write(writer.Get(), c.text.data(), c.text.size()), static_cast<ssize_t>(c.text.size()));
        }
        std::string error;
        auto text = FileSystem::ReadText(reader, "pipe", c.maxBytes, &error);
        EXPECT_EQ(text.has_value(), c.reads) << error;
        if (c.reads) EXPECT_EQ(text, c.text);
        else EXPECT_NE(error.find("larger than " + std::to_string(c.maxBytes) + " bytes"), std::string::npos) << error;

        // A file of the same text, which tells its size, reads the same; so does one that grew
        // after its opener took its size, or shrank.
        Write(root / "file", c.text);
        const uint64_t size = c.text.size();
        // The three values are: no size given, so the read asks for it; too small, as if the file
        // grew; and too large, as if it shrank. With ten bytes and a limit of 10, a told size of 5
        // still reads all ten, while 11 is refused although the text would fit.
        for (std::optional<uint64_t> told : {std::optional<uint64_t>(), std::optional(size / 2), std::optional(size + 1)}) {
            SCOPED_TRACE(told ? std::to_string(*told) : "asked");
            // Opened anew for each value, because a read moves the position in the file.
            FileHandle file(::open((root / "file").c_str(), O_RDONLY | O_CLOEXEC));
            // The result is compared with that of the pipe, which is empty when the text is over
            // the limit, so one comparison covers both outcomes.
            auto read = FileSystem::ReadText(file, root / "file", c.maxBytes, &error, told);
            if (told == size + 1 && size + 1 > c.maxBytes) EXPECT_FALSE(read.has_value()); // refused as told
            else EXPECT_EQ(read, text);
        }
    }
    std::string error;
    // A handle without a descriptor fails too, and the path passed along serves to name the source
    // in the message.
    EXPECT_FALSE(FileSystem::ReadText(FileHandle(), root / "none", 10, &error).has_value());
    EXPECT_NE(error.find((root / "none").string()), std::string::npos) << error;
    EXPECT_TRUE(errors.empty());
}

TEST_F(FileSystemTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    Write(root / "save.json", "old");
    ASSERT_TRUE(FileSystem::WriteAtomic(root / "save.json", std::string_view("new")));
    EXPECT_EQ(Read(root / "save.json"), "new");
    ASSERT_TRUE(FileSystem::WriteAtomic(root / "fresh.json", std::string_view("x")));
    // The whole listing is compared, so a forgotten temporary file would show up as an extra name.
    EXPECT_EQ(Names(root), (std::vector<fs::path>{"fresh.json", "save.json"}));
    // Temporary files are often readable by their owner alone; the finished file must be readable
    // by others as well.
    EXPECT_EQ(fs::status(root / "fresh.json").permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(FileSystemTest, FailedAtomicWriteLeavesTheTargetAsItWas) {
    // A directory in the target's place: the rename fails even for root.
    fs::create_directories(root / "isdir" / "child");
    EXPECT_FALSE(FileSystem::WriteAtomic(root / "isdir", std::string_view("data")));
    EXPECT_TRUE(fs::is_directory(root / "isdir" / "child"));
    // The listing skips the folder, so an empty result means that the temporary file was removed
    // after the rename failed.
    EXPECT_EQ(Names(root), std::vector<fs::path>{});
    EXPECT_TRUE(LoggedError((root / "isdir").string()));

    // A regular file where the folder should be.
    Write(root / "blocker", "keep");
    EXPECT_FALSE(FileSystem::WriteAtomic(root / "blocker" / "save.json", std::string_view("data")));
    EXPECT_EQ(Read(root / "blocker"), "keep");
}

TEST_F(FileSystemTest, FailedAtomicWriteInAReadOnlyFolderKeepsTheTarget) {
    fs::create_directories(root / "ro");
    Write(root / "ro" / "save.json", "old");
    // Without write permission on the folder no new file can be made in it, though save.json
    // itself stays writable. The write must fail and not fall back to changing the file in place.
    fs::permissions(root / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    // Root may write regardless of the permission bits, and then the failure this test needs
    // cannot occur.
    if (::access((root / "ro").c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(FileSystem::WriteAtomic(root / "ro" / "save.json", std::string_view("new")));
    EXPECT_EQ(Read(root / "ro" / "save.json"), "old");
    EXPECT_EQ(Names(root / "ro"), std::vector<fs::path>{"save.json"});
}

TEST_F(FileSystemTest, OperationsUnderAFileFailCleanly) {
    Write(root / "blocker", "keep");
    Write(root / "source", "src");
    // A path below a regular file cannot exist, so each call meets the same obstacle without
    // depending on the user's rights.
    const fs::path target = root / "blocker" / "x";
    const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
        {"WriteText", [&] { return FileSystem::WriteText(target, "a"); }},
        {"WriteBytes", [&] { return FileSystem::WriteBytes(target, std::vector<uint8_t>{1}); }},
        {"WriteAtomic", [&] { return FileSystem::WriteAtomic(target, std::string_view("a")); }},
        {"AppendText", [&] { return FileSystem::AppendText(target, "a"); }},
        {"CreateDirectory", [&] { return FileSystem::CreateDirectory(target / "sub"); }},
        {"Copy", [&] { return FileSystem::Copy(root / "source", target, true); }},
        {"Move", [&] { return FileSystem::Move(root / "source", target); }},
        {"ListFiles", [&] { return FileSystem::ListFiles(target).has_value(); }},
        {"AppendStream", [&] { return AppendStream(target).IsOpen(); }},
    };
    for (const auto& [name, call] : cases) {
        errors.clear();
        // Starts as true, so a call that throws before giving a result fails the next check as
        // well.
        bool result = true;
        EXPECT_NO_THROW(result = call()) << name;
        EXPECT_FALSE(result) << name;
        EXPECT_TRUE(LoggedError(target.string())) << name;
    }
    EXPECT_EQ(Read(root / "blocker"), "keep");
    // Copy and Move were both given this file; a failed move must not lose its source.
    EXPECT_EQ(Read(root / "source"), "src");
}

// Writes past a few bytes fail (EFBIG) while it lives: a write that breaks off part-way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write fail with an error instead, so this must come before the limit is set.
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &_old);
        rlimit limit = _old;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        _active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores in reverse order: the signal must stay ignored for as long as the low limit holds.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }
    bool Active() const { return _active; }

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
    bool _active = false;
};

TEST_F(FileSystemTest, AWriteThatBreaksOffLeavesTheTargetAsItWas) {
    // Far more than the 64 bytes allowed below, so the write starts and then breaks off part-way.
    const std::string big(4096, 'x');
    Write(root / "source", big);
    const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
        {"WriteAtomic", [&] { return FileSystem::WriteAtomic(root / "target", std::string_view(big)); }},
        {"Copy with overwrite", [&] { return FileSystem::Copy(root / "source", root / "target", true); }},
    };
    for (const auto& [name, call] : cases) {
        Write(root / "target", "old content");
        bool result = true;
        {
            // The limit applies to the whole process, so it covers just the call; the checks and
            // their output run after it is lifted.
            FileSizeLimit limit(64);
            ASSERT_TRUE(limit.Active());
            result = call();
        }
        EXPECT_FALSE(result) << name;
        EXPECT_EQ(Read(root / "target"), "old content") << name;
        // The partial data must be gone too: no third file may remain beside the source and the
        // target.
        EXPECT_EQ(Names(root), (std::vector<fs::path>{"source", "target"})) << name;
    }
}

// Only stale files named as an atomic write names its temporary file go; nothing else is touched.
TEST_F(FileSystemTest, SweepRemovesOnlyStaleAtomicLeftovers) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    struct Case {
        fs::path path;
        bool stale;
        bool removed;
    };
    // A name qualifies when it has a leading dot, a target name, ".tmp-" and then exactly six
    // letters or digits up to its end. The first two cases fit and are old enough, and the second
    // also shows that the sweep goes down into subfolders.
    const Case cases[] = {
        {root / ".prefs.json.tmp-Ab12Cd", true, true},
        {root / "cache" / "deep" / ".0123abcd.bundle.tmp-zzzzzz", true, true},
        {root / ".prefs.json.tmp-Ab12Cd.fresh", true, false},
        {root / ".prefs.json.tmp-Ab12C", true, false},    // five letters
        {root / "prefs.json.tmp-Ab12Cd", true, false},    // no leading dot
        {root / ".prefs.json.tmp-Ab_2Cd", true, false},
        {root / ".tmp-Ab12Cd", true, false},              // no target name
        {root / "notes.txt", true, false},
        {root / ".save0.json.tmp-qwerty", false, false},  // a write that may still be under way
    };
    for (const auto& c : cases) {
        fs::create_directories(c.path.parent_path());
        Write(c.path, "partial");
        // Set after the write, which would otherwise bring the time back to now.
        if (c.stale) fs::last_write_time(c.path, old);
    }
    fs::create_directories(root / ".folder.tmp-abcdef");
    fs::create_directories(root / "outside");
    Write(root / "outside" / "kept", "x");
    fs::create_symlink(root / "outside" / "kept", root / ".link.tmp-abcdef");

    // The result counts the removed files, here the two cases marked as removed.
    EXPECT_EQ(FileSystem::SweepAtomicLeftovers(root), 2);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(c.path), !c.removed) << c.path;
    EXPECT_TRUE(fs::is_directory(root / ".folder.tmp-abcdef"));
    EXPECT_TRUE(fs::is_symlink(root / ".link.tmp-abcdef"));
    EXPECT_EQ(Read(root / "outside" / "kept"), "x");
    // A folder that does not exist counts as nothing to sweep.
    EXPECT_EQ(FileSystem::SweepAtomicLeftovers(root / "missing"), 0);
}

TEST_F(FileSystemTest, CopyHonoursOverwrite) {
    Write(root / "a", "A");
    Write(root / "b", "B");
    // Without overwrite an existing target makes the copy fail and keeps its content; the third
    // copy shows that the flag does not matter when the target is new.
    EXPECT_FALSE(FileSystem::Copy(root / "a", root / "b", false));
    EXPECT_EQ(Read(root / "b"), "B");
    EXPECT_TRUE(FileSystem::Copy(root / "a", root / "b", true));
    EXPECT_EQ(Read(root / "b"), "A");
    EXPECT_TRUE(FileSystem::Copy(root / "a", root / "c", false));
    EXPECT_EQ(Read(root / "c"), "A");
    EXPECT_FALSE(FileSystem::Copy(root / "missing", root / "d", true));
    // A copy without a source must not leave an empty target behind.
    EXPECT_FALSE(FileSystem::Exists(root / "d"));
}

TEST_F(FileSystemTest, MoveAndDelete) {
    Write(root / "a", "A");
    Write(root / "b", "B");
    // Move has no overwrite flag and replaces an existing target, unlike Copy when called without
    // overwrite.
    EXPECT_TRUE(FileSystem::Move(root / "a", root / "b"));
    EXPECT_FALSE(FileSystem::Exists(root / "a"));
    EXPECT_EQ(Read(root / "b"), "A");
    EXPECT_FALSE(FileSystem::Move(root / "a", root / "c"));

    EXPECT_TRUE(FileSystem::Delete(root / "b"));
    EXPECT_FALSE(FileSystem::Exists(root / "b"));
    // Deleting a file that is not there succeeds, since the wanted state already holds.
    EXPECT_TRUE(FileSystem::Delete(root / "never-there"));
    fs::create_directories(root / "dir");
    // Delete is for files: even an empty folder is refused and stays.
    EXPECT_FALSE(FileSystem::Delete(root / "dir"));
    EXPECT_TRUE(fs::is_directory(root / "dir"));
}

TEST_F(FileSystemTest, FoldersAreCreatedListedAndDeleted) {
    ASSERT_TRUE(FileSystem::CreateDirectory(root / "x" / "y" / "z"));
    // Creating a folder that already exists succeeds, so callers need not check first.
    EXPECT_TRUE(FileSystem::CreateDirectory(root / "x" / "y" / "z"));
    Write(root / "x" / "b.txt", "");
    Write(root / "x" / "a.txt", "");
    Write(root / "x" / "C.txt", "");
    // The files were made in the order b, a, C, so the order comes from ListFiles. It compares
    // character codes, which puts the capital "C" before "a".
    EXPECT_EQ(Names(root / "x"), (std::vector<fs::path>{"C.txt", "a.txt", "b.txt"}));
    EXPECT_EQ(FileSystem::ListFiles(root / "x")->front(), root / "x" / "C.txt");
    EXPECT_FALSE(FileSystem::ListFiles(root / "nothing").has_value());

    // A file of that name is in the way, so here an existing entry means failure.
    EXPECT_FALSE(FileSystem::CreateDirectory(root / "x" / "a.txt"));
    EXPECT_FALSE(FileSystem::DeleteDirectory(root / "x" / "a.txt"));
    // Removes the folder with all it holds, the files as well as the nested "y/z"; the repeated
    // call on the missing folder also succeeds.
    EXPECT_TRUE(FileSystem::DeleteDirectory(root / "x"));
    EXPECT_FALSE(fs::exists(root / "x"));
    EXPECT_TRUE(FileSystem::DeleteDirectory(root / "x"));
}

TEST_F(FileSystemTest, AppendStreamAppendsTruncatesAndReopens) {
    Write(root / "log.txt", "existing\n");
    // Opened without a mode, the stream appends and keeps the existing line.
    AppendStream stream(root / "log.txt");
    ASSERT_TRUE(stream.IsOpen());
    EXPECT_TRUE(stream.WriteLine("one"));
    // The file is read while the stream is still open, so the line must have been flushed to it
    // first.
    EXPECT_TRUE(stream.Flush());
    EXPECT_EQ(Read(root / "log.txt"), "existing\none\n");

    AppendStream moved(std::move(stream));
    // The moved-from stream reports itself closed, which leaves the new one as the only owner of
    // the file.
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_TRUE(moved.WriteLine("two"));
    EXPECT_TRUE(moved.Close());
    EXPECT_FALSE(moved.IsOpen());
    EXPECT_EQ(Read(root / "log.txt"), "existing\none\ntwo\n");

    // A closed stream can be opened again. Truncate empties the file on opening, before a first
    // line is written.
    ASSERT_TRUE(moved.Open(root / "log.txt", AppendStream::Mode::Truncate));
    EXPECT_EQ(Read(root / "log.txt"), "");
    EXPECT_TRUE(moved.WriteLine("fresh"));
    EXPECT_TRUE(moved.Close());
    EXPECT_EQ(Read(root / "log.txt"), "fresh\n");

    errors.clear();
    // After Close, writing and flushing return false and log the reason.
    EXPECT_FALSE(moved.WriteLine("closed"));
    EXPECT_FALSE(moved.Flush());
    EXPECT_TRUE(LoggedError("not open"));
}

} // namespace
} // namespace Platform
