// The sandbox store's record of purchases (sandbox_store.json): any text reads or is refused
// with the place of the problem; what reads writes back to a text that reads as the same record.

#include "fuzz/fuzz_support.h"
#include "services/sandbox/sandbox_store_ledger.h"

using namespace fw;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    std::string error;
    const auto ledger = StoreLedger::Parse(input, error);
    if (!ledger) {
        fuzz::Check(!error.empty() && error[0] == '/', "a refusal that names no place", input);
        return 0;
    }
    const auto again = StoreLedger::Parse(ledger->ToJson(), error);
    fuzz::Check(again.has_value(), "the written record does not read", error);
    // Only finished orders beyond the history kept may go.
    std::size_t open = 0, openAgain = 0;
    for (const auto& e : ledger->orders) open += e.state != StoreLedger::State::Finished;
    for (const auto& e : again->orders) openAgain += e.state != StoreLedger::State::Finished;
    fuzz::Check(open == openAgain, "an open order was lost", input);
    if (ledger->orders.size() <= StoreLedger::MaxFinishedKept)
        fuzz::Check(again->orders == ledger->orders, "the record reads back changed", input);
    return 0;
}
