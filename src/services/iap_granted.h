#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fw {

/// The store transactions whose grant the game has delivered, kept in the save so that each
/// transaction grants once, also across restarts: a receipt shown again, a confirmation reported
/// twice or an order the store re-delivers at start grants nothing the second time.
///
/// Saved text (key "IAPGrantedTransactions"): the transaction ids in the order they were
/// granted, joined by ','. Ids are 1 to 128 characters of letters, digits and ". _ : -". An
/// entry that does not read is reported once in the log (the whole text is kept under
/// "IAPGrantedTransactions.bad") and skipped; the others still count.
class IAPGrantedTransactions {
public:
    static constexpr std::string_view Key = "IAPGrantedTransactions";

    /// The ids in a saved text, each once; `bad` is set when an entry does not read.
    static std::vector<std::string> Parse(std::string_view text, bool& bad);
    /// The recorded ids.
    static std::vector<std::string> All();
    static bool Contains(std::string_view transactionId);
    /// Records `transactionId` (nothing when it is recorded already or is not a valid id).
    /// Write it in the same transaction as the grant it records.
    static void Add(std::string_view transactionId);
};

}  // namespace fw
