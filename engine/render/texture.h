#pragma once
// Textures with their pixels on the CPU. Rows run bottom-up: pixel (x, y) is at x + y * width,
// (0, 0) is the lower-left corner. A backend uploads what changed (see TakeUploadRegion).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// An integer rectangle of pixels from its lower-left corner.
struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr RectInt() = default;
  constexpr RectInt(int x_, int y_, int w, int h) : x(x_), y(y_), width(w), height(h) {}
  int xMin() const { return x; }
  int yMin() const { return y; }
  int xMax() const { return x + width; }
  int yMax() const { return y + height; }
  bool empty() const { return width <= 0 || height <= 0; }
  bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  // Smallest rectangle holding both (an empty one adds nothing).
  RectInt Union(const RectInt& o) const;
  RectInt Intersect(const RectInt& o) const;
  friend constexpr bool operator==(const RectInt&, const RectInt&) = default;
};

enum class TextureFormat { RGBA32, R8 };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };

// Size, format, filtering and wrapping shared by every texture.
class Texture : public Object {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == TextureFormat::R8 ? 1 : 4; }
  Vector2 texelSize() const;

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

  // The texel at (x, y) with the wrap mode applied; R8 reads as (r, 0, 0, 1).
  Color Texel(int x, int y) const;
  // Sample at texture coordinates (0..1 across the texture) with `mode` (point or bilinear).
  Color Sample(float u, float v, FilterMode mode) const;
  Color Sample(float u, float v) const { return Sample(u, v, filterMode); }

  // Tightly packed rows, bottom row first.
  const uint8_t* data() const {
    SyncFromGpu();
    return pixels_.data();
  }
  size_t dataSize() const { return pixels_.size(); }

  // --- for backends ---
  // Bumped on every change a backend must upload.
  uint64_t version() const { return version_; }
  // The part changed since the last call (the whole texture after a size or format change);
  // empty when nothing changed.
  std::optional<RectInt> TakeUploadRegion();
  // A backend's own resource for this texture (freed with the texture).
  mutable std::shared_ptr<void> backendData;
  // The GPU holds a newer picture: `fetch` copies it into the CPU pixels once, when they are
  // next read or written (so a picture nobody reads is never read back). Null forgets it.
  void SetPendingFetch(std::function<void(Texture&)> fetch) { fetch_ = std::move(fetch); }
  bool fetchPending() const { return static_cast<bool>(fetch_); }
  void SyncFromGpu() const {
    if (fetch_) RunFetch();
  }

 protected:
  Texture() = default;
  void Allocate(int w, int h, TextureFormat f);
  void MarkUpload(const RectInt& r);
  void OnObjectDestroyed() override;
  uint8_t* mutableData() { return pixels_.data(); }

  int width_ = 0, height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
  std::vector<uint8_t> pixels_;

 private:
  void RunFetch() const;
  uint64_t version_ = 1;
  std::optional<RectInt> upload_;
  mutable std::function<void(Texture&)> fetch_;
};

// A texture whose pixels code can read and write.
class Texture2D : public Texture {
 public:
  // Sizes below 1 become 1; sizes above the limit are refused (an empty 1 x 1 texture, logged).
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
  static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32) {
    return std::make_shared<Texture2D>(width, height, format);
  }
  // The largest side accepted (for new textures and decoded images).
  static constexpr int kMaxSize = 16384;

  // Reads outside the texture follow the wrap mode; writes outside are ignored.
  Color GetPixel(int x, int y) const { return Texel(x, y); }
  Color GetPixelBilinear(float u, float v) const { return Sample(u, v, FilterMode::Bilinear); }
  std::vector<Color> GetPixels() const;
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
  std::vector<Color32> GetPixels32() const;
  std::vector<Color32> GetPixels32(int x, int y, int blockWidth, int blockHeight) const;
  void SetPixel(int x, int y, const Color& c);
  void SetPixel32(int x, int y, const Color32& c);
  // Whole texture: the array must hold width * height colours, else nothing is written (logged).
  void SetPixels(const std::vector<Color>& colors);
  void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
  void SetPixels32(const std::vector<Color32>& colors);
  void SetPixels32(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& colors);
  // Every texel set to `c`.
  void Fill(const Color& c);

  // Direct access to the bytes (RGBA32: 4 per pixel; R8: 1). Apply then uploads everything.
  std::span<uint8_t> GetRawTextureData();
  // The same bytes for a writer that changes only `area`: Apply uploads just that part.
  std::span<uint8_t> EditRawTextureData(const RectInt& area);
  // Hands the pixels set since the last Apply to the backend (their bounding rectangle).
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  // The rectangle SetPixel* touched since the last Apply (empty when none).
  RectInt pendingRect() const { return pending_; }

  // New size (and format), pixels cleared to transparent black.
  bool Reinitialize(int width, int height);
  bool Reinitialize(int width, int height, TextureFormat format);
  // Rescales the picture in place to exactly width x height (point or smooth filtering).
  bool Resize(int width, int height, FilterMode mode = FilterMode::Bilinear);

  // Decodes a PNG or JPG; the texture takes the image's size as RGBA32. A file that cannot be
  // decoded leaves the texture unchanged and returns false (with a log line).
  bool LoadImage(std::span<const uint8_t> bytes, bool markNonReadable = false);
  // RGBA32 as an RGBA PNG, R8 as a grey PNG; empty on failure.
  std::vector<uint8_t> EncodeToPNG() const;

  // Copies `source` (pixels, lower-left origin) of the active render target into this texture
  // at (destX, destY). Without an active render texture the screen is read (see RenderSystem).
  void ReadPixels(Rect source, int destX, int destY, bool recalculateMipMaps = true);

  static std::shared_ptr<Texture2D> whiteTexture();

 private:
  void Touch(const RectInt& r);
  bool Set(int x, int y, const Color32& c);
  RectInt pending_;
  bool rawTouched_ = false;
};

enum class RenderTextureFormat { ARGB32, R8 };

// A texture cameras and command buffers draw into.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32);
  static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 0,
                                               RenderTextureFormat format = RenderTextureFormat::ARGB32) {
    return std::make_shared<RenderTexture>(width, height, depth, format);
  }

  // Changing the size of a created texture recreates it (cleared).
  void set_width(int w);
  void set_height(int h);
  int depth() const { return depth_; }
  RenderTextureFormat renderFormat() const { return renderFormat_; }

  // Allocates the pixels (cleared); drawing into a texture that was not created creates it.
  bool Create();
  bool IsCreated() const { return created_; }
  void Release();

  // The target ReadPixels reads from (null: the screen).
  static std::shared_ptr<RenderTexture> active();
  static void set_active(std::shared_ptr<RenderTexture> rt);

  // --- drawing (the CPU rasterizer and video players) ---
  uint8_t* pixelsForWriting();
  void MarkWritten(const RectInt& r);

 private:
  int depth_ = 0;
  RenderTextureFormat renderFormat_;
  bool created_ = false;
};

namespace detail {
// Texel index `v` on an axis of `n` texels under the wrap mode (|v| below 1e8).
int WrapTexel(int v, int n, TextureWrapMode mode);
}  // namespace detail

// True while `o` is set and not destroyed.
inline bool IsAlive(const Object* o) { return o && o->block()->obj != nullptr; }
template <class T>
bool IsAlive(const std::shared_ptr<T>& p) {
  return IsAlive(static_cast<const Object*>(p.get()));
}

}  // namespace engine
