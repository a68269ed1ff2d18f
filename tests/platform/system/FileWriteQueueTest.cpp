// Writes queued off the main thread: done in order, seen by every later file call on their path,
// and failures handed back on the main thread once.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "platform/system/FileSystem.h"
#include "platform/system/FileWriteQueue.h"
#include "SystemTestSupport.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

// The queue is reached through static calls, so whatever one test leaves in it would still be
// there for the next. Each test works in a "saves" folder under the fixture's temporary root.
class FileWriteQueueTest : public Testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        dir = root / "saves";
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The order matters: waiting first lets writes still queued finish, so that their failures
        // are there to be delivered. Delivering then empties the list, and the next test's counts
        // start from zero. Both come before the base class tears down, while no write is still
        // under way in the folder.
        FileWriteQueue::WaitForAll();
        FileWriteQueue::DeliverFailures();
        TempFolderTest::TearDown();
    }
    // Read past FileSystem, so nothing waits: what is on the disk right now.
    static std::string OnDisk(const fs::path& path) {
        // Opened as binary so the bytes compare unchanged on each platform. A file that can't be
        // opened gives "<missing>", which keeps it apart from an empty file.
        std::ifstream in(path, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("<missing>");
    }
    fs::path dir;
};

TEST_F(FileWriteQueueTest, WritesAreDoneInTheOrderTheyWereQueued) {
    const fs::path a = dir / "A", b = dir / "B";
    // Folders stand where two targets belong, so their writes fail, and say when they were done.
    fs::create_directories(dir / "Blocked1");
    // The folder names run against the queue order: Blocked2 is written before Blocked1. Failures
    // sorted by path would therefore come out in the wrong order and be noticed.
    fs::create_directories(dir / "Blocked2");
    std::vector<std::string> failed;
    // The name is copied into the returned handler, because the parameter is gone once note
    // returns. The list is held by reference, as all handlers add to the same one.
    const auto note = [&failed](std::string name) { return [&failed, name](const std::string&) { failed.push_back(name); }; };
    ASSERT_TRUE(FileSystem::WriteAtomic(a, "old"));

    // Holding the queue keeps all six writes pending, so the count and the disk can be checked
    // without racing the writer thread. The count of 6 also shows that the three writes to A are
    // not merged into one.
    FileWriteQueue::HoldForTests();
    FileWriteQueue::WriteAtomic(a, "one");
    FileWriteQueue::WriteAtomic(dir / "Blocked2", "x", note("second queued"));
    FileWriteQueue::WriteAtomic(b, "b");
    FileWriteQueue::WriteAtomic(a, "two");
    FileWriteQueue::WriteAtomic(dir / "Blocked1", "x", note("fourth queued"));
    FileWriteQueue::WriteAtomic(a, "three");
    EXPECT_EQ(FileWriteQueue::Pending(), 6);
    EXPECT_EQ(OnDisk(a), "old") << "queuing writes nothing on the caller's thread";
    EXPECT_EQ(OnDisk(b), "<missing>");

    // Nothing has released the hold at this point, so waiting must end it by itself; otherwise the
    // test would hang here.
    FileWriteQueue::WaitForAll();
    EXPECT_EQ(FileWriteQueue::Pending(), 0);
    EXPECT_EQ(OnDisk(a), "three");
    EXPECT_EQ(OnDisk(b), "b");
    EXPECT_EQ(FileWriteQueue::DeliverFailures(), 2);
    EXPECT_EQ(failed, (std::vector<std::string>{"second queued", "fourth queued"}));
    // Both the finished and the failed writes are covered: neither kind may leave a file with a
    // leftover name in the folder.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_FALSE(FileSystem::IsAtomicLeftoverName(entry.path().filename().string())) << entry.path();
}

