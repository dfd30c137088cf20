#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

/// Standard base64 (RFC 4648, '+' and '/', '=' padding), as receipts and the store's public key
/// are written.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
/// Decodes strict base64: the length a multiple of 4, padding only at the end, no spaces or
/// line breaks, unused bits zero. nullopt for anything else.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace fw
