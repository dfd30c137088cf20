// remote_config.json and the apply step behind it: any text is read or refused without a
// crash, and the reading of the tuning keys stops at the first value that does not parse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "services/remote_tuning.h"
#include "services/sandbox/file_remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> values;
    std::string error;
    if (!fw::ParseRemoteConfig(text, values, error)) {
        if (error.empty() || !values.empty()) std::abort();
        return 0;
    }
    const fw::RemoteTuning t = fw::ReadRemoteTuning([&](std::string_view key) -> std::optional<std::string> {
        auto it = values.find(std::string(key));
        if (it == values.end()) return std::nullopt;
        return it->second;
    });
    if (!t.stoppedAt.empty()) {
        // Nothing after the key that stopped the reading was read.
        if (t.mediationTimeShowAds) std::abort();
        if (!values.count(t.stoppedAt)) std::abort();
        if (t.badValue.size() > 64) std::abort();
    }
    return 0;
}
