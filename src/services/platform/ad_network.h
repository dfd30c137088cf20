#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

/// The kinds of ad the primary network serves.
enum class AdFormat { Banner, CollapsibleBanner, Interstitial, Rewarded, AppOpen };

/// How exact a reported paid value is. Its name is sent with every "ad_impression".
enum class AdValuePrecision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
/// "UNKNOWN", "ESTIMATED", "PUBLISHER_PROVIDED" or "PRECISE".
std::string_view AdValuePrecisionName(AdValuePrecision precision);

/// What one impression earned.
struct AdValue {
    std::int64_t valueMicros = 0;  ///< millionths of the currency unit
    std::string currencyCode;      ///< ISO 4217, e.g. "USD"
    AdValuePrecision precision = AdValuePrecision::Unknown;
};

/// A failed load or show, as the network reports it.
struct AdError {
    int code = 0;
    std::string message;
    /// "code N: message".
    std::string ToString() const;
};

/// What the network says about one loaded ad.
/// @warning Every callback comes on the network's own thread, never the main thread. A listener
/// only sets flags or hands work to engine::MainThreadQueue.
struct AdListener {
    std::function<void()> onOpened;                    ///< full-screen content opened
    std::function<void()> onClosed;                    ///< full-screen content closed
    std::function<void(const AdError&)> onShowFailed;  ///< could not open full-screen content
    std::function<void()> onClicked;
    std::function<void()> onImpression;
    /// The ad earned `value`. A rewarded ad reports it only once the user has earned the reward.
    std::function<void(const AdValue&)> onPaid;
};

/// One ad loaded by the primary network. Called on the main thread.
class Ad {
public:
    virtual ~Ad() = default;
    virtual AdFormat Format() const = 0;
    virtual const std::string& AdUnitId() const = 0;
    /// The network's description of the load response (it is logged).
    virtual std::string ResponseInfo() const = 0;
    /// Class name of the mediation adapter that served the ad ("network" of "ad_impression").
    virtual std::string AdapterClassName() const = 0;
    /// Loaded, not destroyed, and (full-screen ads) not shown yet: each one shows once.
    virtual bool CanShowAd() const = 0;
    /// Replaces the listener. Set it before Show.
    virtual void SetListener(AdListener listener) = 0;
    /// Full-screen ads: opens the ad (a failure arrives through onShowFailed).
    /// Banners: makes the view visible.
    virtual void Show() = 0;
    /// Banners: hides the view. Full-screen ads: nothing.
    virtual void Hide() = 0;
    /// Banners: the network serves this banner collapsible.
    virtual bool IsCollapsible() const = 0;
    /// Frees the ad (and takes it off the screen); no callback comes afterwards.
    virtual void Destroy() = 0;
};

/// One load request.
struct AdRequest {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    /// Targeting keywords.
    std::vector<std::string> keywords;
    /// Extra parameters, e.g. "collapsible" = "top" for the collapsible top banner.
    std::map<std::string, std::string> extras;
};

/// The primary ad network: units by id, one load per request.
class AdNetwork {
public:
    /// `ad` on success, `error` otherwise. Called on the network's thread.
    using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

    virtual ~AdNetwork() = default;
    /// Starts the network; `onComplete` comes on the network's thread when it is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    /// Starts one load. Main thread.
    virtual void Load(const AdRequest& request, LoadCallback onDone) = 0;
};

}  // namespace fw
