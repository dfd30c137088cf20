// A purchase whose game is killed (SIGKILL, a real child process) between the store's
// confirmation and the grant, or in the middle of writing the grant, is delivered exactly once
// by the next start.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/player_data.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "services/iap_manager.h"
#include "services/sandbox/sandbox_platform.h"
#include "services/sandbox/sandbox_store_dialog.h"
#include "services/sandbox/sandbox_store_ledger.h"
#include "services/sandbox/test_ad_screen.h"
#include "services/services_fixture.h"
#include "services/services_startup.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;

enum class KillAt { BeforeGrant, GrantWritten };

void Say(int fd, const std::string& text) {
    const std::string line = text + "\n";
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(5);
}

// One run of the game's purchase side over `dir`: the save, the sandbox store and its files.
// Returns once the store is ready and what it had waiting is delivered.
bool StartGame(TestHost& host, const fs::path& dir) {
    engine::Log::SetEcho(false);
    if (!engine::Prefs::OpenFile((dir / "prefs.db").string())) return false;
    StartServices(MakeSandboxPlatform(LoadServicesSettings(dir.string()),
                                      {.dataDir = dir.string(), .offline = false, .scripted = true}));
    return StepUntil(
        host, [] { return IAPManager::Instance && IAPManager::Instance->_purchasesRestored; }, 20.0);
}

// The child that buys 125 diamonds and is killed at `at`; it says "ready" there and waits.
[[noreturn]] void BuyAndWaitToBeKilled(const fs::path& dir, KillAt at, int fd) {
    TestHost host;
    if (!StartGame(host, dir)) ::_exit(3);
    auto& stage = at == KillAt::BeforeGrant ? IAPManager::OnBeforeGrant : IAPManager::OnGrantWritten;
    stage.Add([fd](const Order&) {
        Say(fd, "ready");
        for (;;) ::pause();
    });
    IAPManager::Instance->Purchase("fletchwar_diamond_499",
                                   [] { PlayerData::SetDiamond(PlayerData::Diamond() + 125); });
    if (!StepUntil(
            host, [] { return SandboxStoreDialog::instance && SandboxStoreDialog::instance->IsOpen(); }, 20.0))
        ::_exit(4);
    SandboxStoreDialog::instance->Answer(true);  // the player taps Buy
    StepUntil(
        host, [] { return false; }, 30.0);
    ::_exit(6);  // never got to the grant
}

// The child that starts the game again and reports the diamonds it then holds.
[[noreturn]] void StartAndReport(const fs::path& dir, int fd) {
    TestHost host;
    if (!StartGame(host, dir)) ::_exit(3);
    host.Step(5);
    Say(fd, std::to_string(PlayerData::Diamond()));
    engine::Prefs::UseMemory();  // closes the file
    ::_exit(0);
}

// Runs `child` in a fork and returns the first line it says ("" when it said nothing).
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

class IAPKill : public ::testing::TestWithParam<KillAt> {};

TEST_P(IAPKill, TheNextStartDeliversTheGrantExactlyOnce) {
    // Forks come first, before this process has any thread of its own.
    const fs::path dir =
        fs::path(::testing::TempDir()) /
        ("fw_iap_kill_" + std::to_string(static_cast<int>(GetParam())) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    pid_t pid = 0;
    ASSERT_EQ(RunChild([&](int fd) { BuyAndWaitToBeKilled(dir, GetParam(), fd); }, pid), "ready");
    ::kill(pid, SIGKILL);
    const int status = Wait(pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // The store has the purchase confirmed and not finished; the save has no diamonds yet.
    StoreLedger ledger;
    std::string error;
    ASSERT_TRUE(StoreLedger::Load((dir / "sandbox_store.json").string(), ledger, error)) << error;
    ASSERT_EQ(ledger.orders.size(), 1u);
    EXPECT_EQ(ledger.orders[0].state, StoreLedger::State::Confirmed);

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the start after the kill" : "one more start");
        EXPECT_EQ(RunChild([&](int fd) { StartAndReport(dir, fd); }, pid), "125");
        const int exit = Wait(pid);
        EXPECT_TRUE(WIFEXITED(exit) && WEXITSTATUS(exit) == 0) << exit;
    }
    ASSERT_TRUE(StoreLedger::Load((dir / "sandbox_store.json").string(), ledger, error)) << error;
    EXPECT_EQ(ledger.orders[0].state, StoreLedger::State::Finished);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Points, IAPKill, ::testing::Values(KillAt::BeforeGrant, KillAt::GrantWritten));

}  // namespace
}  // namespace fw::test
