/*
 * Cuts rectangles out of textures as sprites, and loads such sprites from image files under the
 * assets folder. A sprite stores just a shared texture, a rectangle, a normalised pivot and a
 * scale; corners, bounds and texture coordinates are worked out afresh from these when asked for.
 * Load looks in its cache, then checks the path, finds the file, reads it and decodes it, and a
 * step that reports failure leads to a placeholder, which is cached like a real sprite. Callers
 * share cached sprites until ClearCache or the program-load hook empties the map.
 */
#include "engine/render/sprite.h"

#include <filesystem>
#include <map>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/image_codec.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float ppu)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), ppu_(ppu) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float ppu) {
  if (!texture) {
    log::Error("Sprite.Create: no texture");
    return nullptr;
  }
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // along with zero and negatives.
  if (!(ppu > 0)) {
    log::Error("Sprite.Create: pixels per unit must be above 0");
    return nullptr;
  }
  // The slack absorbs float rounding in computed rectangles: x = -0.0005 passes, x = -0.01 does
  // not.
  const float eps = 1e-3f;
  if (!(rect.width > 0 && rect.height > 0 && rect.x >= -eps && rect.y >= -eps &&
        rect.xMax() <= texture->width() + eps && rect.yMax() <= texture->height() + eps)) {
    log::Error("Sprite.Create: the rectangle lies outside the texture");
    return nullptr;
  }
  return std::make_shared<Sprite>(std::move(texture), rect, pivot, ppu);
}

Bounds Sprite::bounds() const {
  Vector2 size = rect_.size() / ppu_;
  // The pivot is the local origin. A 200x100 rect at 100 pixels per unit is 2x1 units, and pivot
  // (0, 0) puts its centre at (1, 0.5).
  Vector2 center = (Vector2(0.5f) - pivot_) * size;
  return Bounds(Vector3(center, 0.0f), Vector3(size, 0.0f));
}

std::array<Vector2, 4> Sprite::vertices() const {
  Vector2 size = rect_.size() / ppu_;
  // With pivot (0.5, 0.5) and a size of 2x1 the corners run from (-1, -0.5) to (1, 0.5). Their
  // order has to match uv(), because the two arrays are paired by index.
  Vector2 mn = -pivot_ * size, mx = mn + size;
  return {Vector2{mn.x, mn.y}, Vector2{mx.x, mn.y}, Vector2{mx.x, mx.y}, Vector2{mn.x, mx.y}};
}

std::array<Vector2, 4> Sprite::uv() const {
  float w = texture_ ? static_cast<float>(texture_->width()) : 1.0f;
  float h = texture_ ? static_cast<float>(texture_->height()) : 1.0f;
  // A destroyed texture reports a size of 0, which would otherwise end up as a divisor below.
  if (w <= 0) w = 1;
  if (h <= 0) h = 1;
  float u0 = rect_.x / w, v0 = rect_.y / h, u1 = rect_.xMax() / w, v1 = rect_.yMax() / h;
  return {Vector2{u0, v0}, Vector2{u1, v0}, Vector2{u1, v1}, Vector2{u0, v1}};
}

std::vector<Color32> Sprite::GetPixels32() const {
  if (!texture_) return {};
  // The casts cut towards zero, so an x of -0.0005 that Create let through becomes 0 and stays a
  // legal index.
  int x = static_cast<int>(rect_.x), y = static_cast<int>(rect_.y);
  int w = static_cast<int>(rect_.width), h = static_cast<int>(rect_.height);
  // The texture may have been resized since the sprite was made, so the block is trimmed to what
  // is left; with nothing left the result is empty.
  return texture_->GetPixels32(x, y, std::min(w, texture_->width() - x), std::min(h, texture_->height() - y));
}

// --- loader -------------------------------------------------------------------------------

namespace Sprites {
namespace fs = std::filesystem;
namespace {
// Kept inside a function so that the map is built on first use, whatever order static initialisers
// run in.
std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
  static std::map<std::string, std::shared_ptr<Sprite>> c;
  return c;
}
const bool kReset = RegisterProgramLoad([] { Cache().clear(); });

// Judges the text alone, without touching the disk. Only whole parts are compared with the dot
// names, so "a..b/c" passes while "a/../c" does not.
bool SafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find('\0') != std::string_view::npos ||
      path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos)
    return false;
  for (auto& part : fs::path(std::string(path)))
    if (part == ".." || part == ".") return false;
  return true;
}

