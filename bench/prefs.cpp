// Cost of saving one int (the level counter) in each journal/sync mode of Prefs, on the file
// system of the temporary directory (override with KORVAN_BENCH_DIR). Each save is timed on its
// own; the counters give its median and 99th percentile in microseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"

namespace {

using Korvan::Engine::Prefs;

// The process id keeps two runs at the same time from sharing a directory, which matters because
// the benchmarks below delete it before and after use. KORVAN_BENCH_DIR replaces only the parent,
// so what it points to is never itself removed.
std::filesystem::path BenchDirectory() {
    const char* dir = std::getenv("KORVAN_BENCH_DIR");
    return (dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) /
           ("korvan-bench-prefs-" + std::to_string(::getpid()));
}

// Takes the samples by value because nth_element reorders them. The rank is rounded down, without
// interpolation: for 200 samples, p = 0.99 gives 0.99 * 199 = 197.01, so index 197. p must lie in
// 0..1, or the index leaves the vector.
double Percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    const auto k = static_cast<size_t>(p * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(k), samples.end());
    return samples[k];
}

// Reports its own measured time through SetIterationTime, so storing the sample is not counted; a
// benchmark using it must therefore be registered with UseManualTime.
template <typename Operation>
void TimeEach(benchmark::State& state, Operation operation) {
    std::vector<double> micros;
    int32_t value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The number grows from 1, so no save repeats the value before it.
        operation(++value);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
    }
    state.counters["median_us"] = Percentile(micros, 0.50);
    state.counters["p99_us"] = Percentile(micros, 0.99);
}

void SaveOneInt(benchmark::State& state, Prefs::SyncMode mode) {
    Korvan::Engine::Debug::SetEchoToStderr(false);
    const auto dir = BenchDirectory();
    std::filesystem::remove_all(dir);
    if (!Prefs::Open(dir / "prefs.sqlite", mode)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    Prefs::SetString("nikename", "Ada");  // a store with more than one key, as in the game
    TimeEach(state, [](int32_t v) { Prefs::SetInt("SucceedLevelIndexKey", v); });
    // Close comes before the directory is deleted, so the store is not open while its files go.
    Prefs::Close();
    std::filesystem::remove_all(dir);
}

void ReadOneInt(benchmark::State& state) {
    const auto dir = BenchDirectory();
    std::filesystem::remove_all(dir);
    Prefs::Open(dir / "prefs.sqlite");
    // Stored before timing starts, so each read looks up a key that exists.
    Prefs::SetInt("SucceedLevelIndexKey", 1);
    TimeEach(state, [](int32_t) { benchmark::DoNotOptimize(Prefs::GetInt("SucceedLevelIndexKey")); });
    Prefs::Close();
    std::filesystem::remove_all(dir);
}

BENCHMARK_CAPTURE(SaveOneInt, WalNormal_shipped, Prefs::SyncMode::WalNormal)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SaveOneInt, WalFull, Prefs::SyncMode::WalFull)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SaveOneInt, DeleteFull, Prefs::SyncMode::DeleteFull)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadOneInt)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
