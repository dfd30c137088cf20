/*
 * Builds each message into one string and hands it to up to three outputs: the sink, stderr and an
 * append-mode file. Info, Warning and Error differ only in the prefix they pass to Write, which
 * reads its outputs from one LogState that the setters change. That state has no lock, as the log
 * belongs to the main thread. Quote uses none of it and only builds text.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <string>

namespace fw::engine {

namespace {
struct LogState {
    std::FILE* file = nullptr;
    bool echo = true;
    Log::Sink sink = nullptr;
    void* user = nullptr;
    ~LogState() {
        if (file) std::fclose(file);
    }
};
LogState& State() {
    static LogState state;
    return state;
}

void Write(std::string_view prefix, std::string_view line) {
    LogState& s = State();
    std::string full;
    full.reserve(prefix.size() + line.size() + 1);
    full.append(prefix).append(line);
    // The sink sees the line without its newline. The view points into a local string, so a sink
    // that keeps the line must copy it.
    if (s.sink) s.sink(full, s.user);
    full.push_back('\n');
    if (s.echo) {
        std::fwrite(full.data(), 1, full.size(), stderr);
    }
    if (s.file) {
        std::fwrite(full.data(), 1, full.size(), s.file);
        std::fflush(s.file);
    }
}
}  // namespace

void Log::Info(std::string_view line) { Write("", line); }
void Log::Warning(std::string_view line) { Write("Warning: ", line); }
void Log::Error(std::string_view line) { Write("Error: ", line); }

std::string Log::Quote(std::string_view value, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    std::size_t used = 0;  // bytes of `value` written so far
    char piece[4];
    for (; used < value.size(); ++used) {
        const char c = value[used];
        // Where char is signed, byte 0xE9 would be negative and index outside kHex; unsigned, it
        // gives digits 14 and 9, so \xE9.
        const auto byte = static_cast<unsigned char>(c);
        std::size_t n = 2;
        piece[0] = '\\';
        switch (c) {
            case '"':
                piece[1] = '"';
                break;
            case '\\':
                piece[1] = '\\';
                break;
            case '\n':
                piece[1] = 'n';
                break;
            case '\r':
                piece[1] = 'r';
                break;
            case '\t':
                piece[1] = 't';
                break;
            default:
                if (byte >= 0x20 && byte < 0x7F) {
                    piece[0] = c;
                    n = 1;
                } else {
                    piece[1] = 'x';
                    piece[2] = kHex[byte >> 4];
                    piece[3] = kHex[byte & 0xF];
                    n = 4;
                }
        }
        // The limit is on what the log line holds, escapes included.
        if (out.size() - 1 + n > maxBytes) break;
        out.append(piece, n);
    }
    out.push_back('"');
    // Only a cut leaves `used` short of the size. With maxBytes 4, the value abc plus a newline
    // stops at the newline (3 + 2 > 4), giving "abc"... (4 bytes).
    if (used < value.size()) out += "... (" + std::to_string(value.size()) + " bytes)";
    return out;
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return;
    s.file = std::fopen(path.c_str(), "a");
    // The file is null here, so this warning can reach only the sink and stderr.
    if (!s.file) Write("Warning: ", "cannot open log file " + path);
}

void Log::SetEcho(bool echo) { State().echo = echo; }

void Log::SetSink(Sink sink, void* user) {
    State().sink = sink;
    State().user = user;
}

}  // namespace fw::engine
