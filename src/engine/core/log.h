#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw::engine {

/// One line per message, written to stderr and appended to the log file (fletchwar.log in the
/// data folder once the app knows it). Lines are written whole and flushed at once.
class Log {
public:
    /// Plain line, as the game's rules give it.
    static void Info(std::string_view line);
    /// Same sink, prefixed "Warning: ".
    static void Warning(std::string_view line);
    /// Same sink, prefixed "Error: ".
    static void Error(std::string_view line);

    /// Sets the file the lines are appended to. An empty path writes to stderr only.
    static void SetFile(const std::string& path);
    /// Turns the stderr copy on or off (the file copy is unaffected).
    static void SetEcho(bool echo);

    /// How many bytes of escaped text Quote writes at most.
    static constexpr std::size_t kQuoteLimit = 200;
    /// `value` made safe for one log line: in double quotes, with '"' and '\\' escaped and every
    /// byte outside printable ASCII written as \n, \r, \t or \xNN. When the escaped text would
    /// pass `maxBytes`, it is cut there and followed by the value's full size:
    /// "abc"... (1048576 bytes). Damaged saved values go through this, so they can neither flood
    /// nor garble the log; whoever logs one keeps its whole text elsewhere (the "<key>.bad" copy).
    static std::string Quote(std::string_view value, std::size_t maxBytes = kQuoteLimit);

    /// Observer for tests: every line, as written. Pass nullptr to remove.
    using Sink = void (*)(std::string_view line, void* user);
    static void SetSink(Sink sink, void* user);
};

}  // namespace fw::engine
