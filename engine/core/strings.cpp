/*
 * Converts between numbers and text with std::to_chars and std::from_chars, which ignore the
 * locale, and offers small string helpers that share no state. The helpers build on one another:
 * FormatImpl reads placeholder indices through TryParseInt, which trims its input first, so "{ 1
 * }" works like "{1}".
 */
#include "engine/core/strings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace engine {

// Non-finite values are handled first because to_chars would spell them "nan" and "inf".
std::string ToString(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string ToString(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// A negative count is taken as 0, so 1.5 with -3 decimals gives "2".
std::string ToFixed(double v, int decimals) {
  char buf[128];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, std::max(0, decimals));
  return std::string(buf, r.ptr);
}

// from_chars accepts a minus but no plus, so a plus is skipped by hand. Use `out` only on true:
// "12px" fails yet leaves 12 in it, while an overflow leaves it untouched.
bool TryParseInt(std::string_view s, int& out) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  const char* b = t.data();
  if (*b == '+') ++b;
  auto r = std::from_chars(b, t.data() + t.size(), out);
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool TryParseFloat(std::string_view s, float& out) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  const char* b = t.data();
  if (*b == '+') ++b;
  auto r = std::from_chars(b, t.data() + t.size(), out);
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

namespace detail {
// Only empty placeholders advance `next`: "{} {1} {}" with a and b gives "a b b".
std::string FormatImpl(std::string_view fmt, const std::vector<std::string>& args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (c == '{' && i + 1 < fmt.size() && fmt[i + 1] == '{') {
      out += '{';
      ++i;
    } else if (c == '}' && i + 1 < fmt.size() && fmt[i + 1] == '}') {
      out += '}';
      ++i;
    } else if (c == '{') {
      size_t close = fmt.find('}', i);
      if (close == std::string_view::npos) {
        out.append(fmt.substr(i));
        break;
      }
      std::string_view inner = fmt.substr(i + 1, close - i - 1);
      size_t idx = next;
      if (!inner.empty()) {
        int n = 0;
        // Text that is no index, such as "{name}", is copied with its braces and uses up no
        // argument.
        if (!TryParseInt(inner, n) || n < 0) {
          out.append(fmt.substr(i, close - i + 1));
          i = close;
          continue;
        }
        idx = static_cast<size_t>(n);
      } else {
        ++next;
      }
      if (idx < args.size()) out += args[idx];
      i = close;
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace detail

// The loop runs one past the end to emit the last part: "a,,b" gives three parts, and empty text
// gives one empty part.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      parts.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view x) {
  // The size test comes first because the unsigned subtraction would wrap for a shorter text.
  return s.size() >= x.size() && s.substr(s.size() - x.size()) == x;
}

std::string ToUpper(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::toupper(c); });
  return r;
}
std::string ToLower(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
  return r;
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  // An empty pattern matches without advancing, so the loop might never end.
  if (from.empty()) return s;
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    // Skips the inserted text, so replacing "a" with "aa" terminates.
    pos += to.size();
  }
  return s;
}

}  // namespace engine
