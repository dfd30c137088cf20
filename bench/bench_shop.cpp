// What the shop's safety costs: checking one receipt (JSON reading and an Ed25519 signature),
// and granting an epic chest's five rewards with its record on the SQLite file store, once in
// one transaction as the game does and once write by write as it would without them.
//
// The store lives in a fresh folder under the system temp folder (TMPDIR).

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "data/chest_opening.h"
#include "data/inventory_system.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "services/iap_receipt.h"
#include "services/iap_signing.h"

namespace {

namespace fs = std::filesystem;
using namespace fw;

void BM_ReceiptCheck(benchmark::State& state) {
    const ReceiptSigningKey key = *ReceiptSigningKey::Generate();
    std::string error;
    const ReceiptValidator validator(*ReceiptVerifier::FromBase64(key.PublicKeyBase64(), error), "com.fletchwar.game");
    const std::string receipt = Receipt::Make({.orderId = "SBX.0a1b2c3d4e5f",
                                               .packageName = "com.fletchwar.game",
                                               .purchaseTime = 1735660800000,
                                               .products = {{"fletchwar_starterpack_499", 1}}},
                                              key);
    for (auto _ : state) benchmark::DoNotOptimize(validator.Validate(receipt).valid);
}
BENCHMARK(BM_ReceiptCheck)->Unit(benchmark::kMicrosecond);

class FileSave {
public:
    FileSave() {
        engine::Log::SetEcho(false);
        std::string pattern = (fs::temp_directory_path() / "fw-bench-shop-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        engine::Prefs::OpenFile((fs::path(dir_) / "prefs.db").string());
        InventorySystem::Load();
    }
    ~FileSave() {
        engine::Prefs::UseMemory();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

private:
    std::string dir_;
};

// Every so often, untimed, the inventory goes back to the starting items, so each grant writes the
// same amount.
void KeepRoom(benchmark::State& state) {
    if (InventorySystem::GetInventorySize() < 200) return;
    state.PauseTiming();
    InventorySystem::DeleteInventory();
    engine::Prefs::DeleteKey(std::string(InventorySystem::Key));
    InventorySystem::Load();
    state.ResumeTiming();
}

const std::vector<ChestReward> kEpic = {{4, 13, 0}, {3, 10, 0}, {0, 0, 800}, {2, 0, 5}, {1, 0, 40}};

void BM_ChestGrantInOneTransaction(benchmark::State& state) {
    FileSave save;
    for (auto _ : state) {
        ChestOpenings::Add({2, kEpic});
        ChestOpenings::GrantOldest(kEpic);
        KeepRoom(state);
    }
}
BENCHMARK(BM_ChestGrantInOneTransaction)->Unit(benchmark::kMicrosecond);

void BM_ChestGrantWriteByWrite(benchmark::State& state) {
    FileSave save;
    for (auto _ : state) {
        ChestOpenings::Add({2, kEpic});
        for (const ChestReward& r : kEpic) ChestOpenings::GrantReward(r);
        ChestOpenings::RemoveFirst();
        KeepRoom(state);
    }
}
BENCHMARK(BM_ChestGrantWriteByWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
