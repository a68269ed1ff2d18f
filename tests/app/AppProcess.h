#pragma once
// The built app run as a user runs it: its own process, its output in files, no display and no
// desktop session unless the caller adds them to its environment.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/FileSystem.h"

extern char** environ;

namespace AppTests {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(const std::filesystem::path& file) {
    auto text = Platform::FileSystem::ReadText(file);
    return text ? *text : std::string();
}

// Runs `executable` with `args`, its standard output and error in `dir`/out.txt and err.txt;
// `env` ("NAME=value") added to the environment. With `stopOnOutput`, sends SIGTERM once its
// standard output holds that text (a machine under load may take any time to get there, so no
// clock decides).
inline RunResult RunApp(const std::string& executable, const std::vector<std::string>& args, const std::filesystem::path& dir,
                        const std::vector<std::string>& extraEnv, const std::optional<std::string>& stopOnOutput = std::nullopt) {
    const std::filesystem::path out = dir / "out.txt", err = dir / "err.txt";
    std::vector<std::string> argv{executable};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    // No display and no desktop session (unless a test sets them): the automatic mode goes
    // headless without trying a window.
    std::vector<std::string> env = extraEnv;
    for (char** e = environ; *e; ++e) {
        std::string var(*e);
        bool dropped = false;
        for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_RUNTIME_DIR="}) dropped = dropped || var.rfind(name, 0) == 0;
        if (!dropped) env.push_back(var);
    }
    std::vector<char*> cenv;
    for (auto& v : env) cenv.push_back(v.data());
    cenv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    RunResult r;
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargs.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return r;
    }
    int status = 0;
    bool exited = false;
    if (stopOnOutput) {
        while (!exited && ReadAll(out).find(*stopOnOutput) == std::string::npos) {
            exited = waitpid(pid, &status, WNOHANG) == pid;
            if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!exited) kill(pid, SIGTERM);
    }
    if (!exited) waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
}

} // namespace AppTests
