#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

/// How one sandbox ad source behaves: the share of loads that bring an ad, how long a load
/// takes and what an impression earns.
struct SandboxFill {
    double fillRate = 1.0;         ///< 0..1
    double loadDelay = 1.0;        ///< real seconds, 0..600
    std::int64_t valueMicros = 0;  ///< primary network: paid value of one impression
    double revenue = 0.0;          ///< mediation network: US dollars of one impression
};

/// Ad unit ids of the primary network per ad type; index = tier (0 Low, 1 Medium, 2 High).
/// An empty id means that tier has no unit.
struct AdUnitIds {
    std::vector<std::string> banner;
    std::vector<std::string> interstitial;
    std::vector<std::string> rewarded;
    std::vector<std::string> appOpen;
    std::vector<std::string> collapsibleBanner;
};

/// The outside services' settings: ids, keys and addresses of the platform services and the
/// behaviour of their sandbox stand-ins. Kept in `services.json` in the data folder.
///
/// The defaults below are written on the first run. Keys missing from the file keep their
/// defaults; a file that is not JSON, or has a value of the wrong kind or out of range, is
/// refused as a whole (LoadServicesSettings).
struct ServicesSettings {
    /// The platform reports the internet as reachable (--offline overrides it).
    bool online = true;
    /// The game's store page, opened by rating and sharing.
    std::string storePageUrl = "https://store.example.com/fletchwar";
    /// The page whose non-empty answer counts as connected (banner choice).
    std::string connectivityTestUrl = "https://www.example.com/";

    /// Test ads: how long each kind runs before it finishes (real seconds).
    double rewardedSeconds = 5.0;
    double interstitialSeconds = 3.0;
    double audioSeconds = 12.0;

    // Primary network.
    std::string primaryAppId = "fw-sandbox-app~0001";
    std::string primaryKeyword = "game";
    /// The unit of the bridge's own app-open path.
    std::string appOpenUnit = "fw-appopen-bridge";
    AdUnitIds units{
        .banner = {"fw-banner-low", "fw-banner-medium", "fw-banner-high"},
        .interstitial = {"fw-inter-low", "fw-inter-medium", "fw-inter-high"},
        .rewarded = {"fw-reward-low", "fw-reward-medium", "fw-reward-high"},
        .appOpen = {"fw-appopen-low", "fw-appopen-medium", "fw-appopen-high"},
        .collapsibleBanner = {"fw-topbanner-low", "fw-topbanner-medium", "fw-topbanner-high"},
    };
    /// Per tier: 0 Low, 1 Medium, 2 High.
    std::array<SandboxFill, 3> primaryTiers{
        SandboxFill{.fillRate = 1.0, .loadDelay = 0.5, .valueMicros = 4000},
        SandboxFill{.fillRate = 0.9, .loadDelay = 1.0, .valueMicros = 12000},
        SandboxFill{.fillRate = 0.8, .loadDelay = 1.5, .valueMicros = 30000},
    };

    // Mediation network.
    std::string mediationAppKey = "1f0c5a9e3";           ///< 9 lowercase hexadecimal characters
    std::string mediationBannerId = "k3v8q1x0m5r2t7wz";  ///< 16 lowercase letters and digits
    std::string mediationInterstitialId = "p9d2h6s4b1n8c3ye";
    std::string mediationRewardedId = "u5g7a0f2j4l6q8iw";
    SandboxFill mediation{.fillRate = 0.9, .loadDelay = 1.0, .revenue = 0.008};

    // Audio ads.
    std::string audioAppKey = "8c4f2b1e-6d3a-4f7b-9e0c-5a1d2b3c4e5f";  ///< 36 characters
    std::string audioPlacementId = "100000001";                        ///< 9 digits
    SandboxFill audio{.fillRate = 0.7, .loadDelay = 2.0};

    // Consent.
    bool consentRequired = false;
    std::vector<std::string> consentTestDeviceIds;

    // Revenue analytics.
    std::string revenueAppKey = "a1b2c3d4e5f60718";  ///< 16 lowercase hexadecimal characters

    // Purchases.
    /// The store's public key that receipts are checked with: base64 of an Ed25519 key's DER
    /// SubjectPublicKeyInfo. Empty means none is configured, and every purchase is refused. On
    /// the desktop build the sandbox store fills it in when it is empty.
    std::string purchasePublicKey;
    /// The application id receipts must name.
    std::string purchasePackageName = "com.fletchwar.game";
    /// Sandbox store: product ids it does not sell (to see a partial product list).
    std::vector<std::string> sandboxMissingProducts;
    /// Sandbox store: whether it connects at all.
    bool sandboxStoreAvailable = true;
};

/// Reads settings from a services.json text over the defaults in `out`. False, with `error`
/// naming the JSON path and the problem, when the text is not JSON or a value has the wrong
/// kind or range; `out` is then left as it was.
bool ParseServicesSettings(std::string_view text, ServicesSettings& out, std::string& error);

/// The settings as services.json text (every key, two-space indent).
std::string ServicesSettingsToJson(const ServicesSettings& settings);

/// Writes `settings` to `dir`/services.json (through a temporary file renamed into place).
/// False, after logging why, when it cannot be written.
bool SaveServicesSettings(const std::string& dir, const ServicesSettings& settings);

/// Reads `dir`/services.json. A missing file is written with the defaults. A file that cannot
/// be read or is refused by ParseServicesSettings is logged, kept as services.json.bad
/// (services.json.bad.1, .2, ... when that name is taken) and replaced by the defaults.
/// Returns the settings in force.
ServicesSettings LoadServicesSettings(const std::string& dir);

}  // namespace fw
