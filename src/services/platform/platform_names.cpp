/*
 * Turns the enums and small structs of the platform interfaces into text, and lists the product
 * ids of a cart. Each function only reads its argument or object and keeps no state, so calls may
 * come in any order. The enum functions return views of string literals, which stay valid for the
 * whole run; the struct functions build new strings that the caller owns.
 */
#include "services/platform/ad_network.h"
#include "services/platform/analytics_service.h"
#include "services/platform/mediation_network.h"
#include "services/platform/purchase_store.h"

namespace fw {

// There is no default label, so a compiler with switch warnings can point out a new member that
// has no case. A value outside the enum, say a cast 7, leaves the switch and reads "UNKNOWN".
std::string_view AdValuePrecisionName(AdValuePrecision precision) {
    switch (precision) {
        case AdValuePrecision::Estimated:
            return "ESTIMATED";
        case AdValuePrecision::PublisherProvided:
            return "PUBLISHER_PROVIDED";
        case AdValuePrecision::Precise:
            return "PRECISE";
        case AdValuePrecision::Unknown:
            break;
    }
    return "UNKNOWN";
}

std::string AdError::ToString() const { return "code " + std::to_string(code) + ": " + message; }

std::string MediationError::ToString() const { return "code " + std::to_string(code) + ", " + description; }

// allData is not part of the text. std::to_string prints six decimals: a revenue of 0.0123 reads
// 0.012300, and 0.0000004 reads 0.000000.
std::string MediationImpression::ToString() const {
    return "adUnit: " + adUnit + ", adNetwork: " + adNetwork + ", instanceName: " + instanceName +
           ", revenue: " + std::to_string(revenue);
}

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            break;
    }
    return "UnavailableOther";
}

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            break;
    }
    return "Unknown";
}

// Gives one id per cart line whatever its quantity, so two lines of the same product repeat the
// id.
std::vector<std::string> Cart::ProductIds() const {
    std::vector<std::string> ids;
    ids.reserve(items.size());
    for (const CartItem& item : items) ids.push_back(item.product.id);
    return ids;
}

}  // namespace fw
