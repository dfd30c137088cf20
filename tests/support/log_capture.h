#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace fw::test {

/// Collects every log line written while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        engine::Log::SetSink(
            [](std::string_view line, void* self) { static_cast<LogCapture*>(self)->lines.emplace_back(line); }, this);
    }
    ~LogCapture() { engine::Log::SetSink(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// True when some line contains `text`.
    bool Contains(std::string_view text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace fw::test
