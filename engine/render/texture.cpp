/*
 * Keeps texture pixels in main memory and tracks which part of them still has to be uploaded.
 * Edits to a Texture2D write bytes and gather a pending rectangle; Apply passes it to MarkUpload,
 * which joins it to the upload region and raises the version, and TakeUploadRegion hands that
 * region out and empties it. Allocate, Resize and LoadImage replace the whole content and mark it
 * without waiting for Apply. RenderTexture uses the same store but fills it only in Create. Texel,
 * Sample and pixelsForWriting sync first, so that a waiting fetch is done before the pixels are
 * used.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_system.h"

namespace engine {

RectInt RectInt::Union(const RectInt& o) const {
  // An empty operand is left out, or it would stretch the box to its own corner: nothing joined
  // with {10, 10, 2, 2} stays {10, 10, 2, 2}. The result is a bounding box, so it can cover texels
  // that neither operand held.
  if (o.empty()) return *this;
  if (empty()) return o;
  int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  int x1 = std::max(xMax(), o.xMax()), y1 = std::max(yMax(), o.yMax());
  return {x0, y0, x1 - x0, y1 - y0};
}

RectInt RectInt::Intersect(const RectInt& o) const {
  int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  int x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
  // Rectangles that are apart or only touch give the empty rectangle, not one with a negative
  // size.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

namespace detail {
int WrapTexel(int v, int n, TextureWrapMode m) {
  if (n <= 0) return 0;
  if (v >= 0 && v < n) return v;
  switch (m) {
    case TextureWrapMode::Repeat: {
      // The remainder keeps the sign of v: for n = 4, -1 gives -1 and is moved to 3.
      int r = v % n;
      return r < 0 ? r + n : r;
    }
    case TextureWrapMode::Mirror: {
      // One period runs forwards and then backwards. For n = 4, index 4 gives 3 and 5 gives 2,
      // while -1 becomes 7 and then 0.
      int p = 2 * n;
      int r = v % p;
      if (r < 0) r += p;
      return r < n ? r : p - 1 - r;
    }
    case TextureWrapMode::MirrorOnce:
      // Reflects about the lower edge once and clamps beyond that: for n = 4, -1 gives 0, -3 gives
      // 2 and -6 gives 3.
      if (v < 0) v = -v - 1;
      return std::clamp(v, 0, n - 1);
    case TextureWrapMode::Clamp:
    default:
      return std::clamp(v, 0, n - 1);
  }
}
}  // namespace detail

namespace {
using detail::WrapTexel;

Color ToColor(const uint8_t* p, TextureFormat f) {
  // A single-channel texel reads as red with full alpha; other formats need four bytes at `p`.
  if (f == TextureFormat::R8) return {p[0] / 255.0f, 0.0f, 0.0f, 1.0f};
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Floats far outside any texture would overflow the int conversion.
int FloorToIntSafe(float v) {
  // The negated test sends NaN to the lower limit as well. The limits leave room for Sample to add
  // 1 without overflow.
  if (!(v > -1e8f)) return -100000000;
  if (v > 1e8f) return 100000000;
  return static_cast<int>(std::floor(v));
}

constexpr int kMaxSide = Texture2D::kMaxSize;

// Changes its arguments in place: a size of 0x-5 becomes 1x1 without a message, while one above
// the limit is logged and refused with both values left alone.
bool CheckSize(int& w, int& h, const char* what) {
  if (w > kMaxSide || h > kMaxSide) {
    log::Error(std::string(what) + ": size " + std::to_string(w) + "x" + std::to_string(h) + " is above the limit of " +
               std::to_string(kMaxSide));
    return false;
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  return true;
}
}  // namespace

// --- Texture ------------------------------------------------------------------------------

Vector2 Texture::texelSize() const {
  return {width_ > 0 ? 1.0f / width_ : 0.0f, height_ > 0 ? 1.0f / height_ : 0.0f};
}

void Texture::Allocate(int w, int h, TextureFormat f) {
  width_ = w;
  height_ = h;
  format_ = f;
  // The format has to be set by now, since it decides the bytes per pixel. The cast makes the
  // product run in size_t, where int could overflow.
  pixels_.assign(static_cast<size_t>(w) * h * bytesPerPixel(), 0);
  // A fetch still waiting belongs to the old content and would write over the new.
  fetch_ = nullptr;
  MarkUpload({0, 0, w, h});
}

void Texture::RunFetch() const {
  // Taken first: the fetch writes the pixels through calls that sync again.
  auto fetch = std::move(fetch_);
  // A moved-from callable need not be empty, so it is cleared explicitly; otherwise a sync inside
  // the fetch could run it again.
  fetch_ = nullptr;
  fetch(const_cast<Texture&>(*this));
}

void Texture::MarkUpload(const RectInt& r) {
  RectInt c = r.Intersect({0, 0, width_, height_});
  // A region wholly outside is ignored and leaves the version alone. A texture without a size
  // still goes on, so that the version changes.
  if (c.empty() && !(width_ == 0 || height_ == 0)) return;
  upload_ = upload_ ? upload_->Union(c) : c;
  ++version_;
}

std::optional<RectInt> Texture::TakeUploadRegion() {
  auto r = upload_;
  upload_.reset();
  return r;
}

// Shared pointers may still reach this object, so it is left as a texture of size zero, for which
// Texel and Sample return clear. The raised version shows that the content has changed.
void Texture::OnObjectDestroyed() {
  fetch_ = nullptr;
  pixels_.clear();
  pixels_.shrink_to_fit();
  width_ = height_ = 0;
  upload_.reset();
  ++version_;
  backendData.reset();
}

Color Texture::Texel(int x, int y) const {
  SyncFromGpu();
  if (width_ <= 0 || height_ <= 0 || pixels_.empty()) return Color::clear();
  int tx = WrapTexel(x, width_, wrapMode), ty = WrapTexel(y, height_, wrapMode);
  return ToColor(pixels_.data() + (static_cast<size_t>(ty) * width_ + tx) * bytesPerPixel(), format_);
}

Color Texture::Sample(float u, float v, FilterMode mode) const {
  SyncFromGpu();
  if (width_ <= 0 || height_ <= 0 || pixels_.empty()) return Color::clear();
  if (mode == FilterMode::Point) return Texel(FloorToIntSafe(u * width_), FloorToIntSafe(v * height_));
  // Texel centres lie at half positions. With a width of 4, u = 0.125 falls exactly on texel 0,
  // and u = 0.5 gives 1.5, an even blend of texels 1 and 2.
  float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
  int x0 = FloorToIntSafe(fx), y0 = FloorToIntSafe(fy);
  float tx = fx - std::floor(fx), ty = fy - std::floor(fy);
  // An infinite coordinate minus its floor is NaN; a weight of 0 keeps that out of the colour.
  if (!std::isfinite(tx)) tx = 0;
  if (!std::isfinite(ty)) ty = 0;
  // Neighbours go through Texel and so follow the wrap mode: under Repeat, the last column blends
  // with the first.
  Color a = Texel(x0, y0), b = Texel(x0 + 1, y0), c = Texel(x0, y0 + 1), d = Texel(x0 + 1, y0 + 1);
  return Color::LerpUnclamped(Color::LerpUnclamped(a, b, tx), Color::LerpUnclamped(c, d, tx), ty);
}

// --- Texture2D ----------------------------------------------------------------------------

Texture2D::Texture2D(int width, int height, TextureFormat format, bool) {
  // A constructor cannot return failure, so a refused size still gives a usable 1x1 texture.
  if (!CheckSize(width, height, "Texture2D")) width = height = 1;
  Allocate(width, height, format);
}

std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
  static std::shared_ptr<Texture2D> white;
  // Made again if someone destroyed it.
  if (!white || !IsAlive(white)) {
    white = std::make_shared<Texture2D>(4, 4);
    white->set_name("white");
    white->Fill(Color::white());
    white->Apply();
  }
  return white;
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, width_, height_); }

std::vector<Color> Texture2D::GetPixels(int x, int y, int bw, int bh) const {
  std::vector<Color> out;
  if (bw <= 0 || bh <= 0) return out;
  // The block is not clipped: either all of it is returned or, after a log line, nothing. A block
  // without area is empty and not logged.
  if (x < 0 || y < 0 || x + bw > width_ || y + bh > height_) {
    log::Error("Texture2D.GetPixels: the block is outside the texture");
    return out;
  }
  out.reserve(static_cast<size_t>(bw) * bh);
  for (int j = 0; j < bh; ++j)
    for (int i = 0; i < bw; ++i)
      out.push_back(ToColor(pixels_.data() + (static_cast<size_t>(y + j) * width_ + x + i) * bytesPerPixel(), format_));
  return out;
}

std::vector<Color32> Texture2D::GetPixels32() const { return GetPixels32(0, 0, width_, height_); }

std::vector<Color32> Texture2D::GetPixels32(int x, int y, int bw, int bh) const {
  std::vector<Color32> out;
  if (bw <= 0 || bh <= 0) return out;
  if (x < 0 || y < 0 || x + bw > width_ || y + bh > height_) {
    log::Error("Texture2D.GetPixels32: the block is outside the texture");
    return out;
  }
  out.reserve(static_cast<size_t>(bw) * bh);
  for (int j = 0; j < bh; ++j)
    for (int i = 0; i < bw; ++i) {
      const uint8_t* p = pixels_.data() + (static_cast<size_t>(y + j) * width_ + x + i) * bytesPerPixel();
      out.push_back(format_ == TextureFormat::R8 ? Color32(p[0], 0, 0, 255) : Color32(p[0], p[1], p[2], p[3]));
    }
  return out;
}

// Gathers a single box until Apply, so two changed pixels in opposite corners cause the whole
// texture to be uploaded.
void Texture2D::Touch(const RectInt& r) { pending_ = pending_.Union(r); }

// Writes without recording the change, so the caller must call Touch. Outside the texture it does
// nothing and returns false; an R8 texture keeps only the red value.
bool Texture2D::Set(int x, int y, const Color32& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
  p[0] = c.r;
  if (format_ == TextureFormat::RGBA32) {
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
  }
  return true;
}

void Texture2D::SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, Color32(c)); }

void Texture2D::SetPixel32(int x, int y, const Color32& c) {
  if (Set(x, y, c)) Touch({x, y, 1, 1});
}

void Texture2D::SetPixels(const std::vector<Color>& colors) { SetPixels(0, 0, width_, height_, colors); }

void Texture2D::SetPixels(int x, int y, int bw, int bh, const std::vector<Color>& colors) {
  if (bw <= 0 || bh <= 0) return;
  // Both checks come before the first write, so a refused call leaves the texture as it was.
  if (colors.size() != static_cast<size_t>(bw) * bh) {
    log::Error("Texture2D.SetPixels: the array holds " + std::to_string(colors.size()) + " colours, the block needs " +
               std::to_string(static_cast<size_t>(bw) * bh));
    return;
  }
  if (x < 0 || y < 0 || x + bw > width_ || y + bh > height_) {
    log::Error("Texture2D.SetPixels: the block is outside the texture");
    return;
  }
  for (int j = 0; j < bh; ++j)
    for (int i = 0; i < bw; ++i) Set(x + i, y + j, Color32(colors[static_cast<size_t>(j) * bw + i]));
  Touch({x, y, bw, bh});
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) { SetPixels32(0, 0, width_, height_, colors); }

void Texture2D::SetPixels32(int x, int y, int bw, int bh, const std::vector<Color32>& colors) {
  if (bw <= 0 || bh <= 0) return;
  if (colors.size() != static_cast<size_t>(bw) * bh) {
    log::Error("Texture2D.SetPixels32: the array holds " + std::to_string(colors.size()) +
               " colours, the block needs " + std::to_string(static_cast<size_t>(bw) * bh));
    return;
  }
  if (x < 0 || y < 0 || x + bw > width_ || y + bh > height_) {
    log::Error("Texture2D.SetPixels32: the block is outside the texture");
    return;
  }
  for (int j = 0; j < bh; ++j)
    for (int i = 0; i < bw; ++i) Set(x + i, y + j, colors[static_cast<size_t>(j) * bw + i]);
  Touch({x, y, bw, bh});
}

void Texture2D::Fill(const Color& c) {
  Color32 k(c);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) Set(x, y, k);
  Touch({0, 0, width_, height_});
}

std::span<uint8_t> Texture2D::GetRawTextureData() {
  // Writes through the span cannot be seen, so the next Apply uploads everything. The span must
  // not be kept across Resize, Reinitialize or LoadImage, which replace the buffer.
  rawTouched_ = true;
  return {pixels_.data(), pixels_.size()};
}

std::span<uint8_t> Texture2D::EditRawTextureData(const RectInt& area) {
  // The span covers the whole buffer, but only `area` is recorded; bytes written elsewhere are not
  // uploaded on its account.
  Touch(area.Intersect({0, 0, width_, height_}));
  return {pixels_.data(), pixels_.size()};
}

void Texture2D::Apply(bool, bool) {
  // The full texture already covers whatever is pending. With neither kind of change, nothing is
  // marked and the version stays.
  if (rawTouched_) {
    MarkUpload({0, 0, width_, height_});
  } else if (!pending_.empty()) {
    MarkUpload(pending_);
  }
  pending_ = {};
  rawTouched_ = false;
}

bool Texture2D::Reinitialize(int width, int height) { return Reinitialize(width, height, format_); }

bool Texture2D::Reinitialize(int width, int height, TextureFormat format) {
  if (!CheckSize(width, height, "Texture2D.Reinitialize")) return false;
  Allocate(width, height, format);
  // Allocate has already marked the new content, and an old box could refer to texels that no
  // longer exist.
  pending_ = {};
  rawTouched_ = false;
  return true;
}

namespace {
struct Tap {
  int index;
  float weight;
};

// Per target index, the source taps: box coverage when shrinking, a tent when growing.
std::vector<std::vector<Tap>> Weights(int src, int dst) {
  std::vector<std::vector<Tap>> w(dst);
  double scale = static_cast<double>(src) / dst;
  for (int i = 0; i < dst; ++i) {
    if (scale > 1.0) {
      // Target i covers the source span a to b, and each source texel counts by its overlap. From
      // 3 to 2 texels the scale is 1.5, so target 0 takes texel 0 at 2/3 and texel 1 at 1/3.
      double a = i * scale, b = (i + 1) * scale;
      for (int j = static_cast<int>(std::floor(a)); j < b && j < src; ++j) {
        double cover = std::min<double>(b, j + 1) - std::max<double>(a, j);
        if (cover > 0) w[i].push_back({j, static_cast<float>(cover / scale)});
      }
    } else {
      // Maps the target's centre into the source. From 2 to 4 texels, target 1 lands at 0.25 and
      // takes texel 0 at 0.75 and texel 1 at 0.25. At the borders both taps may clamp to the same
      // texel, so the weights still add up to 1.
      double c = (i + 0.5) * scale - 0.5;
      int j0 = static_cast<int>(std::floor(c));
      float t = static_cast<float>(c - j0);
      w[i].push_back({std::clamp(j0, 0, src - 1), 1.0f - t});
      if (t > 0) w[i].push_back({std::clamp(j0 + 1, 0, src - 1), t});
    }
  }
  return w;
}
}  // namespace

bool Texture2D::Resize(int width, int height, FilterMode mode) {
  if (!CheckSize(width, height, "Texture2D.Resize")) return false;
  int sw = width_, sh = height_, bpp = bytesPerPixel();
  // There are no source texels to filter, so this only allocates.
  if (sw <= 0 || sh <= 0) return Reinitialize(width, height);
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * bpp);
  if (mode == FilterMode::Point) {
    for (int y = 0; y < height; ++y) {
      // Samples at texel centres: from 4 rows to 2, the targets read rows 1 and 3.
      int sy = std::min(sh - 1, static_cast<int>((y + 0.5) * sh / height));
      for (int x = 0; x < width; ++x) {
        int sx = std::min(sw - 1, static_cast<int>((x + 0.5) * sw / width));
        std::memcpy(out.data() + (static_cast<size_t>(y) * width + x) * bpp,
                    pixels_.data() + (static_cast<size_t>(sy) * sw + sx) * bpp, bpp);
      }
    }
  } else {
    // Separable filter on premultiplied colours, so transparent texels do not bleed their colour.
    auto wx = Weights(sw, width), wy = Weights(sh, height);
    std::vector<float> src(static_cast<size_t>(sw) * sh * bpp);
    for (size_t p = 0; p < static_cast<size_t>(sw) * sh; ++p) {
      const uint8_t* s = pixels_.data() + p * bpp;
      if (bpp == 1) {
        src[p] = s[0] / 255.0f;
      } else {
        float a = s[3] / 255.0f;
        // Opaque red averaged with fully transparent green then gives red at half alpha, with no
        // green in it.
        for (int k = 0; k < 3; ++k) src[p * 4 + k] = s[k] / 255.0f * a;
        src[p * 4 + 3] = a;
      }
    }
    // The first pass changes only the width, so this buffer has the target's width and the
    // source's height; the second pass reads its columns.
    std::vector<float> mid(static_cast<size_t>(width) * sh * bpp, 0.0f);
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < width; ++x)
        for (const Tap& t : wx[x])
          for (int k = 0; k < bpp; ++k)
            mid[(static_cast<size_t>(y) * width + x) * bpp + k] +=
                src[(static_cast<size_t>(y) * sw + t.index) * bpp + k] * t.weight;
    std::vector<float> acc(static_cast<size_t>(bpp));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (const Tap& t : wy[y])
          for (int k = 0; k < bpp; ++k) acc[k] += mid[(static_cast<size_t>(t.index) * width + x) * bpp + k] * t.weight;
        uint8_t* d = out.data() + (static_cast<size_t>(y) * width + x) * bpp;
        auto toByte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        if (bpp == 1) {
          d[0] = toByte(acc[0]);
        } else {
          float a = acc[3];
          // Turns the colour back into straight alpha. Almost transparent texels become black, as
          // dividing by an alpha near zero would be meaningless.
          for (int k = 0; k < 3; ++k) d[k] = toByte(a > 1e-6f ? acc[k] / a : 0.0f);
          d[3] = toByte(a);
        }
      }
  }
  // Size and pixels change only now, because the loops above still read the old buffer with the
  // old width.
  width_ = width;
  height_ = height;
  pixels_ = std::move(out);
  pending_ = {};
  rawTouched_ = false;
  MarkUpload({0, 0, width_, height_});
  return true;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, bool) {
  std::string error;
  auto img = image::Decode(bytes, kMaxSize, &error);
  // Decoding is finished before any member changes, so a failure keeps the old picture. On success
  // the size comes from the image and the format becomes RGBA32, whatever it was.
  if (!img) {
    log::Error("Texture2D.LoadImage: could not decode the image: " + error);
    return false;
  }
  width_ = img->width;
  height_ = img->height;
  format_ = TextureFormat::RGBA32;
  pixels_ = std::move(img->rgba);
  pending_ = {};
  rawTouched_ = false;
  MarkUpload({0, 0, width_, height_});
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  auto png = image::EncodePng(pixels_.data(), width_, height_, bytesPerPixel());
  if (png.empty()) log::Error("Texture2D.EncodeToPNG: the texture could not be encoded");
  return png;
}

void Texture2D::ReadPixels(Rect source, int destX, int destY, bool) {
  RectInt want{FloorToIntSafe(source.x), FloorToIntSafe(source.y), FloorToIntSafe(source.width),
               FloorToIntSafe(source.height)};
  if (want.empty()) return;
  std::shared_ptr<RenderTexture> rt = RenderTexture::active();
  int srcW = 0, srcH = 0;
  if (rt) {
    // Reading needs pixels to exist; a target created here reads as zeros.
    if (!rt->IsCreated()) rt->Create();
    srcW = rt->width();
    srcH = rt->height();
  } else {
    Vector2Int size = detail::ScreenReadSize();
    srcW = size.x;
    srcH = size.y;
  }
  // The part that exists both in the source and, moved to (destX, destY), in this texture.
  RectInt src = want.Intersect({0, 0, srcW, srcH});
  // This is the destination expressed in source coordinates. With want.x = 10, destX = 60 and a
  // width of 64 it spans -50 to 14, so only source columns 10 to 13 are copied, into 60 to 63.
  src = src.Intersect({want.x - destX, want.y - destY, width_, height_});
  if (src != want) log::Error("Texture2D.ReadPixels: reading pixels out of bounds; the rest is skipped");
  if (src.empty()) return;
  int ox = destX - want.x, oy = destY - want.y;
  if (rt) {
    for (int y = src.y; y < src.yMax(); ++y)
      for (int x = src.x; x < src.xMax(); ++x) Set(x + ox, y + oy, Color32(rt->Texel(x, y)));
  } else {
    std::vector<Color32> block;
    detail::ReadScreenPixels(src, block);
    for (int j = 0; j < src.height; ++j)
      for (int i = 0; i < src.width; ++i)
        Set(src.x + i + ox, src.y + j + oy, block[static_cast<size_t>(j) * src.width + i]);
  }
  // Only records the area; Apply is still needed before the copy is uploaded.
  Touch({src.x + ox, src.y + oy, src.width, src.height});
}

// --- RenderTexture ------------------------------------------------------------------------

namespace {
// Holds a strong reference, so the active target stays in memory until another is set or a program
// load resets it.
std::shared_ptr<RenderTexture>& ActiveRT() {
  static std::shared_ptr<RenderTexture> rt;
  return rt;
}
const bool kResetActive = RegisterProgramLoad([] { ActiveRT().reset(); });
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : depth_(depth), renderFormat_(format) {
  if (!CheckSize(width, height, "RenderTexture")) width = height = 1;
  // Stores the size without allocating; the pixels appear in Create.
  width_ = width;
  height_ = height;
  format_ = format == RenderTextureFormat::R8 ? TextureFormat::R8 : TextureFormat::RGBA32;
  wrapMode = TextureWrapMode::Clamp;
}

void RenderTexture::set_width(int w) {
  int h = height_;
  // An unchanged width returns here, because allocating again would wipe the content to zero.
  if (!CheckSize(w, h, "RenderTexture") || w == width_) return;
  width_ = w;
  if (created_) Allocate(width_, height_, format_);
}

void RenderTexture::set_height(int h) {
  int w = width_;
  if (!CheckSize(w, h, "RenderTexture") || h == height_) return;
  height_ = h;
  if (created_) Allocate(width_, height_, format_);
}

bool RenderTexture::Create() {
  if (!IsAlive(this)) return false;
  if (created_) return true;
  Allocate(width_, height_, format_);
  created_ = true;
  return true;
}

void RenderTexture::Release() {
  if (!created_) return;
  created_ = false;
  // A waiting fetch has to go before the pixels do, or a later sync would write into the released
  // buffer.
  SetPendingFetch(nullptr);
  pixels_.clear();
  pixels_.shrink_to_fit();
  // Width and height are kept, so Create can bring the target back at the same size. The mark
  // raises the version, which shows that the old content is gone.
  MarkUpload({0, 0, width_, height_});
  backendData.reset();
}

std::shared_ptr<RenderTexture> RenderTexture::active() { return ActiveRT(); }
void RenderTexture::set_active(std::shared_ptr<RenderTexture> rt) { ActiveRT() = std::move(rt); }

uint8_t* RenderTexture::pixelsForWriting() {
  // Synced first so that a partial write lands on the current content. The result is null when
  // Create refuses, as it does for a destroyed object; after writing, the caller reports the area
  // through MarkWritten.
  SyncFromGpu();
  if (!created_) Create();
  return pixels_.empty() ? nullptr : pixels_.data();
}

void RenderTexture::MarkWritten(const RectInt& r) { MarkUpload(r); }

}  // namespace engine
