#pragma once
// Atomic file writes done off the main thread, in the order they were queued, so that a frame
// hands its bytes over instead of waiting for the disk to sync them.
//
// Whatever reads, copies, moves, deletes or writes a path through FileSystem first waits for the
// queued writes of that path (listings and folder deletions wait for every queued write), so a
// queued write is seen exactly as if it had been done at once. A write that fails is reported on
// the main thread, once, by DeliverFailures (the runtime calls it every frame and when it ends).

#include <filesystem>
#include <functional>
#include <string>

namespace Platform {

class FileWriteQueue {
public:
    using Path = std::filesystem::path;
    // Called on the main thread with the reason, as FileSystem::WriteAtomic gives it.
    using FailureHandler = std::function<void(const std::string& reason)>;

    // Queues FileSystem::WriteAtomic(path, bytes). Without a handler a failure is logged as an error.
    static void WriteAtomic(const Path& path, std::string bytes, FailureHandler onFailure = {});

    // Waits until no queued write of path remains (returns at once on the writer thread itself).
    static void WaitFor(const Path& path);
    static void WaitForAll();
    // Writes queued or under way.
    static int Pending();

    // Main thread: hands each failed write to its handler, once; how many were handed.
    static int DeliverFailures();

    // Tests: the writer holds off until the next wait (WaitFor, WaitForAll) or ReleaseForTests,
    // so a test can see a write still queued, and a wait can never wait for a held writer.
    static void HoldForTests();
    static void ReleaseForTests();
};

} // namespace Platform
