/*
 * Keeps the granted transaction ids as one comma-joined text in Prefs. Nothing is cached: All
 * parses the saved text at each call, and Contains and Add work on its result, so the answers
 * follow whatever Prefs holds at that moment.
 */
#include "services/iap_granted.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "services/iap_receipt.h"

namespace fw {

using engine::Prefs;

std::vector<std::string> IAPGrantedTransactions::Parse(std::string_view text, bool& bad) {
    bad = false;
    std::vector<std::string> ids;
    if (text.empty()) return ids;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing comma still yields an entry: for "a," start
    // becomes 2, equal to the size, and the empty entry is marked bad.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string_view entry =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (!Receipt::IsValidId(entry)) {
            bad = true;
        } else if (std::find(ids.begin(), ids.end(), entry) == ids.end()) {
            // An id written twice (a save edited by hand) counts once.
            ids.emplace_back(entry);
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return ids;
}

std::vector<std::string> IAPGrantedTransactions::All() {
    const std::string key(Key);
    const std::string text = Prefs::GetString(key);
    bool bad = false;
    std::vector<std::string> ids = Parse(text, bad);
    if (bad) {
        const std::string side = key + ".bad";
        // The side copy doubles as the mark that this text was reported, so repeated calls do not
        // log it again.
        if (!(Prefs::HasKey(side) && Prefs::GetString(side) == text)) {
            Prefs::SetString(side, text);
            engine::Log::Error("IAPGrantedTransactions: stored value of \"" + key +
                               "\" holds entries that do not parse (kept as \"" + side + "\"); they are skipped");
        }
    }
    return ids;
}

bool IAPGrantedTransactions::Contains(std::string_view transactionId) {
    const std::vector<std::string> ids = All();
    return std::find(ids.begin(), ids.end(), transactionId) != ids.end();
}

void IAPGrantedTransactions::Add(std::string_view transactionId) {
    if (!Receipt::IsValidId(transactionId)) return;
    std::vector<std::string> ids = All();
    if (std::find(ids.begin(), ids.end(), transactionId) != ids.end()) return;
    ids.emplace_back(transactionId);
    std::string text;
    for (const std::string& id : ids) {
        if (!text.empty()) text += ',';
        text += id;
    }
    // Writes back only the ids that parsed; skipped entries leave the main key here and remain in
    // the side copy that All made.
    Prefs::SetString(std::string(Key), text);
}

}  // namespace fw
