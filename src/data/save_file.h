#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/content_loader.h"
#include "engine/prefs/prefs.h"

namespace fw {

/// The player's save as one readable JSON file: the whole profile, the inventory, the progress
/// and the settings (every key of SaveSchema the store holds), and back.
///
/// Format (version 1):
///
///     {
///       "format": "fletchwar-save",
///       "version": 1,
///       "exported": "2025-03-07 18:22:05",
///       "values": {
///         "Coin": {"float": 1500.0},
///         "MyItemInventory": {"text": "3-0:0:0:0-1:1:0:0-2:2:0:0"},
///         "Sound": {"int": 1}
///       }
///     }
///
/// Each value names its stored kind, "int", "float" or "text", as the preference store keeps it,
/// so an import stores exactly what was exported. A key left out of the file reads as the
/// game's default after an import.
///
/// An import checks everything before it changes anything: the JSON itself (duplicate members
/// included), the format and version, each member's name, kind and value (SaveSchema, with the
/// item catalogue), and then replaces the save in one transaction. A file that fails changes
/// nothing and says which key is at fault. A file of a later format version is refused.
class SaveFile {
public:
    static constexpr std::string_view Format = "fletchwar-save";
    static constexpr int Version = 1;
    /// Larger files are refused unread: a whole save is a few kilobytes.
    static constexpr std::size_t MaxFileBytes = 4u << 20;
    /// The file the settings page exports to and imports from, in the data folder.
    static constexpr std::string_view DefaultFileName = "fletchwar-save.json";

    /// What an export or import did.
    struct Report {
        bool ok = false;
        /// Keys written to the file or the store.
        std::size_t keys = 0;
        /// What went wrong, for the player and the log ("" on success).
        std::string error;
        /// The key (or file member) the failure is about; "" when it is about the file itself.
        std::string faultKey;
        /// Export: keys the store holds with a value the game cannot use, left out (with why).
        std::vector<std::string> leftOut;
        /// Import: the copy of the save made before it changed ("" when the store is in memory).
        std::string backup;
    };

    /// The item catalogue the checks use: the running game's, else items.json from the assets
    /// folder. nullopt (with `error`) when neither can be had.
    static std::optional<ItemCatalogue> GameCatalogue(std::string& error);

    /// The save's text. Values of the store that fail their check are left out and named in
    /// `leftOut` ("Coin: expected a whole amount, not 1.5").
    static std::string ToJson(const ItemCatalogue* catalogue, std::vector<std::string>* leftOut = nullptr);
    /// Writes ToJson to `path` (through a temporary file beside it, so a failed write leaves
    /// what was there).
    static Report Export(const std::string& path, const ItemCatalogue* catalogue);

    /// Reads and checks a save text. On success `entries` holds what to store, in the schema's
    /// order. On failure returns false with `error` and `faultKey` set.
    static bool Parse(std::string_view text, const ItemCatalogue* catalogue, std::vector<engine::PrefsEntry>& entries,
                      std::string& error, std::string& faultKey);
    /// Replaces the save with the file at `path`: reads and checks it (Parse), copies the open
    /// store beside its file ("prefs.db.before-import-…", PrefsBackups) when it has one, then
    /// deletes every key of the schema and writes the file's values in one transaction. Any
    /// failure before the transaction commits leaves the save as it was. With a running game the
    /// inventory is loaded again and the change events are raised, so everything shows the
    /// imported save at once.
    static Report Import(const std::string& path, const ItemCatalogue* catalogue);
};

}  // namespace fw
