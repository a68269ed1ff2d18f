/*
 * Callers append jobs to one process-wide deque under a mutex, and a single background thread,
 * started with the first job, takes them from the front and writes each with the mutex released.
 * Two counts, one for each normalised path and one overall, rise when a job is queued and fall
 * only after its write has ended. Waiters sleep on these counts and not on the deque, which is
 * already empty while the last write runs. Failures collect in a list until DeliverFailures takes
 * it.
 */
#include "platform/system/FileWriteQueue.h"

#include "platform/system/FileSystem.h"
#include "platform/system/Log.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform {
namespace fs = std::filesystem;

namespace {

struct Job {
    std::string key;
    fs::path path;
    std::string bytes;
    FileWriteQueue::FailureHandler onFailure;
};

struct Failure {
    FileWriteQueue::FailureHandler handler;
    std::string reason;
};

// One path spelled two ways ("a/./b", a relative path) is one path.
std::string KeyOf(const fs::path& path) {
    std::error_code ec;
    // With /data as the working directory, "saves/../a" becomes "/data/a". If no absolute form can
    // be had, the path is normalised as given.
    fs::path absolute = fs::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal().string();
}

struct Writer {
    std::mutex mutex;
    std::condition_variable wake;      // the writer: a job came, or the end
    std::condition_variable finished;  // the waiters: a job is done
    std::deque<Job> jobs;
    std::unordered_map<std::string, int> pendingByPath;  // queued or under way
    std::vector<Failure> failures;
    // Read without the lock: a process that never queued a write pays one load per file call.
    std::atomic<int> pending{0};
    bool held = false;
    bool stopping = false;
    // Not a member thread object: a forked child has none running and must not join it.
    std::thread* thread = nullptr;
    pid_t owner = 0;
    std::atomic<std::thread::id> writerId{};

    ~Writer() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            held = false;
        }
        wake.notify_all();
        if (thread && owner == ::getpid()) {
            thread->join();
            delete thread;
        }
    }

    void Run() {
        writerId = std::this_thread::get_id();
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || (!held && !jobs.empty()); });
            // With no jobs left the wait ends only when stopping, so jobs still queued at exit are
            // written before the destructor's join returns.
            if (jobs.empty()) return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            std::string error;
            const bool ok = FileSystem::WriteAtomic(job.path, job.bytes, &error);
            lock.lock();
            // The failure is stored before the counts fall, under the same lock, so a caller back
            // from a wait finds it in DeliverFailures.
            if (!ok) failures.push_back({std::move(job.onFailure), std::move(error)});
            // Two queued writes of one path count 2: the first leaves 1 and waiters sleep on, the
            // second erases the entry, which is what they test for.
            if (auto it = pendingByPath.find(job.key); it != pendingByPath.end() && --it->second <= 0) pendingByPath.erase(it);
            --pending;
            finished.notify_all();
        }
    }

    void StartLocked() {
        // After a fork the copied pointer is set but the pid differs, so the child starts a thread
        // of its own.
        if (thread && owner == ::getpid()) return;
        owner = ::getpid();
        thread = new std::thread([this] { Run(); });
    }

    bool OnWriterThread() const { return std::this_thread::get_id() == writerId.load(); }
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
}

} // namespace

void FileWriteQueue::WriteAtomic(const Path& path, std::string bytes, FailureHandler onFailure) {
    Writer& w = TheWriter();
    std::string key = KeyOf(path);
    {
        std::lock_guard lock(w.mutex);
        // Counted before the push below moves key away, and under the same lock, so the writer
        // cannot finish a job not yet counted.
        ++w.pendingByPath[key];
        ++w.pending;
        w.jobs.push_back({std::move(key), path, std::move(bytes), std::move(onFailure)});
        w.StartLocked();
    }
    w.wake.notify_one();
}

void FileWriteQueue::WaitFor(const Path& path) {
    Writer& w = TheWriter();
    if (w.pending.load() == 0 || w.OnWriterThread()) return;
    const std::string key = KeyOf(path);
    std::unique_lock lock(w.mutex);
    if (!w.pendingByPath.contains(key)) return;
    w.held = false;
    w.wake.notify_one();
    w.finished.wait(lock, [&] { return !w.pendingByPath.contains(key); });
}

void FileWriteQueue::WaitForAll() {
    Writer& w = TheWriter();
    if (w.pending.load() == 0 || w.OnWriterThread()) return;
    std::unique_lock lock(w.mutex);
    w.held = false;
    w.wake.notify_one();
    w.finished.wait(lock, [&] { return w.pending.load() == 0; });
}

int FileWriteQueue::Pending() { return TheWriter().pending.load(); }

int FileWriteQueue::DeliverFailures() {
    Writer& w = TheWriter();
    std::vector<Failure> failures;
    {
        std::lock_guard lock(w.mutex);
        if (w.failures.empty()) return 0;
        // Taken out so that handlers run without the mutex: one that queues another write would
        // otherwise lock it twice.
        failures.swap(w.failures);
    }
    for (Failure& failure : failures) {
        if (failure.handler) failure.handler(failure.reason);
        else Log::Error(failure.reason);
    }
    return static_cast<int>(failures.size());
}

void FileWriteQueue::HoldForTests() {
    std::lock_guard lock(TheWriter().mutex);
    TheWriter().held = true;
}

void FileWriteQueue::ReleaseForTests() {
    Writer& w = TheWriter();
    {
        std::lock_guard lock(w.mutex);
        w.held = false;
    }
    w.wake.notify_one();
}

} // namespace Platform
