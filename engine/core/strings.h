#pragma once
// Text helpers with invariant (locale-free) number formatting.
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Shortest text that reads back to the same value ("0.5", "3", "1E+20" style is not used: plain digits).
std::string ToString(double v);
std::string ToString(float v);
inline std::string ToString(const std::string& s) { return s; }
inline std::string ToString(std::string_view s) { return std::string(s); }
inline std::string ToString(const char* s) { return s ? s : ""; }
inline std::string ToString(bool b) { return b ? "True" : "False"; }
template <class T>
  requires std::is_integral_v<T>
std::string ToString(T v) {
  return std::to_string(v);
}

// Fixed number of decimals ("F2" style).
std::string ToFixed(double v, int decimals);

// Invariant parsing; false when the whole text is not a number.
bool TryParseInt(std::string_view s, int& out);
bool TryParseFloat(std::string_view s, float& out);

namespace detail {
std::string FormatImpl(std::string_view fmt, const std::vector<std::string>& args);
}

// "{0} and {1}" (indexed) or "{} and {}" (in order) placeholders; "{{" and "}}" for braces.
template <class... A>
std::string Format(std::string_view fmt, const A&... args) {
  return detail::FormatImpl(fmt, {ToString(args)...});
}

std::vector<std::string> Split(std::string_view s, char sep);
std::string Trim(std::string_view s);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to);

}  // namespace engine
