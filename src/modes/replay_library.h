#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fw {

struct ReplayData;

/// The replays kept in the data folder: "replays/" holds the most recent ones, the oldest going
/// once there are more than KeepRecent; "replays/pinned/" holds those the player chose to keep,
/// which never go. Each is one file, "<date>-<time>-<scene>.fwreplay", that
/// `fletchwar --replay FILE` plays.
class ReplayLibrary {
public:
    static constexpr std::size_t KeepRecent = 20;
    static constexpr const char* Extension = ".fwreplay";

    /// DataDir/replays, or "" when there is no data folder.
    static std::string Folder();
    static std::string PinnedFolder();

    /// Writes `data` as a new recent replay and lets the oldest recent ones beyond KeepRecent
    /// go. Returns its path, or "" with `error` saying why.
    static std::string Save(const ReplayData& data, std::string& error);
    /// Moves a recent replay into the pinned folder (a pinned one stays where it is). Returns
    /// its path now, or "" with `error` saying why.
    static std::string Pin(const std::string& path, std::string& error);
    static bool IsPinned(const std::string& path);

    /// The files, oldest first.
    static std::vector<std::string> Recent();
    static std::vector<std::string> Pinned();
};

}  // namespace fw
