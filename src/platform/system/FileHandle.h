#pragma once
// An open file descriptor that closes itself: owned by one holder at a time, handed on by moving.

#include <unistd.h>
#include <utility>

namespace Platform {

class FileHandle {
public:
    FileHandle() = default;
    // Takes ownership of fd (-1 for none).
    explicit FileHandle(int fd) : _fd(fd) {}
    ~FileHandle() { Reset(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) Reset(std::exchange(other._fd, -1));
        return *this;
    }

    int Get() const { return _fd; }
    bool IsOpen() const { return _fd >= 0; }
    explicit operator bool() const { return IsOpen(); }
    // Closes what is held and holds fd instead.
    void Reset(int fd = -1) {
        if (_fd >= 0) ::close(_fd);
        _fd = fd;
    }

private:
    int _fd = -1;
};

} // namespace Platform