// Each call is made while the write of "new" to the target is still held in the queue: the call
// must wait for it, or it acts on the old file and the write lands after it.
TEST_F(FileWriteQueueTest, EveryFileCallOnAPathWaitsForItsQueuedWrites) {
    // A case is checked in two steps. The call runs while "new" is held, and looks at what the
    // call itself returned; the check runs once the queue is empty, and looks at the disk.
    struct Case {
        const char* name;
        // False where an old file would hide a missing wait: Exists and ListFiles would find the
        // target even if they ignored the queued write.
        bool targetExists;
        std::function<void(const fs::path& target, const fs::path& dir)> call;
        std::function<void(const fs::path& target, const fs::path& dir)> check;
    };
    // Results are chosen so that a call that did not wait gives another one. Append must give
    // "new+": run too early it would make "old+", which the late write then replaces with "new".
    // The second spelling goes through "." and ".." to the same file, so waits can't depend on the
    // path's exact text.
    const std::vector<Case> cases = {
        {"read text", true, [](auto& t, auto&) { EXPECT_EQ(FileSystem::ReadText(t).value_or(""), "new"); }, [](auto&, auto&) {}},
        {"read through another spelling", true,
         [](auto& t, auto& d) { EXPECT_EQ(FileSystem::ReadText(d / "." / ".." / d.filename() / t.filename()).value_or(""), "new"); },
         [](auto&, auto&) {}},
        {"read bytes", true, [](auto& t, auto&) { EXPECT_EQ(FileSystem::ReadBytes(t, 100).value_or(std::vector<uint8_t>{}), (std::vector<uint8_t>{'n', 'e', 'w'})); },
         [](auto&, auto&) {}},
        {"exists", false, [](auto& t, auto&) { EXPECT_TRUE(FileSystem::Exists(t)); }, [](auto&, auto&) {}},
        {"copy from", true, [](auto& t, auto& d) { EXPECT_TRUE(FileSystem::Copy(t, d / "Copy", true)); },
         [](auto&, auto& d) { EXPECT_EQ(OnDisk(d / "Copy"), "new"); }},
        {"copy over", true, [](auto& t, auto& d) { EXPECT_TRUE(FileSystem::Copy(d / "Backup", t, true)); },
         [](auto& t, auto&) { EXPECT_EQ(OnDisk(t), "backup"); }},
        {"move away", true, [](auto& t, auto& d) { EXPECT_TRUE(FileSystem::Move(t, d / "Moved")); },
         [](auto& t, auto& d) {
             EXPECT_EQ(OnDisk(d / "Moved"), "new");
             // Had the move gone first, the late write would have made the target again.
             EXPECT_EQ(OnDisk(t), "<missing>");
         }},
        {"delete", true, [](auto& t, auto&) { EXPECT_TRUE(FileSystem::Delete(t)); }, [](auto& t, auto&) { EXPECT_EQ(OnDisk(t), "<missing>"); }},
        {"write at once", true, [](auto& t, auto&) { EXPECT_TRUE(FileSystem::WriteAtomic(t, "at once")); },
         [](auto& t, auto&) { EXPECT_EQ(OnDisk(t), "at once"); }},
        {"append", true, [](auto& t, auto&) { EXPECT_TRUE(FileSystem::AppendText(t, "+")); }, [](auto& t, auto&) { EXPECT_EQ(OnDisk(t), "new+"); }},
        {"list the folder", false,
         [](auto& t, auto& d) {
             auto files = FileSystem::ListFiles(d).value_or(std::vector<fs::path>{});
             EXPECT_NE(std::find(files.begin(), files.end(), t), files.end());
         },
         [](auto&, auto&) {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // A folder for each case keeps its Copy, Backup and Moved files away from the others.
        const fs::path folder = dir / std::to_string(i);
        fs::create_directories(folder);
        const fs::path target = folder / "SavedGameA";
        if (c.targetExists) ASSERT_TRUE(FileSystem::WriteAtomic(target, "old"));
        // Setup is done before the hold, so "new" is the only write pending when the call is made.
        ASSERT_TRUE(FileSystem::WriteAtomic(folder / "Backup", "backup"));
        FileWriteQueue::HoldForTests();
        FileWriteQueue::WriteAtomic(target, "new");
        c.call(target, folder);
        // A call that waited has already let the write through. For one that did not, this lets
        // the late write land before the check, where it shows as wrong content.
        FileWriteQueue::ReleaseForTests();
        FileWriteQueue::WaitForAll();
        c.check(target, folder);
    }
    EXPECT_EQ(FileWriteQueue::DeliverFailures(), 0);
    // The message is only evaluated when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(FileWriteQueueTest, AFailedWriteIsHandedBackOnTheMainThreadOnce) {
    const fs::path blocked = dir / "SavedGameA";
    // A folder where the file should go makes the write fail, and its child shows at the end that
    // nothing was removed to make room.
    fs::create_directories(blocked / "inside");
    int calls = 0;
    std::thread::id calledOn;
    std::string reason;
    FileWriteQueue::WriteAtomic(blocked, "x", [&](const std::string& why) {
        ++calls;
        calledOn = std::this_thread::get_id();
        reason = why;
    });
    // Waiting covers the write but not its handler: the failure stays stored until DeliverFailures
    // runs it on the calling thread.
    FileWriteQueue::WaitForAll();
    EXPECT_EQ(calls, 0) << "the writer thread never calls the game";
    EXPECT_TRUE(errors.empty()) << "nor logs for it";

    EXPECT_EQ(FileWriteQueue::DeliverFailures(), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    // The reason must name the target, since one delivery can hand back failures of several files.
    EXPECT_NE(reason.find(blocked.string()), std::string::npos) << reason;
    EXPECT_EQ(FileWriteQueue::DeliverFailures(), 0);
    EXPECT_EQ(calls, 1) << "handed back once";
    EXPECT_TRUE(fs::is_directory(blocked / "inside")) << "what stood there is untouched";

    // Without a handler the failure is logged, on delivery.
    FileWriteQueue::WriteAtomic(blocked, "x");
    FileWriteQueue::WaitForAll();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(FileWriteQueue::DeliverFailures(), 1);
    EXPECT_TRUE(LoggedError(blocked.string()));
}

} // namespace
} // namespace Platform
