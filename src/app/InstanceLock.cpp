#include "app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace App {

bool InstanceLock::Acquire(const std::filesystem::path& dataFolder, std::string& why) {
    const std::filesystem::path path = dataFolder / kFileName;
    Platform::FileHandle file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!file) {
        why = "cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK) {
            why = "cannot lock " + path.string() + ": " + std::strerror(error);
            return false;
        }
        char text[32] = {};
        const ssize_t got = ::pread(file.Get(), text, sizeof text - 1, 0);
        std::string holder = got > 0 ? std::string(text, static_cast<size_t>(got)) : std::string();
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        why = "another kx_app" + (holder.empty() ? std::string() : " (process " + holder + ")") + " is running on the data folder " +
              dataFolder.string() + "; close it or name another folder with --data-dir";
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The lock holds without the number in it; only a second instance's message is poorer.
    (void)::ftruncate(file.Get(), 0);
    (void)::pwrite(file.Get(), pid.data(), pid.size(), 0);
    _file = std::move(file);
    return true;
}

void InstanceLock::Release() {
    if (!_file) return;
    // The file stays: removing it could let a third process lock a new file while a second one
    // waits on the old.
    (void)::ftruncate(_file.Get(), 0);
    (void)::flock(_file.Get(), LOCK_UN);
    _file = Platform::FileHandle();
}

} // namespace App
