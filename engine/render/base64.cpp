/*
 * Converts bytes to Base64 text three at a time, and text back to bytes four characters at a time.
 * Encode picks characters from kAlphabet; Decode strips whitespace, counts the padding and
 * reverses the mapping through ValueOf. The table and ValueOf must describe the same alphabet, so
 * change them together.
 */
#include "engine/render/base64.h"

namespace engine::Base64 {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::string Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  size_t rest = bytes.size() - i;
  // One byte fills the first character and two bits of the second, the rest being zero: 0x4D
  // becomes "TQ==".
  if (rest == 1) {
    uint32_t v = uint32_t(bytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> Decode(std::string_view text, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (!IsSpace(c)) clean += c;
  if (clean.size() % 4 != 0) return fail("The input is not a valid Base-64 string: its length is not a multiple of 4.");
  // Counts as far as three so that the next test can reject it.
  size_t pad = 0;
  while (pad < clean.size() && pad < 3 && clean[clean.size() - 1 - pad] == '=') ++pad;
  if (pad > 2) return fail("The input is not a valid Base-64 string: more than two padding characters.");
  std::vector<uint8_t> out;
  out.reserve(clean.size() / 4 * 3);
  for (size_t i = 0; i < clean.size(); i += 4) {
    uint32_t v = 0;
    bool last = i + 4 == clean.size();
    // Only the last group may be padded. An '=' anywhere earlier reaches ValueOf and fails as a
    // foreign character.
    int n = last ? 4 - static_cast<int>(pad) : 4;
    for (int k = 0; k < 4; ++k) {
      int d = 0;
      if (k < n) {
        d = ValueOf(clean[i + k]);
        if (d < 0) return fail("The input is not a valid Base-64 string: it contains a non-base 64 character.");
      }
      // Padding shifts in zeros, so v holds 24 bits in each case and the bytes sit at fixed
      // places. "TQ==" has n = 2 and yields just the top byte, 0x4D.
      v = (v << 6) | static_cast<uint32_t>(d);
    }
    out.push_back(static_cast<uint8_t>(v >> 16));
    if (n > 2) out.push_back(static_cast<uint8_t>(v >> 8));
    if (n > 3) out.push_back(static_cast<uint8_t>(v));
  }
  return out;
}

}  // namespace engine::Base64
