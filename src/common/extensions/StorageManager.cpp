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

constexpr std::string_view kStorageFolder = "Storage/";

// A full path under ExternalLocation() as a place inside the data folder ("Storage/..."), which
// is how every write and delete reaches it: beneath the data folder, refusing links on the way.
std::string DataRelative(const std::string& full) {
  const std::string root = ExternalLocation();
  if (full.size() <= root.size() || full.compare(0, root.size(), root) != 0) return "";
  return std::string(kStorageFolder) + full.substr(root.size());
}

// Where a write goes inside the data folder; a name that would leave the root is an error for
// the caller.
std::string WritePath(std::string_view file) {
  std::string p = engine::files::SafePath(ExternalLocation(), file);
  std::string rel = p.empty() ? "" : DataRelative(p);
  if (rel.empty()) throw std::invalid_argument("StorageManager: refusing to write '" + std::string(file) + "'");
  return rel;
}

// `given` (a full path inside ExternalLocation(), or a name relative to it) as a place inside the
// data folder, or empty.
std::string GivenRelative(std::string_view given) {
  std::string path(given);
  if (Inside(path, ExternalLocation())) {
    std::error_code ec;
    fs::path rel = fs::weakly_canonical(fs::path(path), ec).lexically_relative(fs::weakly_canonical(ExternalLocation(), ec));
    if (ec || rel.empty()) return "";
    return std::string(kStorageFolder) + rel.string();
  }
  std::string p = JoinRelative(ExternalLocation(), given);
  return p.empty() ? "" : DataRelative(p);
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
  std::string rel = WritePath(file);
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF)
    text.remove_prefix(3);
  std::string error;
  if (!engine::files::WriteAtomicBeneath(engine::Application::persistentDataPath(), rel, text, &error))
    throw std::runtime_error("StorageManager: could not write " + rel + ": " + error);
}

void Write(std::string_view file, const std::vector<uint8_t>& bytes) {
  std::string rel = WritePath(file);
  std::string error;
  if (!engine::files::WriteAtomicBeneath(engine::Application::persistentDataPath(), rel,
                                         std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error))
    throw std::runtime_error("StorageManager: could not write " + rel + ": " + error);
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
  const std::string data = engine::Application::persistentDataPath();
  std::string rel = GivenRelative(filePath);
  if (rel.empty() || engine::files::KindBeneath(data, rel) != engine::files::EntryKind::File) return false;
  std::string error;
  Deleted(engine::files::DeleteBeneath(data, rel, &error), data + "/" + rel + (error.empty() ? "" : ": " + error));
  return true;
}

bool DeleteDirectory(std::string_view folderPath) {
  const std::string data = engine::Application::persistentDataPath();
  std::string rel = GivenRelative(folderPath);
  if (rel.empty() || engine::files::KindBeneath(data, rel) != engine::files::EntryKind::Folder) return false;
  std::string error;
  Deleted(engine::files::DeleteTreeBeneath(data, rel, &error), data + "/" + rel + (error.empty() ? "" : ": " + error));
  return true;
}

void EraseEverything() {
  const std::string data = engine::Application::persistentDataPath();
  if (engine::files::KindBeneath(data, kStorageFolder) != engine::files::EntryKind::Folder) return;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(ExternalLocation(), ec)) {
    std::string rel = std::string(kStorageFolder) + e.path().filename().string();
    if (engine::files::KindBeneath(data, rel) != engine::files::EntryKind::Folder) engine::files::DeleteBeneath(data, rel);
  }
}

}  // namespace game::Library::Extensions::StorageManager
