#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace fw {

/// One paid ad impression as the revenue analytics service records it.
struct AdImpressionRecord {
    std::string adPlatform;
    std::string mediationPlatform;
    std::string applicationId;
    std::optional<std::string> adId;
    int adType = 0;  ///< 1 rewarded, 2 app-open, 3 interstitial, 5 banner, 0 other
    double ecpm = 0.0;
    std::string currencyType;
    bool rendered = true;
};

/// One confirmed in-app purchase as the revenue analytics service records it (one per item).
struct PurchaseRecord {
    std::string productName;
    std::string productId;
    std::int32_t quantity = 1;
    /// ISO 4217 code of the price.
    std::string currency;
    /// The store's transaction id.
    std::string orderId;
    std::string failureReason = "none";
    /// 1: paid.
    std::int32_t payStatus = 1;
    std::string payType = "google_play";
    /// The localized price.
    double payAmount = 0.0;
};

/// The second analytics service, for ad revenue and purchases. Main thread.
class RevenueAnalyticsService {
public:
    virtual ~RevenueAnalyticsService() = default;
    virtual void PreInitialize(const std::string& appKey) = 0;
    /// `onAttribution` comes once on the service's thread with whether attribution succeeded.
    virtual void Initialize(const std::string& appKey, std::function<void(bool succeeded)> onAttribution) = 0;
    virtual void AdImpression(const AdImpressionRecord& record) = 0;
    virtual void AppOpenAdImpression(const AdImpressionRecord& record) = 0;
    virtual void Purchase(const PurchaseRecord& record) = 0;
};

}  // namespace fw
