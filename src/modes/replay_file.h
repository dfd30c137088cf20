#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/inventory_item.h"

namespace fw {

/// One input event of a recorded match, as the frame's input lists held it, or a change of the
/// window that reaches the match: it went away or came back (`id` 1 or 0), or the view took a
/// new size (`x` × `y` pixels).
struct ReplayInput {
    enum class Kind : std::uint8_t {
        PointerDown = 0,
        PointerMove = 1,
        PointerUp = 2,
        KeyDown = 3,
        KeyUp = 4,
        WindowAway = 5,
        ViewSize = 6,
    };
    /// The match frame it came in (0 is the first frame after the scene was built).
    std::int32_t frame = 0;
    Kind kind = Kind::PointerDown;
    /// Pointer id, or the key's scancode.
    std::int32_t id = 0;
    /// Pointer position in window pixels of the recorded view size (0 for keys).
    float x = 0.0f, y = 0.0f;
    bool operator==(const ReplayInput&) const = default;
};

/// What reached the match from outside its own input, in the order it came: whether something
/// the match asked for started, and what it answered (a rewarded ad paid or not).
struct ReplaySignal {
    enum class When : std::uint8_t {
        /// An answer at the frame's start, where the main-thread queue runs.
        FrameStart = 0,
        /// Whether it started, read where the match asked.
        Started = 1,
        /// An answer later in the frame, after its physics steps.
        InFrame = 2,
        /// An answer given inside the asking itself.
        Inside = 3,
    };
    std::int32_t frame = 0;
    std::int32_t value = 0;
    When when = When::FrameStart;
    bool operator==(const ReplaySignal&) const = default;
};

/// A saved value the match read, as it was when the match began (absent keys too).
struct ReplayProfileValue {
    enum class Kind : std::uint8_t { Absent = 0, Int = 1, Float = 2, Text = 3 };
    std::string key;
    Kind kind = Kind::Absent;
    std::int32_t i = 0;
    float f = 0.0f;
    std::string text;
    bool operator==(const ReplayProfileValue&) const = default;
};

/// A headshot kill, for the kill-cam: the frame it happened in and where the head was.
struct ReplayMoment {
    std::int32_t frame = 0;
    float x = 0.0f, y = 0.0f;
    bool operator==(const ReplayMoment&) const = default;
};

/// A recorded match: everything that makes the same fight happen again. The fight itself is
/// deterministic, so a replay is its start (the scene and its settings, the loadouts, the
/// saved values it reads, the random source and the view) plus what came from outside: each
/// frame's length in physics steps and the input events stamped with their frame.
struct ReplayData {
    /// The game version that recorded it (FW_VERSION); only that version plays it.
    std::string gameVersion;
    /// The match scene ("practice", "gameplay-campaign", ...) and its settings by name.
    std::string scene;
    std::vector<std::pair<std::string, std::int64_t>> settings;
    /// The items the players wore, as the inventory held them.
    std::vector<InventoryItem> loadout;
    std::vector<ReplayProfileValue> profile;
    /// The seed the run started with (for the curious) and the random source's full state at
    /// the start of the match.
    std::uint64_t seed = 0;
    std::vector<std::uint64_t> randomState;
    /// The view size the match saw, in pixels.
    float viewWidth = 1280.0f, viewHeight = 720.0f;
    /// Time scale and physics step at the start, and the game time then waiting for a step.
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.016666668f;
    double stepAccumulator = 0.0;
    /// The game's clocks at the start: some of the fight (the computer archers' timing, the
    /// timed waits) reads them as they stand, so a replay runs on the same ones.
    double clockTime = 0.0;
    double clockRealTime = 0.0;
    std::int64_t clockFrames = 0;
    std::int64_t clockSteps = 0;
    /// Each frame's length in physics steps of 1/60 s (0 to 6).
    std::vector<std::uint8_t> frameSteps;
    std::vector<ReplayInput> inputs;
    std::vector<ReplaySignal> signals;
    std::vector<ReplayMoment> moments;
    /// A hash of the fight's state the moment it ended.
    std::uint64_t digest = 0;
    /// Seconds since 1970 when it was recorded, and a line naming it ("Practice 3 : 1").
    std::int64_t recordedAt = 0;
    std::string title;

    bool operator==(const ReplayData&) const = default;
};

/// The longest replay kept: ten hours of frames at 60 per second.
inline constexpr std::size_t MaxReplayFrames = 10u * 3600u * 60u;

/// The file form: "FWREPLAY", the format number, the length, the game version, the match, and
/// a CRC-32 over everything before it. Little-endian; counts and small numbers as varints.
std::string EncodeReplay(const ReplayData& data);

/// Why a file was refused.
enum class ReplayRefusal { None, NotAReplay, NewerFormat, CutShort, Damaged, OtherVersion };

/// Reads a replay. On a refusal `out` is left as it was and `error` says, in a sentence for the
/// player, what is wrong with the file: not a replay, cut short, damaged, or recorded by
/// another version of the game (`runningVersion` is this one's).
ReplayRefusal DecodeReplay(std::string_view bytes, ReplayData& out, std::string& error,
                           std::string_view runningVersion);

/// The file's bytes, or false with `error` naming the file and the cause.
bool ReadReplayFile(const std::string& path, std::string& bytes, std::string& error);
/// Writes through a temporary file renamed into place, so a crash never leaves half a replay.
bool WriteReplayFile(const std::string& path, std::string_view bytes, std::string& error);

/// CRC-32 (the zlib and PNG one) of `bytes`.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace fw
