#pragma once
// Saving a picture to the user's gallery: the pictures folder ($XDG_PICTURES_DIR, else the
// XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config), else ~/Pictures),
// inside an album folder. The permission answer is returned; the save's outcome arrives later
// through the callback (only when the permission was granted).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/common.h"

namespace engine {
class Texture2D;
}

namespace engine::sdk {

enum class GalleryPermission { Denied, Granted, ShouldAsk };
std::string_view ToString(GalleryPermission p);
bool Parse(std::string_view text, GalleryPermission& out);

using GallerySaveCallback = std::function<void(bool success, const std::string& path)>;

// The gallery SDK: permission and saving pictures to an album.
class IGallery {
 public:
  virtual ~IGallery() = default;
  // `png` holds an encoded PNG. An existing file is never replaced: " (1)", " (2)"... is
  // added to the name; the callback gets the path written.
  virtual GalleryPermission SaveImageToGallery(std::vector<uint8_t> png, std::string_view album,
                                               std::string_view fileName, GallerySaveCallback done) = 0;
  // Encodes the texture as PNG here (main thread), then saves it as above.
  GalleryPermission SaveImageToGallery(const Texture2D& texture, std::string_view album, std::string_view fileName,
                                       GallerySaveCallback done);
};

// The pictures folder as described above (empty when HOME is unknown too).
std::string PicturesFolder();

// The permission answer, failure and delay of the local gallery.
struct GallerySettings {
  GalleryPermission permission = GalleryPermission::Granted;
  bool saveFails = false;  // tests: the write fails
  double latency = 0.1;
  CallbackThread thread = CallbackThread::Main;
};

// Saves pictures under the user's pictures folder, in the album's folder.
class LocalGallery : public IGallery, public LocalBase {
 public:
  using Interface = IGallery;
  using Settings = GallerySettings;
  using IGallery::SaveImageToGallery;
  explicit LocalGallery(GallerySettings s = {}) : s_(s) {}
  GalleryPermission SaveImageToGallery(std::vector<uint8_t> png, std::string_view album, std::string_view fileName,
                                       GallerySaveCallback done) override;
  GallerySettings& config() { return s_; }

 private:
  GallerySettings s_;
};

}  // namespace engine::sdk
