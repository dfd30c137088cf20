/*
 * Builds the whole set of sandbox services from one settings object and one set of options, and
 * returns them as a single platform. The purchase store is made last, because its key pair may
 * change the platform's settings and the settings file.
 */
#include "services/sandbox/sandbox_platform.h"

#include <filesystem>

#include "engine/core/log.h"
#include "services/sandbox/analytics_file.h"
#include "services/sandbox/file_remote_config.h"
#include "services/sandbox/sandbox_ad_network.h"
#include "services/sandbox/sandbox_audio_ad_network.h"
#include "services/sandbox/sandbox_consent_service.h"
#include "services/sandbox/sandbox_mediation_network.h"
#include "services/sandbox/sandbox_purchase_store.h"
#include "services/sandbox/sandbox_reachability.h"
#include "services/sandbox/test_ad_screen.h"

namespace fw {

std::shared_ptr<ServicePlatform> MakeSandboxPlatform(const ServicesSettings& settings, const SandboxOptions& options) {
    namespace fs = std::filesystem;
    // Either side can take the services offline, but the option cannot bring them online against
    // the settings.
    const bool online = settings.online && !options.offline;
    // Static, so it applies to every test ad screen and not just to this platform.
    TestAdScreen::autoFinish = options.scripted;

    auto p = std::make_shared<ServicePlatform>();
    p->settings = settings;
    // An empty folder gives an empty path, which stands for "no file" here and for the
    // configuration below.
    const std::string analyticsPath =
        options.dataDir.empty() ? std::string() : (fs::path(options.dataDir) / "analytics.jsonl").string();
    // One writer shared by both analytics services, so their lines go to the same file.
    auto writer = std::make_shared<AnalyticsFileWriter>(analyticsPath);
    p->analytics = std::make_unique<FileAnalytics>(writer);
    p->revenueAnalytics = std::make_unique<FileRevenueAnalytics>(writer, online);
    const std::string configPath =
        options.dataDir.empty() ? std::string() : (fs::path(options.dataDir) / "remote_config.json").string();
    p->remoteConfig = std::make_unique<FileRemoteConfig>(configPath, online);
    p->ads = std::make_unique<SandboxAdNetwork>(settings, online);
    p->mediation = std::make_unique<SandboxMediationNetwork>(settings, online);
    p->audioAds = std::make_unique<SandboxAudioAdNetwork>(settings, online);
    p->consent = std::make_unique<SandboxConsentService>(settings, online);
    p->reachability = std::make_unique<SandboxReachability>(online);
    p->urlOpener = std::make_unique<SystemUrlOpener>(options.scripted);

    auto store = std::make_unique<SandboxPurchaseStore>(settings, options.dataDir, online);
    // Read through the concrete type, before the store moves into the platform.
    const std::string publicKey = store->PublicKey();
    if (p->settings.purchasePublicKey.empty() && !publicKey.empty()) {
        // The game is configured with the public half of its store's key, as a build is; the
        // sandbox store is that build's store, so it fills the setting in when it is empty.
        p->settings.purchasePublicKey = publicKey;
        // With no data folder the key is filled in for this run only.
        if (!options.dataDir.empty() && SaveServicesSettings(options.dataDir, p->settings))
            engine::Log::Info("Sandbox store: its public key is now purchases.publicKey in services.json");
    } else if (store->MadeKey() && p->settings.purchasePublicKey != publicKey) {
        // A key already named in the settings is not overwritten; the warning gives the one that
        // would match.
        engine::Log::Warning(
            "Sandbox store: made a new key pair, but services.json names another public key, so "
            "its receipts are refused until purchases.publicKey is " +
            publicKey);
    }
    p->purchases = std::move(store);
    return p;
}

}  // namespace fw
