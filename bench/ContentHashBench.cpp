// Content hashes of package bytes: the cost per byte, for a small table package and a large one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/assets/packages/ContentHash.h"

namespace {

// The first hash of a process pays for whatever set-up the hash code needs. Registered before the
// throughput runs, so it is the process's first hash.
void BM_Sha256FirstCall(benchmark::State& state) {
    static const double firstMicros = [] {
        const uint8_t abc[] = {'a', 'b', 'c'};
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Platform::Sha256Hex(abc));
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }();
    for (auto _ : state) benchmark::DoNotOptimize(firstMicros);
    state.counters["first_call_us"] = firstMicros;
}
BENCHMARK(BM_Sha256FirstCall)->Iterations(1);

void BM_Sha256Hex(benchmark::State& state) {
    std::vector<uint8_t> bytes(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131u + 7u);
    for (auto _ : state) benchmark::DoNotOptimize(Platform::Sha256Hex(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Sha256Hex)->Arg(4 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

} // namespace
