#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/prefs/prefs.h"

namespace fw {

struct ItemCatalogue;

/// Everything a finished match's screens, the menus and the services keep in the preference
/// store, key by key: its kind and what its value may be. This is the save a player exports and
/// imports (SaveFile); a key that is not listed here is not part of it and an import never
/// writes one. A feature that stores a new key lists it in save_schema.cpp.
///
/// The checks are those of the game's own loaders, made strict: where a loader repairs a value
/// (an inventory with a repeated id, say) the check refuses it.
class SaveSchema {
public:
    /// Looks up another key's value while one is checked (some values depend on others: the
    /// equipped items on the inventory, the energy on its maximum). Null when absent.
    using Lookup = std::function<const engine::PrefsValue*(std::string_view key)>;

    /// What a check may consult.
    struct Context {
        Lookup lookup;
        /// The item catalogue: item ids must name its items. Null skips those checks.
        const ItemCatalogue* catalogue = nullptr;
    };

    struct Entry {
        std::string_view key;
        engine::PrefsValue::Kind kind;
        /// "" when the value (of `kind`) is one the game can hold; otherwise what is wrong, in a
        /// few words ("expected 0 or 1, not 7").
        std::string (*check)(const engine::PrefsValue& value, const Context& context);
    };

    /// Every key of the save, the profile's first, in a fixed order.
    static std::span<const Entry> Entries();
    /// The entry of `key`, or null when the key is not part of the save.
    static const Entry* Find(std::string_view key);

    /// Checks one value against its key's entry: the kind, then the value. "" when it passes.
    static std::string Check(std::string_view key, const engine::PrefsValue& value, const Context& context);
};

}  // namespace fw
