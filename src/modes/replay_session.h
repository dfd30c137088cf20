#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fw {

class Game;
struct ReplayData;

/// A match's settings by name, as its replay keeps them ("ai-level" 5, "world" 2, ...).
using MatchSettings = std::vector<std::pair<std::string, std::int64_t>>;

/// The value of `name` in `settings`, or `fallback`.
std::int64_t SettingOf(const MatchSettings& settings, const std::string& name, std::int64_t fallback);

/// Recording matches and playing them back.
///
/// A fight is deterministic: the same start and the same input give the same fight. So every
/// match scene records itself from the moment its builder starts, and a replay rebuilds the
/// scene from the recorded start and feeds it the recorded input frame by frame. What a replay
/// touches it puts back when its scene goes: the save (a replay reads it through
/// ReplayPrefsStore and keeps its own writes), the inventory, the view size and the window's
/// input.
///
/// A match scene takes part with two calls:
///
///     settings = ReplaySession::BeginMatch("practice", settings);  // first thing in the builder
///     ...
///     ReplaySession::AttachGame(*game);                             // once the match frame exists
///
/// and the match then ends in PostGame as always; that moment closes the recording (the replay
/// is kept in the data folder) or the replay.
class ReplaySession {
public:
    /// With a replay of `scene` waiting to be watched, sets the match up as it was recorded and
    /// returns the recorded settings; otherwise starts recording this match and returns `live`.
    /// Call before anything of the scene is made or drawn from the random source.
    static MatchSettings BeginMatch(const std::string& scene, MatchSettings live);
    /// The scene's match frame: its PostGame ends the recording or the replay.
    static void AttachGame(Game& game);
    /// A name for the replay ("Practice 3 : 1"), set by the mode once it knows it.
    static void SetTitle(std::string title);

    /// A match is being recorded now.
    static bool Recording();
    /// This scene plays a replay (also after its last frame, until the scene goes).
    static bool Replaying();

    /// Something from outside the match, such as a rewarded ad: `start` begins it, says at once
    /// whether it started, and answers later through the function it is given. Recorded, both
    /// are kept with their frames; in a replay nothing is started, the recorded "started" is
    /// returned and `answer` gets the recorded value in the recorded frame. Outside any match,
    /// just `start(answer)`.
    static bool AskOutside(const std::function<bool(std::function<void(int)>)>& start, std::function<void(int)> answer);

    /// The replay of the last match that ended in this run (null before any), and the file it
    /// was kept in ("" when it could not be saved).
    static std::shared_ptr<const ReplayData> Last();
    static const std::string& LastPath();

    /// Plays `data` in its scene, loaded over the next frames (`now`: loaded at once, between
    /// frames). `back` is the scene the viewer goes to when done ("" : the menu). False, with
    /// `error` for the player, when the replay's scene does not record replays.
    static bool Watch(std::shared_ptr<const ReplayData> data, std::string back, bool now, std::string& error);
    /// Reads, checks and watches a replay file.
    static bool WatchFile(const std::string& path, std::string back, bool now, std::string& error);

    /// Scenes whose builders call BeginMatch (the others cannot be replayed). BeginMatch allows
    /// its own scene; the game allows each at start so that a replay file plays at once.
    static void AllowScene(const std::string& scene);

    /// The recorder's report of a complete replay and the file it was kept in ("" if none).
    static void Recorded(std::shared_ptr<const ReplayData> data, std::string path);
    /// The last replay's file after it was pinned.
    static void Pinned(std::string path);
    /// Forgets the last replay and a waiting one (tests).
    static void Reset();
};

}  // namespace fw
