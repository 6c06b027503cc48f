/*
 * Serves two separate stores: files, searched for on disk at each request, and objects, built by
 * registered factories on first load. The factories are shared by the whole program, while the
 * built objects sit in the state of the current Runtime, which owns them; callers get plain
 * pointers.
 */
#include "engine/core/resources.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/detail/runtime_state.h"

namespace engine::Resources {
namespace fs = std::filesystem;
namespace {
std::map<std::string, std::function<std::unique_ptr<Object>()>>& Factories() {
  // Created on first use, so assets can be registered from static initialisers in other source
  // files.
  static std::map<std::string, std::function<std::unique_ptr<Object>()>> f;
  return f;
}

// A resource path stays inside the resources folder: no absolute paths, no "..".
bool SafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
  fs::path p{std::string(path)};
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

std::string FindFile(std::string_view path) {
  if (!SafeRelative(path)) {
    log::Error("Resources: refusing the path '" + std::string(path) + "'");
    return "";
  }
  fs::path root = fs::path(Application::assetsPath()) / "Resources";
  fs::path rel{std::string(path)};
  fs::path dir = root / rel.parent_path();
  std::string stem = rel.filename().string();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return "";
  std::vector<fs::path> matches;
  for (auto& e : fs::directory_iterator(dir, ec)) {
    if (!e.is_regular_file(ec)) continue;
    auto name = e.path().filename().string();
    // Both "ui/logo" and "ui/logo.png" find logo.png.
    if (e.path().stem().string() == stem || name == stem) matches.push_back(e.path());
  }
  if (matches.empty()) return "";
  // Directory order is unspecified; sorting makes the choice repeatable, so logo.jpg wins over
  // logo.png.
  std::sort(matches.begin(), matches.end());
  return matches.front().string();
}

std::optional<std::string> LoadText(std::string_view path) {
  std::string f = FindFile(path);
  if (f.empty()) return std::nullopt;
  return files::ReadText(f);
}

std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path) {
  std::string f = FindFile(path);
  if (f.empty()) return std::nullopt;
  return files::ReadBytes(f);
}

void RegisterAsset(std::string path, std::function<std::unique_ptr<Object>()> factory) {
  Factories()[std::move(path)] = std::move(factory);
}

Object* LoadObject(std::string_view path) {
  auto& cache = Runtime::Get().state().dataAssets;
  std::string key(path);
  // A factory that gave null is cached too: later loads return null without calling it again.
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
  auto f = Factories().find(key);
  if (f == Factories().end()) return nullptr;
  auto obj = f->second();
  Object* raw = obj.get();
  // Looked up afresh by key, because the factory may have loaded other assets and changed the
  // cache meanwhile.
  cache[key] = std::move(obj);
  return raw;
}

std::vector<Object*> LoadAllObjects(std::string_view folder) {
  std::string prefix(folder);
  // The slash keeps "items" from also matching "items2/sword"; an empty folder selects all assets.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<Object*> out;
  for (auto& [path, f] : Factories()) {
    if (prefix.empty() || path.rfind(prefix, 0) == 0)
      if (Object* o = LoadObject(path)) out.push_back(o);
  }
  return out;
}

}  // namespace engine::Resources
