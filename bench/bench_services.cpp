// What the outside services cost the frame: the main-thread queue's run when nothing waits (every
// frame pays it) and per handed-over closure, and an analytics event from the call to its queued
// line (the disk write happens on the writer's thread and is not on the frame).

#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/main_thread_queue.h"
#include "services/sandbox/analytics_file.h"

namespace {

using fw::engine::MainThreadQueue;

void BM_QueueRunWhenEmpty(benchmark::State& state) {
    MainThreadQueue::Open();
    for (auto _ : state) benchmark::DoNotOptimize(MainThreadQueue::RunPending());
    MainThreadQueue::Close();
}
BENCHMARK(BM_QueueRunWhenEmpty);

// `range(0)` closures posted, then one run; reported per closure.
void BM_QueuePostAndRun(benchmark::State& state) {
    MainThreadQueue::Open();
    int sink = 0;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) MainThreadQueue::Post([&sink, i] { sink += i; });
        MainThreadQueue::RunPending();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * n);
    MainThreadQueue::Close();
}
BENCHMARK(BM_QueuePostAndRun)->Arg(1)->Arg(16)->Arg(256);

void BM_AnalyticsImpressionEvent(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "fw-bench-analytics.jsonl";
    std::filesystem::remove(path);
    {
        fw::AnalyticsFileWriter writer(path.string());
        const fw::AnalyticsField params[] = {{"valuemicros", std::int64_t{30000}},
                                             {"currency", std::string("USD")},
                                             {"precision", std::string("ESTIMATED")},
                                             {"adunitid", std::string("fw-reward-high")},
                                             {"network", std::string("fw.sandbox.SandboxAdapter")}};
        for (auto _ : state) writer.Append("analytics", "ad_impression", params);
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_AnalyticsImpressionEvent);

}  // namespace
