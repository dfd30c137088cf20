/*
 * Translates between layer names and draw-order ids by scanning one small constant table in either
 * direction, so both lookups agree and a further named layer needs an entry there.
 */
#include "engine/render/sorting_layers.h"

#include <array>
#include <set>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace fw::engine {

namespace {
constexpr std::array<std::pair<std::string_view, int>, 5> kLayers{{
    {"Background", SortingLayers::kBackground},
    {"Default", SortingLayers::kDefault},
    {"Upper", SortingLayers::kUpper},
    {"UpOfUp", SortingLayers::kUpOfUp},
    {"UI", SortingLayers::kUI},
}};
}  // namespace

int SortingLayers::Id(std::string_view name) {
    for (const auto& [n, id] : kLayers)
        if (n == name) return id;
    // Once per name: a typo in a data file would otherwise flood the log every frame.
    static std::set<std::string, std::less<>> reported;
    // The transparent comparator lets the set be searched with a string_view, so no std::string is
    // built for the search itself.
    if (reported.find(name) == reported.end()) {
        reported.emplace(name);
        Log::Warning("Unknown sorting layer \"" + std::string(name) + "\"; drawing on \"Default\"");
    }
    return kDefault;
}

std::string_view SortingLayers::Name(int id) {
    for (const auto& [n, layerId] : kLayers)
        if (layerId == id) return n;
    return {};
}

}  // namespace fw::engine
