#include "engine/core/prefs.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine::PlayerPrefs {
namespace {
using Value = std::variant<int, float, std::string>;

struct State {
  std::recursive_mutex mu;
  std::map<std::string, Value, std::less<>> values;
  bool loaded = false;
  std::string loadedPath, loadedRoot;
  // keys whose values came from the file (a read of another type is then a damaged file), and
  // whether this file was already copied aside for such a read
  std::set<std::string, std::less<>> fromFile;
  bool mismatchCopied = false;
  bool dirty = false;
  // failed saves in a row, and when the end-of-frame save tries again
  int failures = 0;
  double retryDelay = 0, retryAt = 0;
  std::set<std::string> failureKinds;
};
State& S() {
  static State s;
  return s;
}

constexpr const char* kFileName = "prefs.json";

// "prefs.json.corrupt-<seconds>", then "-2", "-3"...: an earlier backup is never replaced.
std::string BackupName(int n) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return std::string(kFileName) + ".corrupt-" + std::to_string(stamp) + (n > 1 ? "-" + std::to_string(n) : "");
}

// Moves the file aside (`keep` false) or copies it aside, inside the data folder; the backup's
// full path, or empty.
std::string Backup(const std::string& root, const std::string& text, bool keep) {
  for (int n = 1; n < 1000; ++n) {
    std::string aside = BackupName(n);
    if (!keep) {
      std::string error;
      if (files::RenameBeneath(root, kFileName, aside, false, &error)) return root + "/" + aside;
      if (errno != EEXIST || !error.empty()) return "";
      continue;
    }
    files::AtomicFile f;
    if (!f.OpenBeneath(root, aside) || !f.Write(text.data(), text.size())) return "";
    if (f.CommitAs(aside, false)) return root + "/" + aside;
    if (!f.exists()) return "";
  }
  return "";
}

void SetAside(const std::string& root, const std::string& path, const std::string& why) {
  std::string aside = Backup(root, "", false);
  log::Error("Saved preferences in " + path + " are unreadable (" + why + "); " +
             (aside.empty() ? "could not move them aside" : "moved them to " + aside) + " and starting with empty preferences");
}

// One entry of the "values" object; empty when it was taken, else why it was dropped.
std::string ReadEntry(State& s, const std::string& key, const nlohmann::json& v) {
  if (!v.is_object() || v.size() != 1) return "not a single typed value";
  auto it = v.begin();
  const std::string& kind = it.key();
  const nlohmann::json& x = it.value();
  if (kind == "i") {
    if (!x.is_number_integer()) return "\"i\" is not a whole number";
    bool fits = x.is_number_unsigned() ? x.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                                       : x.get<int64_t>() >= INT32_MIN && x.get<int64_t>() <= INT32_MAX;
    if (!fits) return "the whole number " + x.dump() + " is beyond 32 bits";
    s.values[key] = static_cast<int>(x.get<int64_t>());
    s.fromFile.insert(key);
    return "";
  }
  if (kind == "f") {
    if (!x.is_number()) return "\"f\" is not a number";
    double d = x.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return "the number " + x.dump() + " is beyond a float";
    s.values[key] = static_cast<float>(d);
    s.fromFile.insert(key);
    return "";
  }
  if (kind == "s") {
    if (!x.is_string()) return "\"s\" is not text";
    s.values[key] = x.get<std::string>();
    s.fromFile.insert(key);
    return "";
  }
  return "unknown kind \"" + kind + "\"";
}

void LoadFrom(const std::string& root) {
  auto& s = S();
  const std::string path = root + "/" + kFileName;
  s.values.clear();
  s.fromFile.clear();
  s.mismatchCopied = false;
  s.loaded = true;
  s.loadedPath = path;
  s.loadedRoot = root;
  s.dirty = false;
  std::string readError;
  auto text = files::ReadTextBeneath(root, kFileName, &readError);
  if (!text) {
    // A link, a FIFO or a device where the file should be: never read through, never waited on.
    if (!readError.empty()) SetAside(root, path, readError);
    return;
  }
  std::vector<std::string> dropped;
  try {
    auto j = nlohmann::json::parse(*text);
    if (!j.is_object() || !j.contains("values") || !j["values"].is_object()) throw std::runtime_error("not a preferences file");
    for (auto& [key, v] : j.items())
      if (key != "version" && key != "values") dropped.push_back("unknown entry \"" + key + "\"");
    for (auto& [key, v] : j["values"].items())
      if (std::string why = ReadEntry(s, key, v); !why.empty()) dropped.push_back("\"" + key + "\": " + why);
  } catch (const std::exception& e) {
    s.values.clear();
    s.fromFile.clear();
    SetAside(root, path, e.what());
    return;
  }
  if (dropped.empty()) return;
  // The good entries stay; the file as it was is kept beside so nothing is lost for good.
  std::string aside = Backup(root, *text, true);
  for (auto& d : dropped) log::Error("Saved preferences in " + path + ": dropped " + d);
  log::Error("Saved preferences in " + path + " had " + std::to_string(dropped.size()) + " unusable entries; " +
             (aside.empty() ? "could not copy the file aside" : "copied the file to " + aside));
  s.dirty = true;
}

State& Loaded() {
  auto& s = S();
  std::string root = Application::persistentDataPath();
  if (!s.loaded || s.loadedRoot != root) LoadFrom(root);
  return s;
}

