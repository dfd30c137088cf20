#pragma once

#include <string>

namespace fw::engine {

/// Where the game reads its assets and writes its saves.
struct Paths {
    /// Folder of the data files (levelmap.json, items.json, ...). Resolved by the app from the
    /// executable's location (../assets, ../../assets, ../share/fletchwar/assets, the source tree),
    /// overridable with --assets DIR or the FW_ASSETS environment variable.
    static const std::string& AssetsDir();
    static void SetAssetsDir(const std::string& dir);
    /// The data folder: prefs.db, fletchwar.log, screenshots. SDL_GetPrefPath, or --data-dir DIR.
    static const std::string& DataDir();
    static void SetDataDir(const std::string& dir);
    /// `AssetsDir()/name` and `DataDir()/name`.
    static std::string Asset(const std::string& name);
    static std::string Data(const std::string& name);
    /// Looks for the assets folder near `exePath`; returns "" when none is found.
    static std::string FindAssetsNear(const std::string& exePath);
};

}  // namespace fw::engine
