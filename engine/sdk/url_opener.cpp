/*
 * Decides which addresses may go to xdg-open and starts it for those that pass. Both classes first
 * reject spaces and control characters, then compare the lower-cased scheme, one with a fixed set
 * plus the store's scheme, the other with a configured list. Opening and launching repeat these
 * checks themselves, so callers need not ask beforehand.
 */
#include "engine/sdk/url_opener.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace engine::sdk {

std::string UrlScheme(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "";
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return "";
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    // A character outside the scheme alphabet before the colon means there is no scheme: "a/b:c"
    // gives "".
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
  }
  return ToLower(url.substr(0, colon));
}

namespace {
// Spaces and control characters never belong in an address handed to another program.
bool Clean(std::string_view url) {
  return std::none_of(url.begin(), url.end(), [](char ch) {
    // Unsigned, so that UTF-8 bytes above 0x7F do not turn negative and count as control
    // characters.
    unsigned char c = static_cast<unsigned char>(ch);
    return c <= 0x20 || c == 0x7F;
  });
}

std::string NormaliseScheme(std::string_view s) {
  std::string t = ToLower(Trim(s));
  if (EndsWith(t, "://")) t.resize(t.size() - 3);
  else if (EndsWith(t, ":")) t.resize(t.size() - 1);
  return t;
}

bool OpenWithDesktop(std::string_view url) { return Spawn({"xdg-open", std::string(url)}); }
}  // namespace

bool LocalUrlOpener::Allowed(std::string_view url) const {
  if (!Clean(url)) return false;
  std::string scheme = UrlScheme(url);
  // Something must follow the colon: "mailto:" has 7 characters against 6 + 1, so it is refused.
  if (scheme.empty() || url.size() <= scheme.size() + 1) return false;
  std::string store = NormaliseScheme(s_.storeScheme);
  return scheme == "http" || scheme == "https" || scheme == "mailto" || (!store.empty() && scheme == store);
}

bool LocalUrlOpener::OpenURL(std::string_view url) {
  if (!Allowed(url)) {
    log::Warning("Refused to open \"" + std::string(url) + "\": only http, https, mailto and the store's address are opened");
    return false;
  }
  // Recorded before the spawn, so opened() also holds addresses whose launch failed.
  opened_.emplace_back(url);
  return OpenWithDesktop(url);
}

bool LocalInstalledApps::CanOpenApp(std::string_view url) const {
  if (!Clean(url)) return false;
  std::string scheme = UrlScheme(url);
  if (scheme.empty()) return false;
  return std::any_of(s_.schemes.begin(), s_.schemes.end(),
                     [&](const std::string& s) { return NormaliseScheme(s) == scheme; });
}

bool LocalInstalledApps::LaunchApp(std::string_view url) {
  if (!CanOpenApp(url)) {
    log::Warning("No installed app opens \"" + std::string(url) + "\"");
    return false;
  }
  return OpenWithDesktop(url);
}

}  // namespace engine::sdk