template <class T>
void Set(std::string_view key, T v) {
  auto& s = Loaded();
  s.values[std::string(key)] = std::move(v);
  if (auto it = s.fromFile.find(key); it != s.fromFile.end()) s.fromFile.erase(it);
  s.dirty = true;
}

const char* TypeName(const Value& v) {
  return std::holds_alternative<int>(v) ? "a whole number" : std::holds_alternative<float>(v) ? "a float" : "text";
}

// A value from the file read as another type: the file says something the app never wrote
// (hand-edited, or damaged). The reader gets its default; the file is copied aside once.
void Mismatch(State& s, std::string_view key, const Value& found, const char* wanted) {
  auto it = s.fromFile.find(key);
  if (it == s.fromFile.end()) return;
  s.fromFile.erase(it);  // one line per key
  std::string aside;
  if (!s.mismatchCopied) {
    s.mismatchCopied = true;
    if (auto text = files::ReadTextBeneath(s.loadedRoot, kFileName)) aside = Backup(s.loadedRoot, *text, true);
  }
  log::Error("Saved preferences in " + s.loadedPath + ": \"" + std::string(key) + "\" holds " + TypeName(found) +
             " where " + wanted + " is read; using the default" +
             (aside.empty() ? std::string() : " and copied the file to " + aside));
}
}  // namespace

void SetInt(std::string_view key, int value) {
  std::lock_guard l(S().mu);
  Set(key, value);
}
int GetInt(std::string_view key, int defaultValue) {
  std::lock_guard l(S().mu);
  auto& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  if (auto* p = std::get_if<int>(&it->second)) return *p;
  Mismatch(s, key, it->second, "a whole number");
  return defaultValue;
}
void SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    // JSON has no infinity or NaN: the value would come back as nothing on the next start.
    log::Error("PlayerPrefs: refused " + std::string(std::isnan(value) ? "NaN" : "an infinite value") + " for \"" +
               std::string(key) + "\"; the key keeps its value");
    return;
  }
  std::lock_guard l(S().mu);
  Set(key, value);
}
float GetFloat(std::string_view key, float defaultValue) {
  std::lock_guard l(S().mu);
  auto& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  if (auto* p = std::get_if<float>(&it->second)) return *p;
  Mismatch(s, key, it->second, "a float");
  return defaultValue;
}
void SetString(std::string_view key, std::string_view value) {
  std::lock_guard l(S().mu);
  Set(key, std::string(value));
}
std::string GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard l(S().mu);
  auto& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::string(defaultValue);
  if (auto* p = std::get_if<std::string>(&it->second)) return *p;
  Mismatch(s, key, it->second, "text");
  return std::string(defaultValue);
}
bool HasKey(std::string_view key) {
  std::lock_guard l(S().mu);
  auto& s = Loaded();
  return s.values.find(key) != s.values.end();
}
void DeleteKey(std::string_view key) {
  std::lock_guard l(S().mu);
  auto& s = Loaded();
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    s.values.erase(it);
    s.fromFile.erase(std::string(key));
    s.dirty = true;
  }
}
void DeleteAll() {
  std::lock_guard l(S().mu);
  auto& s = Loaded();
  s.values.clear();
  s.fromFile.clear();
  s.dirty = true;
}

namespace {
bool SaveLocked(State& s) {
  nlohmann::json values = nlohmann::json::object();
  for (auto& [k, v] : s.values) {
    if (auto* i = std::get_if<int>(&v))
      values[k] = {{"i", *i}};
    else if (auto* f = std::get_if<float>(&v))
      values[k] = {{"f", *f}};
    else
      values[k] = {{"s", std::get<std::string>(v)}};
  }
  nlohmann::json doc = {{"version", 1}, {"values", values}};
  std::string error;
  if (files::WriteAtomicBeneath(s.loadedRoot, kFileName, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), &error)) {
    if (s.failures > 0) log::Info("PlayerPrefs: saved " + s.loadedPath + " again after " + std::to_string(s.failures) + " failed attempts");
    s.dirty = false;
    s.failures = 0;
    s.retryDelay = 0;
    s.failureKinds.clear();
    return true;
  }
  // A folder that stays unwritable fails the same way every time: one line per kind of failure,
  // and the end-of-frame save waits longer after each one (1 s doubling to a minute).
  ++s.failures;
  s.retryDelay = s.retryDelay <= 0 ? 1.0 : std::min(s.retryDelay * 2, 60.0);
  s.retryAt = Time::realtimeSinceStartup() + s.retryDelay;
  if (s.failureKinds.insert(error).second)
    log::Error("PlayerPrefs: could not save (" + error + "); the changes stay in memory and saving is retried");
  return false;
}
}  // namespace

bool Save() {
  std::lock_guard l(S().mu);
  return SaveLocked(Loaded());
}

bool SaveIfDue() {
  std::lock_guard l(S().mu);
  auto& s = S();
  if (!s.dirty) return false;
  if (s.failures > 0 && Time::realtimeSinceStartup() < s.retryAt) return false;
  return SaveLocked(Loaded());
}

void Reload() {
  std::lock_guard l(S().mu);
  S().loaded = false;
  S().values.clear();
  S().fromFile.clear();
  S().dirty = false;
  S().failures = 0;
  S().retryDelay = 0;
  S().failureKinds.clear();
}

bool dirty() {
  std::lock_guard l(S().mu);
  return S().dirty;
}

std::string FilePath() {
  std::lock_guard l(S().mu);
  return Loaded().loadedPath;
}

}  // namespace engine::PlayerPrefs
