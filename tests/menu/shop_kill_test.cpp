// A pack bought through the sandbox store, its game killed (SIGKILL, a real child process) after
// the store confirmed it and before the grant: the next start delivers the pack's items,
// currencies and flag exactly once.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "menu/pack_panel_ui.h"
#include "menu/shop_offers.h"
#include "menu/shop_panels.h"
#include "services/iap_manager.h"
#include "services/sandbox/sandbox_platform.h"
#include "services/sandbox/sandbox_store_dialog.h"
#include "services/services_fixture.h"
#include "services/services_startup.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;

void Say(int fd, const std::string& text) {
    const std::string line = text + "\n";
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(5);
}

// The game's shop side over `dir`; returns once the store is ready and has delivered what waited.
bool StartGame(TestHost& host, GameData& data, const fs::path& dir) {
    engine::Log::SetEcho(false);
    if (!engine::Prefs::OpenFile((dir / "prefs.db").string()) || !data.LoadContent()) return false;
    InventorySystem::Load();
    StartServices(MakeSandboxPlatform(LoadServicesSettings(dir.string()),
                                      {.dataDir = dir.string(), .offline = false, .scripted = true}));
    if (!ShopPanels::Create()) return false;
    return StepUntil(
        host, [] { return IAPManager::Instance && IAPManager::Instance->_purchasesRestored; }, 20.0);
}

[[noreturn]] void BuyStarterPackAndWaitToBeKilled(const fs::path& dir, int fd) {
    TestHost host;
    GameData data;
    if (!StartGame(host, data, dir)) ::_exit(3);
    IAPManager::OnBeforeGrant.Add([fd](const Order&) {
        Say(fd, "ready");
        for (;;) ::pause();
    });
    PackPanelUI* panel = ShopPanels::instance->starterPack.Get();
    panel->Show();
    panel->BuyPack();
    if (!SandboxStoreDialog::instance || !SandboxStoreDialog::instance->IsOpen()) ::_exit(4);
    SandboxStoreDialog::instance->Answer(true);
    StepUntil(
        host, [] { return false; }, 30.0);
    ::_exit(6);
}

[[noreturn]] void StartAndReport(const fs::path& dir, int fd) {
    TestHost host;
    GameData data;
    if (!StartGame(host, data, dir)) ::_exit(3);
    host.Step(5);
    Say(fd, std::to_string(InventorySystem::GetInventorySize()) + " " + std::to_string(PlayerData::Diamond()) + " " +
                std::to_string(PlayerData::Coin()) + " " + std::to_string(PlayerData::IsBuyStarterPack()));
    engine::Prefs::UseMemory();
    ::_exit(0);
}

template <typename Child>
std::string RunChild(Child child, pid_t& pid) {
    int fds[2];
    if (::pipe(fds) != 0) return "";
    pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        child(fds[1]);
    }
    ::close(fds[1]);
    std::string line;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(fds[0]);
    return line;
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(ShopKill, APackKilledBetweenConfirmationAndGrantIsDeliveredOnceAtTheNextStart) {
    // Forks come first, before this process has any thread of its own.
    const fs::path dir = fs::path(::testing::TempDir()) / ("fw_shop_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    pid_t pid = 0;
    ASSERT_EQ(RunChild([&](int fd) { BuyStarterPackAndWaitToBeKilled(dir, fd); }, pid), "ready");
    ::kill(pid, SIGKILL);
    const int status = Wait(pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // The three starting items, then the pack's three; its 50 diamonds and 2000 coins; its flag.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the start after the kill" : "one more start");
        EXPECT_EQ(RunChild([&](int fd) { StartAndReport(dir, fd); }, pid), "6 50 2000 1");
        const int exit = Wait(pid);
        EXPECT_TRUE(WIFEXITED(exit) && WEXITSTATUS(exit) == 0) << exit;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace fw::test
