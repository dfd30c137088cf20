/*
 * Holds the assets and data folders in two function-local strings and joins file names onto them.
 * The data folder starts as the working directory, while the assets folder is worked out when
 * first read unless it was set before. FindAssetsNear only searches and returns a path; it changes
 * neither string.
 */
#include "engine/core/paths.h"

#include <cstdlib>
#include <filesystem>

namespace fw::engine {

namespace {
std::string& AssetsRef() {
    static std::string dir;
    return dir;
}
std::string& DataRef() {
    static std::string dir = ".";
    return dir;
}
std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return (std::filesystem::path(dir) / name).string();
}
}  // namespace

const std::string& Paths::AssetsDir() {
    std::string& dir = AssetsRef();
    // Empty means not resolved yet, so setting an empty folder makes the next call choose again:
    // FW_ASSETS if non-empty, then the built-in default.
    if (dir.empty()) {
        if (const char* env = std::getenv("FW_ASSETS"); env && *env) {
            dir = env;
        } else {
#ifdef FW_SOURCE_ASSETS
            dir = FW_SOURCE_ASSETS;
#else
            dir = "assets";
#endif
        }
    }
    return dir;
}
void Paths::SetAssetsDir(const std::string& dir) { AssetsRef() = dir; }
const std::string& Paths::DataDir() { return DataRef(); }
void Paths::SetDataDir(const std::string& dir) { DataRef() = dir; }
std::string Paths::Asset(const std::string& name) { return Join(AssetsDir(), name); }
std::string Paths::Data(const std::string& name) { return Join(DataDir(), name); }

std::string Paths::FindAssetsNear(const std::string& exePath) {
    namespace fs = std::filesystem;
    // With an error code, a folder that can't be read counts as not found instead of throwing.
    std::error_code ec;
    fs::path exeDir = fs::path(exePath).parent_path();
#ifdef FW_INSTALL_ASSETS_REL
    const char* installed = FW_INSTALL_ASSETS_REL;  // where `cmake --install` puts them
#else
    const char* installed = "../share/fletchwar/assets";
#endif
    const char* candidates[] = {"assets", installed, "../assets", "../../assets", "../share/fletchwar/assets"};
    for (const char* c : candidates) {
        fs::path p = exeDir / c;
        // The first candidate holding either file wins; a folder merely named assets is passed
        // over.
        if (fs::exists(p / "levelmap.json", ec) || fs::exists(p / "items.json", ec))
            return fs::weakly_canonical(p, ec).string();
    }
#ifdef FW_SOURCE_ASSETS
    if (fs::exists(FW_SOURCE_ASSETS, ec)) return FW_SOURCE_ASSETS;
#endif
    return "";
}

}  // namespace fw::engine
