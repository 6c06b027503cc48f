/*
 * Helpers for a remote catalogue with a local icon cache: they form addresses, prepare requests,
 * and store and load icons. An icon's file name comes from its address, so the name is checked
 * before anything is requested. Failures come back as null or false instead of exceptions from
 * decoding or writing.
 */
#include "crosspromo/RemoteCatalogueCache.h"

#include "common/extensions/StorageManager.h"
#include "crosspromo/TextureScaler.h"
#include "engine/core/files.h"
#include "engine/render/texture.h"

namespace game::CrossPromo {

namespace Storage = Library::Extensions::StorageManager;

// "a/b/icon.png" gives "icon.png", text without a slash is returned whole, and an address ending
// in a slash gives an empty name, which UsableFileName refuses.
std::string FileName(std::string_view link) {
  size_t slash = link.rfind('/');
  return std::string(slash == std::string_view::npos ? link : link.substr(slash + 1));
}

// The name must stay a single path segment: separators, "." and ".." would lead to another folder.
bool UsableFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string RemoteCatalogue::Url(std::string_view path) const {
  if (host.empty()) return "";
  std::string url = host;
  if (url.back() != '/') url += '/';
  url += path;
  return url;
}

std::shared_ptr<engine::WebRequest> RemoteCatalogue::Get(const std::string& url, engine::Object* owner) const {
  // Null means there is nothing to ask, so callers have to test for it before sending.
  if (host.empty() || url.empty()) return nullptr;
  auto req = engine::WebRequest::Get(url);
  req->set_timeout(timeoutSeconds);
  if (owner) req->set_owner(engine::Ref<engine::Object>(owner));
  return req;
}

std::shared_ptr<engine::WebRequest> RemoteCatalogue::GetIcon(const std::string& url, engine::Object* owner) const {
  if (!UsableFileName(FileName(url))) return nullptr;
  auto req = Get(url, owner);
  if (req) req->set_maxBytes(kMaxIconBytes);
  return req;
}

// Decodes, scales to exactly width by height and writes PNG data, whatever extension the path has.
// `why` may be null and is set only on failure.
bool SaveIcon(const std::vector<uint8_t>& bytes, int width, int height, const std::string& path, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (width < 1 || height < 1) return fail("no icon size");
  engine::Texture2D tex(1, 1);
  if (bytes.empty() || !tex.LoadImage(bytes)) return fail("not a picture");
  if (!ZizuVazUdivaz::Modules::Misc::TextureScaler::scale(tex, width, height, engine::FilterMode::Trilinear))
    return fail("cannot scale to " + std::to_string(width) + "x" + std::to_string(height));
  try {
    Storage::Write(path, tex.EncodeToPNG());
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return true;
}

// Returns null when the path cannot be resolved, the file cannot be read or its bytes are not a
// picture.
std::shared_ptr<engine::Sprite> LoadIconSprite(const std::string& path) {
  auto full = Storage::GetFullPath(path);
  if (!full) return nullptr;
  auto bytes = engine::files::ReadBytes(*full);
  if (!bytes) return nullptr;
  auto tex = std::make_shared<engine::Texture2D>(1, 1);
  if (!tex->LoadImage(*bytes)) return nullptr;
  tex->set_name(FileName(path));
  return engine::Sprite::Create(tex, engine::Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())),
                                {0.5f, 0.5f});
}

}  // namespace game::CrossPromo