std::string FindImage(std::string_view path) {
  if (!SafeRelative(path)) return "";
  // Joining with an absolute path would drop the assets folder, so the check above has to come
  // first.
  fs::path base = fs::path(Application::assetsPath()) / std::string(path);
  std::error_code ec;
  // The order decides between files of the same name: a .png wins over a .jpg. The ending is
  // appended as text, so "hero.v2" becomes "hero.v2.png".
  for (const char* ext : {".png", ".jpg", ".jpeg", ".PNG", ".JPG"}) {
    fs::path p = base;
    p += ext;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return "";
}

std::string LastPart(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
}  // namespace

bool Exists(std::string_view path) { return !FindImage(path).empty(); }

std::shared_ptr<Sprite> Placeholder(std::string name, int width, int height, float ppu) {
  // The lower limit also keeps the divisions by width - 1 and height - 1 below away from zero.
  width = std::clamp(width, 4, 1024);
  height = std::clamp(height, 4, 1024);
  auto tex = std::make_shared<Texture2D>(width, height);
  tex->set_name(name);
  tex->wrapMode = TextureWrapMode::Clamp;
  const Color32 fill(200, 200, 200, 255), frame(90, 90, 90, 255);
  std::vector<Color32> px(static_cast<size_t>(width) * height, fill);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool edge = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
      // A cross from corner to corner marks it as a stand-in.
      float fx = static_cast<float>(x) / (width - 1), fy = static_cast<float>(y) / (height - 1);
      // The gap between the two fractions is scaled back to pixels. On 64x64, (10, 10) gives 0 and
      // is drawn, (11, 10) gives about 1.02 and is not.
      bool cross = std::abs(fx - fy) * width < 1.0f || std::abs(fx - (1.0f - fy)) * width < 1.0f;
      if (edge || cross) px[static_cast<size_t>(y) * width + x] = frame;
    }
  tex->SetPixels32(px);
  tex->Apply();
  auto s = std::make_shared<Sprite>(tex, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                                    Vector2(0.5f), ppu > 0 ? ppu : 100.0f);
  s->set_name(std::move(name));
  return s;
}

std::shared_ptr<Sprite> Load(std::string_view path, float ppu, Vector2 pivot) {
  // Settings are part of the key, as one picture at two scales makes two sprites. The defaults
  // give "ui/star|100.000000|0.500000,0.500000".
  std::string key = std::string(path) + "|" + std::to_string(ppu) + "|" + std::to_string(pivot.x) + "," +
                    std::to_string(pivot.y);
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::string name = LastPart(path);
  std::shared_ptr<Sprite> sprite;
  if (!SafeRelative(path)) {
    log::Error("Sprites: refusing the path '" + std::string(path) + "'; using a placeholder");
  } else if (std::string file = FindImage(path); file.empty()) {
    log::Warning("Sprites: no image for '" + std::string(path) + "'; using a placeholder");
  } else if (auto bytes = files::ReadBytes(file); !bytes) {
    log::Error("Sprites: could not read '" + file + "'; using a placeholder");
  } else {
    std::string why;
    if (auto img = image::Decode(*bytes, Texture2D::kMaxSize, &why)) {
      auto tex = std::make_shared<Texture2D>(img->width, img->height);
      // Taking the raw data flags the whole texture as changed, so the Apply after the copy queues
      // all of it for upload.
      std::copy(img->rgba.begin(), img->rgba.end(), tex->GetRawTextureData().begin());
      tex->Apply();
      tex->set_name(name);
      tex->wrapMode = TextureWrapMode::Clamp;
      sprite = Sprite::Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())),
                              pivot, ppu);
      if (sprite) sprite->set_name(name);
    } else {
      log::Error("Sprites: '" + file + "' is not a readable image (" + why + "); using a placeholder");
    }
  }
  // Also reached when Create refuses the scale; Placeholder then falls back to 100. Since the
  // result is cached, a failure is logged once per key, and an image added later is not seen until
  // the cache is cleared.
  if (!sprite) sprite = Placeholder(name, 64, 64, ppu);
  cache[key] = sprite;
  return sprite;
}

void ClearCache() { Cache().clear(); }

}  // namespace Sprites
}  // namespace engine
