#pragma once
// Base64 text (standard alphabet, '=' padding) to and from bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Base64 {
std::string Encode(std::span<const uint8_t> bytes);
// Whitespace is skipped. Anything else that is not proper Base64 (a foreign character, a length
// that is not a multiple of 4, misplaced padding) gives nullopt, with the reason in `error`.
std::optional<std::vector<uint8_t>> Decode(std::string_view text, std::string* error = nullptr);
}  // namespace engine::Base64
