/*
 * Keeps replay files in two folders under the data folder and works from file names alone, with no
 * index or state in memory. Save picks a free name, writes the encoded match and then deletes the
 * oldest recent files; Pin moves a file to the folder that this clearing does not touch. Failures
 * come back as an empty path with a sentence in `error`.
 */
#include "modes/replay_library.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "modes/replay_file.h"

namespace fw {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return out;
    // A directory that cannot be opened gives an end iterator here, so the caller gets an empty
    // list.
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ReplayLibrary::Extension)
            out.push_back(entry.path().string());
    // The names start with the date and time: name order is age order.
    std::sort(out.begin(), out.end());
    return out;
}

// "20240131-184502-practice": when and where, safe as a file name.
std::string BaseName(const ReplayData& d) {
    // The stamp is local time in whole seconds, so two matches saved within one second get the
    // same base name; Save tells them apart.
    const std::time_t when = static_cast<std::time_t>(d.recordedAt);
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string scene;
    // The cast matters: isalnum is undefined for negative char values. A scene "a b/c" becomes
    // "a_b_c".
    for (char c : d.scene) scene += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
    return std::string(stamp) + "-" + (scene.empty() ? "match" : scene);
}

}  // namespace

std::string ReplayLibrary::Folder() {
    const std::string& data = engine::Paths::DataDir();
    return data.empty() ? std::string() : (fs::path(data) / "replays").string();
}

std::string ReplayLibrary::PinnedFolder() {
    const std::string folder = Folder();
    return folder.empty() ? folder : (fs::path(folder) / "pinned").string();
}

std::vector<std::string> ReplayLibrary::Recent() { return FilesIn(Folder()); }
std::vector<std::string> ReplayLibrary::Pinned() { return FilesIn(PinnedFolder()); }

std::string ReplayLibrary::Save(const ReplayData& data, std::string& error) {
    const std::string folder = Folder();
    if (folder.empty()) {
        error = "there is no data folder to keep replays in";
        return {};
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        error = "cannot make the folder " + folder;
        return {};
    }
    const std::string base = (fs::path(folder) / BaseName(data)).string();
    std::string path = base + Extension;
    // The name must be free in both folders, because Pin keeps the file name when it moves a
    // replay and could otherwise meet an older pinned one. The second file of the same name gets
    // "-2".
    for (int n = 2; fs::exists(path, ec) || fs::exists(fs::path(PinnedFolder()) / fs::path(path).filename(), ec); ++n)
        path = base + "-" + std::to_string(n) + Extension;
    if (!WriteReplayFile(path, EncodeReplay(data), error)) return {};
    std::vector<std::string> recent = Recent();
    // Runs only after a successful write, so a failed save costs no old replay. With 22 files, i =
    // 0 and 1 are removed; adding on the left avoids unsigned wrap-around when there are fewer
    // than KeepRecent.
    for (std::size_t i = 0; i + KeepRecent < recent.size(); ++i) {
        fs::remove(recent[i], ec);
        if (ec) engine::Log::Warning("Replays: cannot remove the old replay " + recent[i] + ": " + ec.message());
    }
    return path;
}

bool ReplayLibrary::IsPinned(const std::string& path) {
    const std::string pinned = PinnedFolder();
    return !pinned.empty() && fs::path(path).parent_path() == fs::path(pinned);
}

std::string ReplayLibrary::Pin(const std::string& path, std::string& error) {
    if (IsPinned(path)) return path;
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) {
        error = "the replay " + path + " is not there any more";
        return {};
    }
    const std::string pinned = PinnedFolder();
    fs::create_directories(pinned, ec);
    const std::string target = (fs::path(pinned) / fs::path(path).filename()).string();
    // If the pinned folder could not be made, this move fails too, and its error is the one
    // reported.
    fs::rename(path, target, ec);
    if (ec) {
        error = "cannot move " + path + " to " + pinned + ": " + ec.message();
        return {};
    }
    return target;
}

}  // namespace fw
