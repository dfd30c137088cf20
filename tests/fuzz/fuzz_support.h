#pragma once

// Shared by the fuzz targets: a quiet log, a fresh in-memory save per input, and the input as
// text. Each target is a libFuzzer entry point; under g++ the same file links replay_main.cpp,
// which feeds it the seed corpus.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace fw::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Turns the log's stderr copy off: a target logs on nearly every input.
inline void QuietLog() { engine::Log::SetEcho(false); }

/// A broken promise of the code under test: reported and stopped, so the fuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %s %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void Check(bool ok, const char* what, std::string_view detail = {}) {
    if (!ok) Fail(what, detail);
}

}  // namespace fw::fuzz
