#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/fake_platform.h"
#include "services/mediation_bridge.h"
#include "services/mediation_manager.h"
#include "services/orvane_bridge.h"
#include "services/sandbox/test_ad_screen.h"
#include "services/services_startup.h"
#include "support/test_host.h"

namespace fw::test {

/// Steps frames until `done` holds or `seconds` of real time pass (the sandbox services answer
/// on their own threads, in real time). Returns whether it held.
inline bool StepUntil(TestHost& host, const std::function<bool()>& done, double seconds = 5.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        host.Step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

/// The service objects on a platform of fakes, in the real frame loop.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() { TestAdScreen::autoFinish = false; }

    /// Starts the services and lets their start-up run (the fakes answer at once).
    void Start() {
        StartServices(fakes.platform);
        host.Step(4);
    }
    OrvaneBridge& Bridge() { return *OrvaneBridge::instance; }
    AdsManager& Primary() { return *OrvaneBridge::instance->adsHigh; }
    MediationBridge& Mediation() { return *MediationBridge::instance; }
    /// The default unit id of a tier (settings defaults).
    static std::string Unit(AdFormat format, int tier) {
        const ServicesSettings s;
        switch (format) {
            case AdFormat::Banner:
                return s.units.banner[tier];
            case AdFormat::CollapsibleBanner:
                return s.units.collapsibleBanner[tier];
            case AdFormat::Interstitial:
                return s.units.interstitial[tier];
            case AdFormat::Rewarded:
                return s.units.rewarded[tier];
            case AdFormat::AppOpen:
                break;
        }
        return s.units.appOpen[tier];
    }
    /// Game time well past the first pacing interval.
    static void LateInTheGame() { engine::Time::time = 1000.0; }

    TestHost host;
    FakePlatform fakes;
};

}  // namespace fw::test
