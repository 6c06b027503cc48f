/*
 * Describes the machine from Linux system files, uname and the locale variables, and lets settings
 * override the result. ReadSystem runs once, when LocalDeviceInfo is constructed; Info then copies
 * that snapshot and lays the current settings and application data over it. Locale text passes
 * through ParseLocale and LanguageName to become a language code, a region and a language name.
 * App shortcuts have no counterpart here, so those calls just write a debug line.
 */
#include "engine/sdk/device.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace engine::sdk {

namespace {
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string FirstLine(const std::string& path) {
  auto text = files::ReadText(path);
  if (!text) return "";
  // Without a line break find gives npos and substr takes the whole text. An unreadable file and
  // an empty one both yield an empty string.
  return Trim(text->substr(0, text->find('\n')));
}

// The value after "key" and a colon, on the first line that starts with it.
std::string Field(const std::string& text, std::string_view key, char sep) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!StartsWith(line, key)) continue;
    size_t at = line.find(sep);
    if (at == std::string::npos) continue;
    // The prefix test alone would accept a longer key; the trimmed text before the separator must
    // match exactly. A line "model name : X" with key "model name" gives "X".
    if (Trim(line.substr(0, at)) != key) continue;
    return Trim(line.substr(at + 1));
  }
  return "";
}

DeviceInfo ReadSystem() {
  DeviceInfo d;
  std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  // Trimming removes the joining space when either part is missing; with both missing the text is
  // empty and "PC" stands in.
  d.deviceModel = Trim(vendor + " " + product);
  if (d.deviceModel.empty()) d.deviceModel = "PC";

  if (auto cpu = files::ReadText("/proc/cpuinfo")) d.processorType = Field(*cpu, "model name", ':');
  utsname u{};
  bool haveUname = uname(&u) == 0;
  // Falls back to the machine architecture, such as "x86_64", when cpuinfo has no "model name"
  // line.
  if (d.processorType.empty()) d.processorType = haveUname ? u.machine : "unknown";

  std::string pretty;
  if (auto rel = files::ReadText("/etc/os-release")) {
    pretty = Field(*rel, "PRETTY_NAME", '=');
    // os-release values may be quoted. The size test keeps a lone quote character from counting as
    // both ends.
    if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"') pretty = pretty.substr(1, pretty.size() - 2);
  }
  std::string kernel = haveUname ? std::string(u.sysname) + " " + u.release + " " + u.machine : "Linux";
  d.operatingSystem = pretty.empty() ? kernel : pretty + " (" + kernel + ")";

  if (auto mem = files::ReadText("/proc/meminfo")) {
    std::string kb = Field(*mem, "MemTotal", ':');
    // atoll stops at the unit: "16384000 kB" gives 16384000, and dividing by 1024 gives 16000 MB.
    // A missing field gives 0.
    long long v = std::atoll(kb.c_str());
    d.systemMemorySize = static_cast<int>(v / 1024);
  }

  // LC_ALL overrides LANG, as in the usual locale rules; an empty value counts as unset.
  std::string locale = Env("LC_ALL");
  if (locale.empty()) locale = Env("LANG");
  LocaleParts parts = ParseLocale(locale);
  d.languageCode = parts.language;
  d.regionName = parts.region;
  d.systemLanguage = LanguageName(parts.language, parts.region);
  return d;
}

struct LanguageEntry {
  const char* code;
  const char* name;
};
// Codes must be lower case, since LanguageName lowers its input before comparing. Several codes
// may share a name; Chinese is handled apart because its name depends on the region.
constexpr LanguageEntry kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},      {"he", "Hebrew"},     {"hi", "Hindi"},      {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};
}  // namespace

LocaleParts ParseLocale(std::string_view locale) {
  std::string l(locale);
  // Cuts the encoding and modifier: "de_DE.UTF-8" becomes "de_DE", then language "de" and region
  // "DE".
  if (size_t at = l.find_first_of(".@"); at != std::string::npos) l.resize(at);
  // An unset locale and the plain C locales count as English without a region.
  if (l.empty() || l == "C" || l == "POSIX") return {"en", ""};
  LocaleParts p;
  size_t us = l.find_first_of("_-");
  // Without a separator us is npos, so the whole text is the language and the region stays empty.
  p.language = ToLower(l.substr(0, us));
  if (us != std::string::npos) p.region = ToUpper(l.substr(us + 1));
  return p;
}

std::string LanguageName(std::string_view code, std::string_view region) {
  std::string c = ToLower(code);
  // The region is compared as given, so it must be upper case, as ParseLocale delivers it. An
  // empty region gives the simplified name.
  if (c == "zh") return region == "TW" || region == "HK" || region == "MO" ? "ChineseTraditional" : "ChineseSimplified";
  for (auto& e : kLanguages)
    if (c == e.code) return e.name;
  // Info compares against this exact text to tell a code from a name.
  return "Unknown";
}

LocalDeviceInfo::LocalDeviceInfo(DeviceSettings s) : s_(std::move(s)), system_(ReadSystem()) {}

// Built anew on each call, so changed settings show at once while the system values stay those
// from construction.
DeviceInfo LocalDeviceInfo::Info() const {
  DeviceInfo d = system_;
  if (s_.deviceModel) d.deviceModel = *s_.deviceModel;
  if (s_.processorType) d.processorType = *s_.processorType;
  if (s_.operatingSystem) d.operatingSystem = *s_.operatingSystem;
  if (s_.systemMemorySize) d.systemMemorySize = *s_.systemMemorySize;
  if (s_.region) d.regionName = *s_.region;
  if (s_.language) {
    // A code ("de") or a name ("German").
    std::string name = LanguageName(*s_.language);
    // "de" becomes "German" and also sets languageCode; "German" is not a known code, so it is
    // taken as the name itself.
    d.systemLanguage = name == "Unknown" ? *s_.language : name;
    if (name != "Unknown") d.languageCode = ToLower(*s_.language);
  }
  d.installerName = s_.installerName;
  d.isDebugBuild = s_.isDebugBuild.value_or(log::IsDebugBuild());
  // Depends on isDebugBuild from the line above, so overriding that flag also changes the default
  // install mode.
  d.installMode = s_.installMode.value_or(d.isDebugBuild ? "DeveloperBuild" : "Unknown");
  d.productName = Application::productName();
  d.version = Application::version();
  d.packageId = Application::identifier();
  d.isAndroid = false;
  d.graphicsDevicePresent = s_.graphicsDevicePresent.value_or(true);
  return d;
}

std::tm LocalDeviceInfo::LocalTime() const {
  // Reads the shared clock, so a clock set through SetClock moves the device time too.
  std::time_t t = WallClock::to_time_t(Now());
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// The last two texts are unnamed because nothing here uses them.
void LocalAppShortcuts::AddShortcut(std::string_view id, std::string_view title, std::string_view, std::string_view) {
  log::Debug("App shortcuts are not available on this platform: \"" + std::string(id) + "\" (" + std::string(title) +
            ") not added");
}
void LocalAppShortcuts::RemoveShortcut(std::string_view id) {
  log::Debug("App shortcuts are not available on this platform: \"" + std::string(id) + "\" not removed");
}
void LocalAppShortcuts::RemoveAllShortcuts() { log::Debug("App shortcuts are not available on this platform"); }

}  // namespace engine::sdk
