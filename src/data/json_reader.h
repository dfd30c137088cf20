#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fw {

/// Parses JSON text into `out`, never throwing. On failure returns false, leaves `out` as it was
/// and names where the reading stopped: `path` is the JSON pointer of the value being read then
/// ("" for the root, "/2/levels/7" for an entry) and `problem` says what is wrong ("number
/// overflow parsing '1e400'", "syntax error ..."). Numbers beyond the double range, bad
/// syntax, truncated text and nesting deeper than MaxDepth are all failures of this kind.
struct JsonReader {
    /// Deeper nesting than any content file needs; it bounds the reader's memory and recursion.
    static constexpr std::size_t MaxDepth = 64;

    static bool Parse(std::string_view text, nlohmann::json& out, std::string& path, std::string& problem);
};

}  // namespace fw
