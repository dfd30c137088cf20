#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/iap_receipt.h"

namespace fw {

/// The sandbox store's own record of the purchases made in it, kept in the data folder as
/// sandbox_store.json so that it survives the game being killed at any moment:
///
///     {"orders": [{"transactionId": "SBX.3f9c...", "state": "confirmed",
///                  "products": [{"productId": "fletchwar_diamond_499", "quantity": 1}],
///                  "receipt": "{...}"}]}
///
/// `state` is "pending" (the player approved, the game has not confirmed), "confirmed" (the
/// store completed it, the game has not said the grant is delivered) or "finished".
struct StoreLedger {
    enum class State { Pending, Confirmed, Finished };
    struct Entry {
        std::string transactionId;
        State state = State::Pending;
        std::vector<ReceiptPurchase> products;
        std::string receipt;
        bool operator==(const Entry&) const = default;
    };

    std::vector<Entry> orders;

    /// Finished orders kept as history beyond the open ones; older ones are dropped on save.
    static constexpr std::size_t MaxFinishedKept = 200;
    /// A ledger file longer than this is refused unread.
    static constexpr std::size_t MaxBytes = 8 * 1024 * 1024;

    /// Reads a ledger text. nullopt, with `error` naming the JSON path, when it is not of the
    /// shape above (ids as receipts allow them, quantities 1 to 100, 1 to 16 products).
    static std::optional<StoreLedger> Parse(std::string_view text, std::string& error);
    std::string ToJson() const;

    /// Reads `path`; a missing file is an empty ledger. False, with `error`, when it cannot be
    /// read or does not parse.
    static bool Load(const std::string& path, StoreLedger& out, std::string& error);
    /// Writes `path` durably: a temporary file, flushed to disk, renamed into place.
    bool Save(const std::string& path, std::string& error) const;

    Entry* Find(std::string_view transactionId);
};

}  // namespace fw
