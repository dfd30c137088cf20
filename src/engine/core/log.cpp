#include "engine/core/log.h"

#include <cstdio>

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

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return;
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) Write("Warning: ", "cannot open log file " + path);
}

void Log::SetEcho(bool echo) { State().echo = echo; }

void Log::SetSink(Sink sink, void* user) {
    State().sink = sink;
    State().user = user;
}

}  // namespace fw::engine
