#include "engine/core/prefs.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine::PlayerPrefs {
namespace {
using Value = std::variant<int, float, std::string>;

struct State {
  std::recursive_mutex mu;
  std::map<std::string, Value, std::less<>> values;
  bool loaded = false;
  std::string loadedPath;
  bool dirty = false;
};
State& S() {
  static State s;
  return s;
}

std::string PathNow() { return Application::persistentDataPath() + "/prefs.json"; }

void SetAside(const std::string& path, const std::string& why) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::string aside = path + ".corrupt-" + std::to_string(stamp);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  log::Error("Saved preferences in " + path + " are unreadable (" + why + "); " +
             (ec ? "could not move them aside" : "moved them to " + aside) + " and starting with empty preferences");
}

void LoadFrom(const std::string& path) {
  auto& s = S();
  s.values.clear();
  s.loaded = true;
  s.loadedPath = path;
  s.dirty = false;
  auto text = files::ReadText(path);
  if (!text) return;
  try {
    auto j = nlohmann::json::parse(*text);
    if (!j.is_object() || !j.contains("values") || !j["values"].is_object()) throw std::runtime_error("not a preferences file");
    for (auto& [key, v] : j["values"].items()) {
      if (!v.is_object()) continue;
      if (v.contains("i") && v["i"].is_number_integer())
        s.values[key] = v["i"].get<int>();
      else if (v.contains("f") && v["f"].is_number())
        s.values[key] = v["f"].get<float>();
      else if (v.contains("s") && v["s"].is_string())
        s.values[key] = v["s"].get<std::string>();
    }
  } catch (const std::exception& e) {
    s.values.clear();
    SetAside(path, e.what());
  }
}

State& Loaded() {
  auto& s = S();
  std::string path = PathNow();
  if (!s.loaded || s.loadedPath != path) LoadFrom(path);
  return s;
}

template <class T>
void Set(std::string_view key, T v) {
  auto& s = Loaded();
  s.values[std::string(key)] = std::move(v);
  s.dirty = true;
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
  return defaultValue;
}
void SetFloat(std::string_view key, float value) {
  std::lock_guard l(S().mu);
  Set(key, value);
}
float GetFloat(std::string_view key, float defaultValue) {
  std::lock_guard l(S().mu);
  auto& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  if (auto* p = std::get_if<float>(&it->second)) return *p;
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
    s.dirty = true;
  }
}
void DeleteAll() {
  std::lock_guard l(S().mu);
  auto& s = Loaded();
  s.values.clear();
  s.dirty = true;
}

bool Save() {
  std::lock_guard l(S().mu);
  auto& s = Loaded();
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
  bool ok = files::WriteAtomic(s.loadedPath, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
  if (ok) s.dirty = false;
  return ok;
}

void Reload() {
  std::lock_guard l(S().mu);
  S().loaded = false;
  S().values.clear();
  S().dirty = false;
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
