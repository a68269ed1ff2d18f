// The app as a whole process: a headless boot to the title screen on the bundled content, and the
// cost of starting the executable at all (--help), wall time per run.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the app (or another executable) with `args` and its output thrown away; false when it did
// not exit 0.
bool RunApp(const std::vector<std::string>& args, const char* executable = KX_APP_EXECUTABLE) {
    std::vector<std::string> argv{executable};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const std::string& DataDir() {
    static const std::string dir = [] {
        auto path = std::filesystem::temp_directory_path() / "kx_bench_app_start";
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return dir;
}

void BM_HeadlessBootToTitle(benchmark::State& state) {
    const std::vector<std::string> args{"--headless", "--quiet", "--data-dir", DataDir(), "--frames", "20"};
    if (!RunApp(args)) state.SkipWithError("the app did not boot"); // also fills the caches
    for (auto _ : state)
        if (!RunApp(args)) state.SkipWithError("the app did not boot");
    // Peak memory of the largest child so far.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_HeadlessBootToTitle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessStartOnly(benchmark::State& state) {
    for (auto _ : state)
        if (!RunApp({"--help"})) state.SkipWithError("--help failed");
}
BENCHMARK(BM_ProcessStartOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The boot beside its floor (an empty main linked like the app) in turns within each iteration, so
// both see the same load of a shared machine: "ratio" is the boot's wall time over the floor's,
// "boot_ms" and "floor_ms" their means.
void BM_HeadlessBootOverFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::vector<std::string> args{"--headless", "--quiet", "--data-dir", DataDir(), "--frames", "20"};
    if (!RunApp(args)) state.SkipWithError("the app did not boot");
    Clock::duration boot{}, floor{};
    bool bootFirst = true;
    const auto timedBoot = [&] {
        const auto start = Clock::now();
        if (!RunApp(args)) state.SkipWithError("the app did not boot");
        boot += Clock::now() - start;
    };
    for (auto _ : state) {
        if (bootFirst) timedBoot();
        const auto start = Clock::now();
        if (!RunApp({}, KX_FLOOR_EXECUTABLE)) state.SkipWithError("the floor did not run");
        floor += Clock::now() - start;
        if (!bootFirst) timedBoot();
        bootFirst = !bootFirst;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ratio"] = floor.count() ? static_cast<double>(boot.count()) / static_cast<double>(floor.count()) : 0.0;
    state.counters["boot_ms"] = std::chrono::duration<double, std::milli>(boot).count() / runs;
    state.counters["floor_ms"] = std::chrono::duration<double, std::milli>(floor).count() / runs;
}
BENCHMARK(BM_HeadlessBootOverFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
