/*
 * Runs the real sandbox services under a test host with quick, certain loads and a private data
 * folder. The constructor sets the defaults, a test may then change settings, and Start builds the
 * platform from them, so changes belong before Start. Afterwards Until steps frames until a
 * condition holds.
 */
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

#include "services/sandbox/sandbox_platform.h"
#include "services/services_fixture.h"

namespace fw::test {

/// The real sandbox services (threads, test ads on TestAdScreen, files in a scratch folder),
/// with loads that answer at once and fill every time unless a test says otherwise.
class SandboxTest : public ::testing::Test {
protected:
    SandboxTest() {
        // A static flag that outlives the test object, so a scripted test would otherwise leave it
        // on for the next one.
        TestAdScreen::autoFinish = false;
        dir = std::filesystem::path(::testing::TempDir()) /
              ("fw_sandbox_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (SandboxFill& f : settings.primaryTiers) f = {.fillRate = 1.0, .loadDelay = 0.0, .valueMicros = 5000};
        settings.mediation = {.fillRate = 1.0, .loadDelay = 0.0, .revenue = 0.004};
        settings.audio = {.fillRate = 1.0, .loadDelay = 0.0};
        // Short lengths keep the tests fast; waits inside tests, such as 1.2 s for a full view,
        // are chosen against them.
        settings.rewardedSeconds = 1.0;
        settings.interstitialSeconds = 0.5;
        settings.audioSeconds = 1.0;
    }

    void Start(bool offline = false, bool scripted = false) {
        StartServices(
            MakeSandboxPlatform(settings, {.dataDir = dir.string(), .offline = offline, .scripted = scripted}));
        TestAdScreen::autoFinish = scripted;
    }
    // Valid only after Start has created the instance.
    OrvaneBridge& Bridge() { return *OrvaneBridge::instance; }
    MediationBridge& Mediation() { return *MediationBridge::instance; }
    bool Until(const std::function<bool()>& done, double seconds = 5.0) { return StepUntil(host, done, seconds); }
    bool AllRewardedReady() {
        return Bridge().canShowRewardHigh() && Bridge().canShowRewardMedium() && Bridge().canShowRewardLow() &&
               Mediation().canShowRewardMediation();
    }

    TestHost host;
    ServicesSettings settings;
    std::filesystem::path dir;
};

}  // namespace fw::test
