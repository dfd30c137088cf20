// Cost of one preference write on the SQLite file store: a committed transaction per call, as the
// game does on every profile change. Targets: median <= 50 us, p99 <= 1 ms.
//
// Each write is timed on its own; the median and 99th percentile of all writes are reported as
// counters (median_us, p99_us, max_us) next to the usual mean. The store lives in a fresh folder
// under the system temp folder (TMPDIR), so point TMPDIR at the disk you want to measure.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/prefs/sqlite_prefs_store.h"

namespace {

namespace fs = std::filesystem;
using fw::engine::PrefsStore;
using fw::engine::SqlitePrefsStore;

// Keys a profile write touches; writes rotate through them so the table is realistic.
const char* const kKeys[] = {"Coin",        "Diamond",      "Energy",          "ManaPotion",
                             "MaxEnergy",   "CurrentLevel", "MyItemInventory", "DailyReward",
                             "TimeShowAds", "CanShowAd",    "Music",           "Sound"};
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));

class TempStore {
public:
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "fw-bench-prefs-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        auto opened = SqlitePrefsStore::Open((dir_ / "prefs.db").string());
        store_ = std::move(opened.store);
        if (!store_) return;
        // A lived-in save: a couple of hundred keys besides the ones written.
        for (int i = 0; i < 200; ++i) store_->SetString("Mission" + std::to_string(i), "2024:5:17");
    }
    ~TempStore() {
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    PrefsStore* Store() { return store_.get(); }

private:
    fs::path dir_;
    std::unique_ptr<SqlitePrefsStore> store_;
};

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0.0;
    std::size_t index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size(), std::max<std::size_t>(index, 1)) - 1];
}

template <typename Write>
void MeasureWrites(benchmark::State& state, Write write) {
    TempStore temp;
    PrefsStore* store = temp.Store();
    if (!store) {
        state.SkipWithError("cannot open a prefs store in the temp folder");
        return;
    }
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    int i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        write(*store, kKeys[i % kKeyCount], i);
        auto end = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        ++i;
    }
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = Percentile(samples, 0.50) * 1e6;
    state.counters["p99_us"] = Percentile(samples, 0.99) * 1e6;
    state.counters["max_us"] = samples.empty() ? 0.0 : samples.back() * 1e6;
}

void BM_PrefsSetInt(benchmark::State& state) {
    MeasureWrites(state, [](PrefsStore& store, const char* key, int i) { store.SetInt(key, i); });
}

void BM_PrefsSetFloat(benchmark::State& state) {
    MeasureWrites(state,
                  [](PrefsStore& store, const char* key, int i) { store.SetFloat(key, static_cast<float>(i) * 1.5f); });
}

void BM_PrefsSetString(benchmark::State& state) {
    // About the size of a mid-game inventory text.
    std::string text = "12";
    for (int item = 0; item < 12; ++item) {
        text.append("-").append(std::to_string(item)).append(":4:3:2");
    }
    MeasureWrites(state, [&text](PrefsStore& store, const char* key, int i) {
        text[0] = static_cast<char>('0' + i % 10);
        store.SetString(key, text);
    });
}

constexpr int kWrites = 20000;
BENCHMARK(BM_PrefsSetInt)->UseManualTime()->Iterations(kWrites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefsSetFloat)->UseManualTime()->Iterations(kWrites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefsSetString)->UseManualTime()->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

}  // namespace
