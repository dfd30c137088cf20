// The record of granted purchases ("IAPGrantedTransactions" in the save): any text gives the
// ids that read; each id it held still counts once recorded again; a new id is recorded once.

#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "services/iap_granted.h"
#include "services/iap_receipt.h"

using namespace fw;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(fuzz::Text(data, size));
    bool bad = false;
    const auto ids = IAPGrantedTransactions::Parse(input, bad);
    for (const std::string& id : ids) fuzz::Check(Receipt::IsValidId(id), "an id that is not one", input);

    engine::Prefs::UseMemory();
    engine::Prefs::SetString(std::string(IAPGrantedTransactions::Key), input);
    IAPGrantedTransactions::Add("SBX.fuzz");
    IAPGrantedTransactions::Add("SBX.fuzz");
    const auto after = IAPGrantedTransactions::All();
    fuzz::Check(std::count(after.begin(), after.end(), "SBX.fuzz") == 1, "a new id recorded twice", input);
    for (const std::string& id : ids) fuzz::Check(IAPGrantedTransactions::Contains(id), "a granted id was lost", input);
    return 0;
}
