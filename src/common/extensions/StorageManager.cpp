#include "common/extensions/StorageManager.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/core.h"

namespace game::Library::Extensions::StorageManager {

namespace fs = std::filesystem;

namespace {
// `path` lies inside `root` (both made absolute and normal; links are not followed here, the
// joins below go through SafePath).
bool Inside(std::string_view path, const std::string& root) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(std::string(path)), ec);
  fs::path r = fs::weakly_canonical(fs::path(root), ec);
  if (ec) return false;
  auto rel = p.lexically_relative(r);
  // The root itself is not inside: deleting "Storage/" or "Storage/sub/.." would wipe the store.
  return !rel.empty() && rel != "." && *rel.begin() != ".." && !rel.is_absolute();
}

// A refused name (SafePath logs it) is simply not there.
std::string Join(const std::string& root, std::string_view name) {
  if (name.empty()) return "";
  return engine::files::SafePath(root, name);
}

// For names that may also be full paths: a full path is not looked for under a root, and a
// file that is not there is no error.
std::string JoinRelative(const std::string& root, std::string_view name) {
  if (!name.empty() && name.front() == '/') return "";
  return Join(root, name);
}

// The full path a write goes to; a name that would leave the root is an error for the caller.
std::string WritePath(std::string_view file) {
  std::string p = engine::files::SafePath(ExternalLocation(), file);
  if (p.empty()) throw std::invalid_argument("StorageManager: refusing to write '" + std::string(file) + "'");
  TouchPath(p);
  return p;
}

void Deleted(bool ok, const std::string& path) {
  if (!ok) throw std::runtime_error("StorageManager: could not delete " + path);
}
}  // namespace

std::string ExternalLocation() { return engine::Application::persistentDataPath() + "/Storage/"; }
std::string InternalLocation() { return engine::Application::streamingAssetsPath() + "/Storage/"; }

void TouchPath(std::string_view storageLocation) {
  size_t slash = storageLocation.rfind('/');
  if (slash == std::string_view::npos) return;
  engine::files::CreateDirectories(std::string(storageLocation.substr(0, slash)));
}

bool IsFileExist(std::string_view path) {
  std::string given(path);
  if ((Inside(given, ExternalLocation()) || Inside(given, InternalLocation())) && engine::files::FileExists(given))
    return true;
  for (const std::string& root : {InternalLocation(), ExternalLocation()}) {
    std::string p = JoinRelative(root, path);
    if (!p.empty() && engine::files::FileExists(p)) return true;
  }
  return false;
}

void Write(std::string_view file, std::string_view text) {
  std::string p = WritePath(file);
  if (!engine::files::WriteText(p, text)) throw std::runtime_error("StorageManager: could not write " + p);
}

void Write(std::string_view file, const std::vector<uint8_t>& bytes) {
  std::string p = WritePath(file);
  if (!engine::files::WriteBytes(p, bytes)) throw std::runtime_error("StorageManager: could not write " + p);
}

std::string ReadNow(std::string_view file, std::string_view defaultData) {
  std::string path = Join(ExternalLocation(), file);
  if (!path.empty() && engine::files::FileExists(path)) {
    auto text = engine::files::ReadText(path);
    if (text) return *text;
    engine::log::Error("StorageManager: could not read " + path);
    return std::string(defaultData);
  }
  // The packaged text resource of the same name without its extension.
  std::string resource = std::string(ResourcesLocation) + std::string(file);
  size_t dot = resource.rfind('.');
  if (dot != std::string::npos) resource.erase(dot);
  if (auto text = engine::Resources::LoadText(resource)) return *text;
  return std::string(defaultData);
}

std::optional<std::string> GetFullPath(std::string_view file) {
  std::string external = Join(ExternalLocation(), file);
  if (!external.empty() && engine::files::FileExists(external)) return external;
  std::string internal = Join(InternalLocation(), file);
  if (!internal.empty() && engine::files::FileExists(internal)) return internal;
  engine::log::Info(InternalLocation() + std::string(file) + " Doesn't exist");
  return std::nullopt;
}

bool Delete(std::string_view filePath) {
  std::string given(filePath);
  std::string p = Inside(given, ExternalLocation()) && engine::files::FileExists(given)
                      ? given
                      : JoinRelative(ExternalLocation(), filePath);
  if (p.empty() || !engine::files::FileExists(p)) return false;
  Deleted(engine::files::DeleteFile(p), p);
  return true;
}

bool DeleteDirectory(std::string_view folderPath) {
  std::string given(folderPath);
  std::string p = Inside(given, ExternalLocation()) && engine::files::DirectoryExists(given)
                      ? given
                      : JoinRelative(ExternalLocation(), folderPath);
  if (p.empty() || !engine::files::DirectoryExists(p)) return false;
  Deleted(engine::files::DeleteDirectory(p), p);
  return true;
}

void EraseEverything() {
  std::error_code ec;
  fs::path root(ExternalLocation());
  if (!fs::is_directory(root, ec)) return;
  for (auto& e : fs::directory_iterator(root, ec))
    if (e.is_regular_file(ec) || e.is_symlink(ec)) fs::remove(e.path(), ec);
}

}  // namespace game::Library::Extensions::StorageManager
