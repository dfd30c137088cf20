// services.json as the game reads it: any text is accepted or refused with a reason, never
// crashes, and what is accepted writes back to a text that reads as the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/services_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fw::ServicesSettings settings;
    std::string error;
    if (!fw::ParseServicesSettings(text, settings, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string written = fw::ServicesSettingsToJson(settings);
    fw::ServicesSettings again;
    if (!fw::ParseServicesSettings(written, again, error)) std::abort();
    if (fw::ServicesSettingsToJson(again) != written) std::abort();
    return 0;
}
