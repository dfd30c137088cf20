// Loading the shipped level map and catalogue, and saving a full 1,000-item inventory to the
// SQLite store (the write that follows every change of the inventory).
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

using namespace fw;

namespace {

// Times loading and saving of the game's data separately. Each load pass fills a new GameData, so
// no object carries over from the pass before, and a failed load ends the run with its error text.
// The save case fills the static inventory once and then repeats Save alone on a file-backed
// store. Both turn the log's echo off first.
void BM_LoadLevelMapAndCatalogue(benchmark::State& state) {
    engine::Log::SetEcho(false);
    for (auto _ : state) {
        GameData data;
        std::string error;
        if (!data.LoadContent(&error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(data.worldList.size());
    }
}
BENCHMARK(BM_LoadLevelMapAndCatalogue)->Unit(benchmark::kMillisecond);

void BM_SaveThousandItemInventory(benchmark::State& state) {
    engine::Log::SetEcho(false);
    namespace fs = std::filesystem;
    // The process id in the name keeps two runs at the same time from sharing a database file.
    fs::path dir = fs::temp_directory_path() / ("fw_bench_inventory_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::Prefs::OpenFile((dir / "prefs.db").string());
    InventorySystem::inventory.clear();
    for (int i = 0; i < InventorySystem::MaxInventorySize; ++i)
        InventorySystem::inventory.push_back(InventoryItem{i, static_cast<ItemType>(3 + i % 3), i % 26, i % 20});
    // The ids above run from 0 to MaxInventorySize - 1, so this is the first free one.
    InventorySystem::NextUniqueID = InventorySystem::MaxInventorySize;
    for (auto _ : state) InventorySystem::Save();
    state.counters["text_bytes"] = static_cast<double>(InventorySystem::PlayerInventory().size());
    // Leave the file store before its folder is deleted.
    engine::Prefs::UseMemory();
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveThousandItemInventory)->Unit(benchmark::kMicrosecond);

}  // namespace
