#pragma once
// What the two cross-promotion catalogues share: where their files live on the file host, the
// names that may become cache files, fetching a file, and turning a downloaded picture into a
// cached PNG of a given size and back into a sprite. The flows that decide what to fetch and
// when a cache counts as complete stay with each handler.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/render/sprite.h"

namespace game::CrossPromo {

// The part of a link after its last "/" (the whole link when it has none).
std::string FileName(std::string_view link);
// A name that may become one file of a cache folder: not empty, not "." or "..", no slash or
// backslash.
bool UsableFileName(std::string_view name);
// A downloaded version text that may name a cache folder (the same test).
inline bool UsableVersion(std::string_view version) { return UsableFileName(version); }

// One catalogue on the file host and its cache folder under the storage root.
struct RemoteCatalogue {
  std::string host;           // "<scheme>://<host>[/<path>]"; empty: offline, nothing is tried
  std::string versionPath;    // on the host
  std::string cataloguePath;  // on the host
  std::string localDir;       // under the storage root, no trailing "/"
  double timeoutSeconds = 20;

  std::string VersionUrl() const { return Url(versionPath); }
  std::string CatalogueUrl() const { return Url(cataloguePath); }
  // Where the downloaded catalogue is kept: the folder and the catalogue's file name.
  std::string JsonLocalPath() const { return localDir + "/" + FileName(cataloguePath); }
  std::string Url(std::string_view path) const;

  // A GET of `url` owned by `owner` with this catalogue's time-out; none when the host is empty
  // (the caller treats that as a failed request without trying anything).
  std::shared_ptr<engine::WebRequest> Get(const std::string& url, engine::Object* owner) const;
  // The same for an icon, whose file name becomes a cache file: none when that name is not
  // usable (nothing is requested then) or the host is empty.
  std::shared_ptr<engine::WebRequest> GetIcon(const std::string& url, engine::Object* owner) const;
  static constexpr size_t kMaxIconBytes = 8 * 1024 * 1024;
};

// The saved catalogue's text, parsed as T; none (logged with `what`) when it is missing or not
// the JSON asked for.
template <class T>
std::optional<T> ParseCatalogue(std::string_view text, std::string_view what) {
  try {
    return engine::json::FromJson<T>(text);
  } catch (const std::exception& e) {
    engine::log::Error(std::string(what) + e.what());
    return std::nullopt;
  }
}

// Decodes a downloaded picture, rescales it to exactly width x height with smooth filtering and
// writes it as a PNG to `path` under the storage root (the safe write path). False with the
// reason in `why` when the bytes are no picture or the file cannot be written; nothing is
// half-written then.
bool SaveIcon(const std::vector<uint8_t>& bytes, int width, int height, const std::string& path, std::string* why);

// The cached PNG at `path` (under the storage root, else the packaged storage) as a sprite over
// the whole picture with its pivot at the centre; none when there is no such file or it is no
// picture.
std::shared_ptr<engine::Sprite> LoadIconSprite(const std::string& path);

}  // namespace game::CrossPromo
