#include "engine/render/cpu_raster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <emmintrin.h>

#include "engine/core/scratch_stack.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_materials.h"

// Every float operation below must stay a separate multiply and add: the vector loops repeat the
// per-pixel ones exactly.
#pragma STDC FP_CONTRACT OFF

namespace engine::cpu {
namespace {
constexpr float kMinW = 1e-5f;

// Keeps the part of a triangle with w >= kMinW (in front of the eye): at most four vertices.
int ClipNear(const Vertex* in, Vertex* out) {
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    const Vertex& a = in[i];
    const Vertex& b = in[(i + 1) % 3];
    bool ain = a.clip.w >= kMinW, bin = b.clip.w >= kMinW;
    if (ain) out[n++] = a;
    if (ain != bin) {
      float t = (kMinW - a.clip.w) / (b.clip.w - a.clip.w);
      Vertex& v = out[n++];
      v.clip = a.clip + (b.clip - a.clip) * t;
      v.uv = a.uv + (b.uv - a.uv) * t;
      v.color = Color::LerpUnclamped(a.color, b.color, t);
    }
  }
  return n;
}

struct ScreenVertex {
  float x, y, invW;
  Vector2 uvw;  // uv / w
  Color cw;     // colour / w
};

inline float Edge(const ScreenVertex& a, const ScreenVertex& b, float px, float py) {
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Edge functions in fixed point (1/256 pixel): exact, so stepping them across a row and down
// the rows gives the same values as evaluating them afresh, and shared edges stay watertight.
constexpr int kSubBits = 8;
constexpr float kSub = 1 << kSubBits;
// Beyond this many pixels from the origin the products could overflow 64 bits.
constexpr float kFixedLimit = 1 << 21;

inline int64_t Fixed(float v) { return static_cast<int64_t>(std::lround(v * kSub)); }

struct FixedEdge {
  int64_t a, b, c;  // w(x, y) = a * x + b * y + c in fixed point, x and y in 1/256 pixel
  bool owns;
  FixedEdge(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    // (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)
    a = -(y1 - y0);
    b = x1 - x0;
    c = -(a * x0 + b * y0);
    owns = (y1 - y0) > 0 || ((y1 - y0) == 0 && (x1 - x0) < 0);
  }
  int64_t At(int64_t x, int64_t y) const { return a * x + b * y + c; }
  bool Inside(int64_t w) const { return w > 0 || (w == 0 && owns); }
  // Narrows [from, to] to the steps k where w + k * d is inside (the edge is a half plane, so
  // they are one run).
  void Clip(int64_t w, int64_t d, int64_t& from, int64_t& to) const {
    // Inside means w + k * d >= t: t = 0 on owned edges, else 1.
    int64_t t = owns ? 0 : 1;
    if (d > 0) {
      int64_t need = t - w;  // k * d >= need
      if (need > 0) from = std::max(from, (need + d - 1) / d);
    } else if (d < 0) {
      int64_t room = w - t;  // k * -d <= room
      if (room < 0) {
        to = -1;
      } else {
        to = std::min(to, room / -d);
      }
    } else if (w < t) {
      to = -1;
    }
  }
};

// Antisymmetric: of two triangles sharing an edge exactly one owns pixels lying on it.
inline bool FloatOwns(const ScreenVertex& a, const ScreenVertex& b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  return dy > 0 || (dy == 0 && dx < 0);
}

// Round to nearest (halves up): the same bytes as Color32's conversion for values in 0..1.
inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct ByteToFloat {
  float v[256];
  ByteToFloat() {
    for (int i = 0; i < 256; ++i) v[i] = i / 255.0f;
  }
};
const ByteToFloat kUnit;

inline int FloorClamped(float v) {
  if (!(v > -1e8f)) return -100000000;
  if (v > 1e8f) return 100000000;
  int i = static_cast<int>(v);
  return i > v ? i - 1 : i;
}

// Texture reads for the inner loop: the same results as Texture::Sample, without the calls.
class Sampler {
 public:
  explicit Sampler(const Texture* t) {
    if (!t || t->width() <= 0 || t->height() <= 0 || t->dataSize() < static_cast<size_t>(t->width()) * t->height() * t->bytesPerPixel())
      return;
    px_ = t->data();
    w_ = t->width();
    h_ = t->height();
    bpp_ = t->bytesPerPixel();
    wrap_ = t->wrapMode;
    point_ = t->filterMode == FilterMode::Point;
  }
  bool valid() const { return px_ != nullptr; }
  const uint8_t* pixels() const { return px_; }
  int width() const { return w_; }
  int height() const { return h_; }
  int bytesPerPixel() const { return bpp_; }
  TextureWrapMode wrap() const { return wrap_; }
  bool point() const { return point_; }

  [[gnu::always_inline]] Color Sample(float u, float v) const {
    if (point_) return Fetch(FloorClamped(u * w_), FloorClamped(v * h_));
    float fx = u * w_ - 0.5f, fy = v * h_ - 0.5f;
    int x0 = FloorClamped(fx), y0 = FloorClamped(fy);
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    if (!(tx >= 0 && tx <= 1)) tx = 0;
    if (!(ty >= 0 && ty <= 1)) ty = 0;
    Color a, b, c, d;
    if (static_cast<unsigned>(x0) < static_cast<unsigned>(w_ - 1) && static_cast<unsigned>(y0) < static_cast<unsigned>(h_ - 1)) {
      // The whole 2 x 2 block inside: no wrapping to do.
      const uint8_t* p = px_ + (static_cast<size_t>(y0) * w_ + x0) * bpp_;
      const uint8_t* q = p + static_cast<size_t>(w_) * bpp_;
      a = Load(p);
      b = Load(p + bpp_);
      c = Load(q);
      d = Load(q + bpp_);
    } else {
      a = Fetch(x0, y0);
      b = Fetch(x0 + 1, y0);
      c = Fetch(x0, y0 + 1);
      d = Fetch(x0 + 1, y0 + 1);
    }
    Color top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
  }

 private:
  [[gnu::always_inline]] Color Load(const uint8_t* p) const {
    if (bpp_ == 1) return {kUnit.v[p[0]], 0.0f, 0.0f, 1.0f};
    return {kUnit.v[p[0]], kUnit.v[p[1]], kUnit.v[p[2]], kUnit.v[p[3]]};
  }
  Color Fetch(int x, int y) const {
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(w_)) x = detail::WrapTexel(x, w_, wrap_);
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(h_)) y = detail::WrapTexel(y, h_, wrap_);
    return Load(px_ + (static_cast<size_t>(y) * w_ + x) * bpp_);
  }
  const uint8_t* px_ = nullptr;
  int w_ = 0, h_ = 0, bpp_ = 4;
  TextureWrapMode wrap_ = TextureWrapMode::Clamp;
  bool point_ = false;
};
}  // namespace


namespace {
std::atomic<RasterPath> gPath{RasterPath::Fastest};

// A triangle ready to fill: screen vertices counter-clockwise, and what its spans step by.
struct Tri {
  ScreenVertex a, b, c;
  bool affine;    // the same w at every corner (2D): no per-pixel division
  float wz;       // 1 / w of an affine triangle
  float inv;      // 1 / the fixed-point area: edge values times this are the barycentrics
  int64_t dx0, dx1, dx2;
  bool fits52;    // edge values of inside pixels fit 52 bits (converted exactly through doubles)
};

// Walks the triangles of `verts` clipped to `viewport` and the target. Whole rows of inside
// pixels go to span(tri, y, x, count, w0, w1, w2) with the fixed-point edge values of the first;
// triangles too far out for fixed point go pixel by pixel to pixel(tri, x, y, l0, l1, l2).
template <class Span, class Pixel>
[[gnu::always_inline]] inline void RasterTriangles(const RectInt& viewport, int width, int height,
                                                   const std::vector<Vertex>& verts, Span&& span, Pixel&& pixel) {
  RectInt clipRect = viewport.Intersect({0, 0, width, height});
  if (clipRect.empty()) return;
  Vertex poly[4];
  ScreenVertex sv[4];
  for (size_t t = 0; t + 2 < verts.size(); t += 3) {
    int n = ClipNear(&verts[t], poly);
    if (n < 3) continue;
    for (int i = 0; i < n; ++i) {
      const Vertex& v = poly[i];
      float iw = 1.0f / v.clip.w;
      sv[i].x = viewport.x + (v.clip.x * iw * 0.5f + 0.5f) * viewport.width;
      sv[i].y = viewport.y + (v.clip.y * iw * 0.5f + 0.5f) * viewport.height;
      sv[i].invW = iw;
      sv[i].uvw = v.uv * iw;
      sv[i].cw = v.color * iw;
    }
    // The clipped polygon is convex: a fan of triangles.
    for (int k = 1; k + 1 < n; ++k) {
      Tri tri{};
      ScreenVertex &a = tri.a, &b = tri.b, &c = tri.c;
      a = sv[0];
      b = sv[k];
      c = sv[k + 1];
      float area = Edge(a, b, c.x, c.y);
      if (!(std::fabs(area) > 0) || !std::isfinite(area)) continue;
      if (area < 0) std::swap(b, c);
      float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
      float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
      if (!(maxX >= clipRect.x) || !(minX <= clipRect.xMax()) || !(maxY >= clipRect.y) || !(minY <= clipRect.yMax()))
        continue;
      // Clamped as floats first: far-off vertices must not overflow the int conversion.
      auto clampTo = [](float v, int lo, int hi) { return static_cast<int>(std::clamp(v, float(lo), float(hi))); };
      int x0 = clampTo(std::floor(minX - 0.5f), clipRect.x, clipRect.xMax() - 1);
      int x1 = clampTo(std::ceil(maxX), clipRect.x, clipRect.xMax() - 1);
      int y0 = clampTo(std::floor(minY - 0.5f), clipRect.y, clipRect.yMax() - 1);
      int y1 = clampTo(std::ceil(maxY), clipRect.y, clipRect.yMax() - 1);
      tri.affine = a.invW == b.invW && b.invW == c.invW;
      tri.wz = tri.affine ? 1.0f / a.invW : 0.0f;
      if (!(std::fabs(minX) < kFixedLimit && std::fabs(maxX) < kFixedLimit && std::fabs(minY) < kFixedLimit &&
            std::fabs(maxY) < kFixedLimit)) {
        // Vertices far outside (just past the near plane): evaluated afresh in floats.
        float fa = Edge(a, b, c.x, c.y), inv = 1.0f / std::fabs(fa);
        bool ownA = FloatOwns(b, c), ownB = FloatOwns(c, a), ownC = FloatOwns(a, b);
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float w0 = Edge(b, c, px, py), w1 = Edge(c, a, px, py), w2 = Edge(a, b, px, py);
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            if ((w0 == 0 && !ownA) || (w1 == 0 && !ownB) || (w2 == 0 && !ownC)) continue;
            pixel(tri, x, y, w0 * inv, w1 * inv, w2 * inv);
          }
        continue;
      }
      int64_t ax = Fixed(a.x), ay = Fixed(a.y), bx = Fixed(b.x), by = Fixed(b.y), cx = Fixed(c.x), cy = Fixed(c.y);
      FixedEdge e0(bx, by, cx, cy), e1(cx, cy, ax, ay), e2(ax, ay, bx, by);
      int64_t fixedArea = e2.At(cx, cy);
      if (fixedArea <= 0) continue;  // degenerate once snapped
      tri.inv = 1.0f / static_cast<float>(fixedArea);
      // Inside a triangle each edge value lies in 0..area (the three add up to it).
      tri.fits52 = fixedArea < (int64_t{1} << 52);
      constexpr int64_t kStep = int64_t{1} << kSubBits, kHalf = kStep / 2;
      int64_t px0 = x0 * kStep + kHalf;
      int64_t r0 = e0.At(px0, y0 * kStep + kHalf), r1 = e1.At(px0, y0 * kStep + kHalf),
              r2 = e2.At(px0, y0 * kStep + kHalf);
      const int64_t dx0 = e0.a * kStep, dx1 = e1.a * kStep, dx2 = e2.a * kStep;
      const int64_t dy0 = e0.b * kStep, dy1 = e1.b * kStep, dy2 = e2.b * kStep;
      tri.dx0 = dx0;
      tri.dx1 = dx1;
      tri.dx2 = dx2;
      const int64_t last = x1 - x0;
      for (int y = y0; y <= y1; ++y, r0 += dy0, r1 += dy1, r2 += dy2) {
        // The row's pixels inside all three edges, found exactly; only those are visited.
        int64_t from = 0, to = last;
        e0.Clip(r0, dx0, from, to);
        e1.Clip(r1, dx1, from, to);
        e2.Clip(r2, dx2, from, to);
        if (from > to) continue;
        span(static_cast<const Tri&>(tri), y, x0 + static_cast<int>(from), static_cast<int>(to - from + 1),
             r0 + from * dx0, r1 + from * dx1, r2 + from * dx2);
      }
    }
  }
}

// The perspective-correct uv and colour at barycentrics (l0, l1, l2).
[[gnu::always_inline]] inline void Interpolate(const Tri& t, float l0, float l1, float l2, Vector2& uv, Color& col) {
  float wz;
  if (t.affine) {
    wz = t.wz;
  } else {
    float iw = l0 * t.a.invW + l1 * t.b.invW + l2 * t.c.invW;
    wz = iw != 0 ? 1.0f / iw : 0.0f;
  }
  uv = (t.a.uvw * l0 + t.b.uvw * l1 + t.c.uvw * l2) * wz;
  col = (t.a.cw * l0 + t.b.cw * l1 + t.c.cw * l2) * wz;
}

// What one DrawTriangles call paints with, and the pixels it touched.
struct Paint {
  uint8_t* px;
  int width, bpp;
  Sampler tex, maskTex;
  Color tint;
  const uint8_t* mask;  // width * height, or null
  bool inside;
  float tiling, fillingValue;
  int minX, minY, maxX, maxY;

  Paint(uint8_t* p, int w, int h, int b, const Texture* t, const Color& c, const std::vector<uint8_t>* m, bool in,
        const EffectParams* e)
      : px(p), width(w), bpp(b), tex(t), maskTex(e ? e->mask : nullptr), tint(c), inside(in) {
    mask = m && m->size() >= static_cast<size_t>(w) * h ? m->data() : nullptr;
    tiling = e ? e->tiling : 1.0f;
    fillingValue = e ? e->fillingValue : 0.0f;
    minX = w;
    minY = h;
    maxX = maxY = -1;
  }
  void Touch(int x0, int x1, int y) {
    minX = std::min(minX, x0);
    maxX = std::max(maxX, x1);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
};

// One pixel, the way every vector path must match.
template <ShaderEffect K>
[[gnu::always_inline]] inline void ShadePixel(Paint& p, int x, int y, Vector2 uv, Color col) {
  size_t i = static_cast<size_t>(y) * p.width + x;
  if (p.mask && (p.mask[i] != 0) != p.inside) return;
  Color s = col * p.tint;
  const Sampler& tex = p.tex;
  if constexpr (K == ShaderEffect::Plain) {
    if (tex.valid()) s = s * tex.Sample(uv.x, uv.y);
  } else if constexpr (K == ShaderEffect::AlphaMask) {
    if (tex.valid()) s = s * tex.Sample(uv.x, uv.y);
    if (p.maskTex.valid()) s.a *= p.maskTex.Sample(uv.x, uv.y).a;
  } else if constexpr (K == ShaderEffect::TraceMask) {
    if (tex.valid()) s = s * tex.Sample(uv.x, uv.y);
    if (p.maskTex.valid()) s.a *= p.maskTex.Sample(uv.x, uv.y).r;
  } else if constexpr (K == ShaderEffect::TraceBrush) {
    if (tex.valid()) s.a *= tex.Sample(uv.x, uv.y).a;
    s = {1, 1, 1, s.a};
  } else if constexpr (K == ShaderEffect::LineFill) {
    if (uv.x + p.fillingValue < 0) return;
    if (tex.valid()) s = s * tex.Sample(uv.x * p.tiling, uv.y);
  } else if constexpr (K == ShaderEffect::SoftShadow) {
    if (tex.valid()) s.a *= tex.Sample(uv.x, uv.y).a;
  }
  float a = std::clamp(s.a, 0.0f, 1.0f), k = 1.0f - a;
  uint8_t* d = p.px + i * p.bpp;
  d[0] = ToByte(s.r * a + kUnit.v[d[0]] * k);
  if (p.bpp == 4) {
    d[1] = ToByte(s.g * a + kUnit.v[d[1]] * k);
    d[2] = ToByte(s.b * a + kUnit.v[d[2]] * k);
    d[3] = ToByte(a + kUnit.v[d[3]] * k);
  }
  p.Touch(x, x, y);
}

template <ShaderEffect K>
[[gnu::always_inline]] inline void DrawPerPixel(Paint& p, int height, const RectInt& viewport,
                                                const std::vector<Vertex>& verts) {
  auto pixel = [&](const Tri& t, int x, int y, float l0, float l1, float l2) __attribute__((always_inline)) {
    Vector2 uv;
    Color col;
    Interpolate(t, l0, l1, l2, uv, col);
    ShadePixel<K>(p, x, y, uv, col);
  };
  RasterTriangles(viewport, p.width, height, verts,
                  [&](const Tri& t, int y, int x, int n, int64_t w0, int64_t w1, int64_t w2) {
                    for (int e = x + n; x < e; ++x, w0 += t.dx0, w1 += t.dx1, w2 += t.dx2)
                      pixel(t, x, y, static_cast<float>(w0) * t.inv, static_cast<float>(w1) * t.inv,
                            static_cast<float>(w2) * t.inv);
                  },
                  pixel);
}

// --- eight pixels at a time ---------------------------------------------------------------
// The same operations as ShadePixel on eight neighbouring pixels of a span; lanes past its end
// (and masked-out ones) are worked out too but keep their old bytes.
// The helpers below are all inlined, so how 32-byte vectors would be passed between them does
// not matter.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wpsabi"
namespace wide {
using F8 = float __attribute__((vector_size(32)));
using I8 = int32_t __attribute__((vector_size(32)));
using U8 = uint32_t __attribute__((vector_size(32)));
using D8 = double __attribute__((vector_size(64)));
using L8 = int64_t __attribute__((vector_size(64)));
using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));

#define WIDE_INLINE [[gnu::always_inline]] inline
WIDE_INLINE F8 Splat(float v) { return F8{v, v, v, v, v, v, v, v}; }
WIDE_INLINE I8 SplatI(int32_t v) { return I8{v, v, v, v, v, v, v, v}; }
WIDE_INLINE U8 SplatU(uint32_t v) { return U8{v, v, v, v, v, v, v, v}; }
WIDE_INLINE F8 Sel(I8 m, F8 a, F8 b) { return (F8)(((I8)a & m) | ((I8)b & ~m)); }
WIDE_INLINE U8 Sel(I8 m, U8 a, U8 b) { return (a & (U8)m) | (b & ~(U8)m); }
WIDE_INLINE F8 ToFloat(I8 v) { return __builtin_convertvector(v, F8); }
// Truncation as a scalar cast does it (out of range and NaN give INT_MIN, not undefined).
WIDE_INLINE I8 Trunc(F8 v) {
  F4 lo = __builtin_shufflevector(v, v, 0, 1, 2, 3), hi = __builtin_shufflevector(v, v, 4, 5, 6, 7);
  I4 a = (I4)_mm_cvttps_epi32((__m128)lo), b = (I4)_mm_cvttps_epi32((__m128)hi);
  return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}
// One bit per lane whose mask is set.
WIDE_INLINE unsigned Bits(I8 m) {
  I4 lo = __builtin_shufflevector(m, m, 0, 1, 2, 3), hi = __builtin_shufflevector(m, m, 4, 5, 6, 7);
  return static_cast<unsigned>(_mm_movemask_ps((__m128)lo) | (_mm_movemask_ps((__m128)hi) << 4));
}
// Bytes to 0..1 as i / 255.0f: through doubles the product rounds the same for every byte.
WIDE_INLINE F8 Unit(I8 bytes) {
  return ToFloat(bytes) / Splat(255.0f);
}
WIDE_INLINE F8 Clamp01(F8 v) { return Sel(v < Splat(0), Splat(0), Sel(Splat(1) < v, Splat(1), v)); }
WIDE_INLINE I8 FloorClamped(F8 v) {
  F8 c = Sel(v > Splat(-1e8f), Sel(v > Splat(1e8f), Splat(1e8f), v), Splat(-1e8f));
  I8 i = Trunc(c);
  return i + (I8)(ToFloat(i) > c);
}
WIDE_INLINE I8 ToByte(F8 v) { return Trunc(Clamp01(v) * Splat(255.0f) + Splat(0.5f)) & SplatI(255); }
// Edge values as floats, rounded once like a scalar conversion.
WIDE_INLINE F8 EdgeToFloat(L8 w, bool fits52) {
  if (fits52) {
    // 0 <= w < 2^52 for inside pixels: its bits under the exponent of 2^52 make 2^52 + w exactly.
    constexpr int64_t kMagic = 0x4330000000000000;
    constexpr double kTwo52 = 4503599627370496.0;
    D8 d = (D8)(w | L8{kMagic, kMagic, kMagic, kMagic, kMagic, kMagic, kMagic, kMagic}) -
           D8{kTwo52, kTwo52, kTwo52, kTwo52, kTwo52, kTwo52, kTwo52, kTwo52};
    return __builtin_convertvector(d, F8);
  }
  return __builtin_convertvector(w, F8);
}

struct C8 {
  F8 r, g, b, a;
};

// The texels at `off` (texel indices), as 32-bit words (one-channel textures: the byte).
WIDE_INLINE I8 Gather(const Sampler& s, const uint32_t* off) {
  alignas(32) int32_t v[8];
  const uint8_t* px = s.pixels();
  if (s.bytesPerPixel() == 4) {
    for (int l = 0; l < 8; ++l) std::memcpy(&v[l], px + static_cast<size_t>(off[l]) * 4, 4);
  } else {
    for (int l = 0; l < 8; ++l) v[l] = px[off[l]];
  }
  I8 r;
  std::memcpy(&r, v, sizeof r);
  return r;
}

// Channels of texel words; only those in `Ch` (bit 0 red .. bit 3 alpha) are worked out.
template <unsigned Ch>
WIDE_INLINE C8 Channels(const Sampler& s, I8 t) {
  C8 c{};
  if (s.bytesPerPixel() == 4) {
    if constexpr (Ch & 1) c.r = Unit(t & SplatI(255));
    if constexpr (Ch & 2) c.g = Unit((t >> 8) & SplatI(255));
    if constexpr (Ch & 4) c.b = Unit((t >> 16) & SplatI(255));
    if constexpr (Ch & 8) c.a = Unit((I8)((U8)t >> 24));
  } else {
    // One channel reads as (r, 0, 0, 1), which bilinear weights leave exactly so.
    if constexpr (Ch & 1) c.r = Unit(t);
    c.g = c.b = Splat(0);
    c.a = Splat(1);
  }
  return c;
}

WIDE_INLINE F8 Lerp(F8 a, F8 b, F8 t) { return a + (b - a) * t; }

// Sampler::Sample on eight lanes; lanes off in `live` read texel 0 and mean nothing.
template <unsigned Ch>
WIDE_INLINE C8 Sample(const Sampler& s, F8 u, F8 v, I8 live) {
  const int w = s.width(), h = s.height();
  const TextureWrapMode wrap = s.wrap();
  F8 fw = Splat(static_cast<float>(w)), fh = Splat(static_cast<float>(h));
  alignas(32) uint32_t o[4][8];
  if (s.point()) {
    I8 x = FloorClamped(u * fw), y = FloorClamped(v * fh);
    I8 ok = ((U8)x < SplatU(static_cast<uint32_t>(w))) & ((U8)y < SplatU(static_cast<uint32_t>(h)));
    U8 off = Sel(ok & live, (U8)y * SplatU(static_cast<uint32_t>(w)) + (U8)x, SplatU(0));
    std::memcpy(o[0], &off, sizeof off);
    for (unsigned slow = Bits(~ok & live); slow; slow &= slow - 1) {
      int l = __builtin_ctz(slow);
      o[0][l] = static_cast<uint32_t>(detail::WrapTexel(y[l], h, wrap) * w + detail::WrapTexel(x[l], w, wrap));
    }
    return Channels<Ch>(s, Gather(s, o[0]));
  }
  F8 fx = u * fw - Splat(0.5f), fy = v * fh - Splat(0.5f);
  I8 x0 = FloorClamped(fx), y0 = FloorClamped(fy);
  F8 tx = fx - ToFloat(x0), ty = fy - ToFloat(y0);
  tx = Sel((tx >= Splat(0)) & (tx <= Splat(1)), tx, Splat(0));
  ty = Sel((ty >= Splat(0)) & (ty <= Splat(1)), ty, Splat(0));
  // The whole 2 x 2 block inside: no wrapping to do.
  I8 ok = ((U8)x0 < SplatU(static_cast<uint32_t>(w - 1))) & ((U8)y0 < SplatU(static_cast<uint32_t>(h - 1)));
  I8 fast = ok & live;
  U8 base = (U8)y0 * SplatU(static_cast<uint32_t>(w)) + (U8)x0;
  U8 corner[4] = {Sel(fast, base, SplatU(0)), Sel(fast, base + SplatU(1), SplatU(0)),
                  Sel(fast, base + SplatU(static_cast<uint32_t>(w)), SplatU(0)),
                  Sel(fast, base + SplatU(static_cast<uint32_t>(w + 1)), SplatU(0))};
  for (int i = 0; i < 4; ++i) std::memcpy(o[i], &corner[i], sizeof corner[i]);
  for (unsigned slow = Bits(~ok & live); slow; slow &= slow - 1) {
    int l = __builtin_ctz(slow);
    uint32_t xa = static_cast<uint32_t>(detail::WrapTexel(x0[l], w, wrap));
    uint32_t xb = static_cast<uint32_t>(detail::WrapTexel(x0[l] + 1, w, wrap));
    uint32_t ya = static_cast<uint32_t>(detail::WrapTexel(y0[l], h, wrap)) * static_cast<uint32_t>(w);
    uint32_t yb = static_cast<uint32_t>(detail::WrapTexel(y0[l] + 1, h, wrap)) * static_cast<uint32_t>(w);
    o[0][l] = ya + xa;
    o[1][l] = ya + xb;
    o[2][l] = yb + xa;
    o[3][l] = yb + xb;
  }
  C8 a = Channels<Ch>(s, Gather(s, o[0])), b = Channels<Ch>(s, Gather(s, o[1]));
  C8 c = Channels<Ch>(s, Gather(s, o[2])), d = Channels<Ch>(s, Gather(s, o[3]));
  C8 r{};
  if constexpr (Ch & 1) r.r = Lerp(Lerp(a.r, b.r, tx), Lerp(c.r, d.r, tx), ty);
  if constexpr (Ch & 2) r.g = Lerp(Lerp(a.g, b.g, tx), Lerp(c.g, d.g, tx), ty);
  if constexpr (Ch & 4) r.b = Lerp(Lerp(a.b, b.b, tx), Lerp(c.b, d.b, tx), ty);
  if constexpr (Ch & 8) r.a = Lerp(Lerp(a.a, b.a, tx), Lerp(c.a, d.a, tx), ty);
  if (s.bytesPerPixel() == 1) {
    r.g = r.b = Splat(0);
    r.a = Splat(1);
  }
  return r;
}

constexpr I8 kLane = {0, 1, 2, 3, 4, 5, 6, 7};

// Pixels x .. x + n - 1 (n <= 8) of row y at barycentrics l0, l1, l2.
// Interpolate's 1 / w and its weighted sums, on eight lanes.
WIDE_INLINE F8 PerspectiveW(const Tri& t, F8 l0, F8 l1, F8 l2) {
  if (t.affine) return Splat(t.wz);
  F8 iw = l0 * Splat(t.a.invW) + l1 * Splat(t.b.invW) + l2 * Splat(t.c.invW);
  return Sel(iw != Splat(0), Splat(1.0f) / iw, Splat(0));
}
WIDE_INLINE F8 Mix(float a, float b, float c, F8 l0, F8 l1, F8 l2, F8 wz) {
  return (Splat(a) * l0 + Splat(b) * l1 + Splat(c) * l2) * wz;
}

template <ShaderEffect K>
WIDE_INLINE void Shade(Paint& p, const Tri& t, int x, int y, int n, F8 l0, F8 l1, F8 l2) {
  F8 wz = PerspectiveW(t, l0, l1, l2);
  auto mix = [&](float a, float b, float c) __attribute__((always_inline)) { return Mix(a, b, c, l0, l1, l2, wz); };
  const ScreenVertex &A = t.a, &B = t.b, &C = t.c;
  F8 u = mix(A.uvw.x, B.uvw.x, C.uvw.x), v = mix(A.uvw.y, B.uvw.y, C.uvw.y);
  C8 s{mix(A.cw.r, B.cw.r, C.cw.r) * Splat(p.tint.r), mix(A.cw.g, B.cw.g, C.cw.g) * Splat(p.tint.g),
       mix(A.cw.b, B.cw.b, C.cw.b) * Splat(p.tint.b), mix(A.cw.a, B.cw.a, C.cw.a) * Splat(p.tint.a)};

  const size_t i = static_cast<size_t>(y) * p.width + x;
  I8 active = kLane < SplatI(n);
  if (p.mask) {
    alignas(8) uint8_t mb[8] = {};
    std::memcpy(mb, p.mask + i, static_cast<size_t>(n));
    I8 in = I8{mb[0], mb[1], mb[2], mb[3], mb[4], mb[5], mb[6], mb[7]} != SplatI(0);
    active &= p.inside ? in : ~in;
  }
  if constexpr (K == ShaderEffect::LineFill) active &= ~(I8)(u + Splat(p.fillingValue) < Splat(0));
  unsigned bits = Bits(active);
  if (!bits) return;

  const Sampler& tex = p.tex;
  if constexpr (K == ShaderEffect::Plain) {
    if (tex.valid()) {
      C8 c = Sample<15>(tex, u, v, active);
      s = {s.r * c.r, s.g * c.g, s.b * c.b, s.a * c.a};
    }
  } else if constexpr (K == ShaderEffect::AlphaMask || K == ShaderEffect::TraceMask) {
    if (tex.valid()) {
      C8 c = Sample<15>(tex, u, v, active);
      s = {s.r * c.r, s.g * c.g, s.b * c.b, s.a * c.a};
    }
    if (p.maskTex.valid()) {
      if constexpr (K == ShaderEffect::AlphaMask) {
        s.a = s.a * Sample<8>(p.maskTex, u, v, active).a;
      } else {
        s.a = s.a * Sample<1>(p.maskTex, u, v, active).r;
      }
    }
  } else if constexpr (K == ShaderEffect::TraceBrush) {
    if (tex.valid()) s.a = s.a * Sample<8>(tex, u, v, active).a;
    s.r = s.g = s.b = Splat(1);
  } else if constexpr (K == ShaderEffect::LineFill) {
    if (tex.valid()) {
      C8 c = Sample<15>(tex, u * Splat(p.tiling), v, active);
      s = {s.r * c.r, s.g * c.g, s.b * c.b, s.a * c.a};
    }
  } else if constexpr (K == ShaderEffect::SoftShadow) {
    if (tex.valid()) s.a = s.a * Sample<8>(tex, u, v, active).a;
  }

  F8 a = Clamp01(s.a), k = Splat(1.0f) - a;
  uint8_t* d = p.px + i * p.bpp;
  if (p.bpp == 4) {
    U8 old;
    if (n == 8) {
      std::memcpy(&old, d, sizeof old);
    } else {
      old = SplatU(0);
      std::memcpy(&old, d, static_cast<size_t>(n) * 4);
    }
    I8 o = (I8)old;
    I8 r = ToByte(s.r * a + Unit(o & SplatI(255)) * k);
    I8 g = ToByte(s.g * a + Unit((o >> 8) & SplatI(255)) * k);
    I8 b = ToByte(s.b * a + Unit((o >> 16) & SplatI(255)) * k);
    I8 al = ToByte(a + Unit((I8)(old >> 24)) * k);
    U8 out = Sel(active, (U8)(r | (g << 8) | (b << 16)) | ((U8)al << 24), old);
    std::memcpy(d, &out, static_cast<size_t>(n) * 4);
  } else {
    alignas(8) uint8_t ob[8] = {};
    std::memcpy(ob, d, static_cast<size_t>(n));
    I8 o = I8{ob[0], ob[1], ob[2], ob[3], ob[4], ob[5], ob[6], ob[7]};
    U8 r = Sel(active, (U8)ToByte(s.r * a + Unit(o) * k), (U8)o);
    for (int l = 0; l < n; ++l) d[l] = static_cast<uint8_t>(r[l]);
  }
  p.Touch(x + __builtin_ctz(bits), x + 31 - __builtin_clz(bits), y);
}

// Feeds the pixels of every span to batch(tri, x, y, n, l0, l1, l2), eight at a time.
template <class Batch>
WIDE_INLINE void Batches(const RectInt& viewport, int width, int height, const std::vector<Vertex>& verts,
                         Batch&& batch) {
  RasterTriangles(
      viewport, width, height, verts,
      [&](const Tri& t, int y, int x, int n, int64_t w0, int64_t w1, int64_t w2) __attribute__((always_inline)) {
        const int64_t d0 = t.dx0, d1 = t.dx1, d2 = t.dx2;
        L8 e0 = {w0, w0 + d0, w0 + 2 * d0, w0 + 3 * d0, w0 + 4 * d0, w0 + 5 * d0, w0 + 6 * d0, w0 + 7 * d0};
        L8 e1 = {w1, w1 + d1, w1 + 2 * d1, w1 + 3 * d1, w1 + 4 * d1, w1 + 5 * d1, w1 + 6 * d1, w1 + 7 * d1};
        L8 e2 = {w2, w2 + d2, w2 + 2 * d2, w2 + 3 * d2, w2 + 4 * d2, w2 + 5 * d2, w2 + 6 * d2, w2 + 7 * d2};
        const int64_t s0 = 8 * d0, s1 = 8 * d1, s2 = 8 * d2;
        const L8 step0 = {s0, s0, s0, s0, s0, s0, s0, s0}, step1 = {s1, s1, s1, s1, s1, s1, s1, s1},
                 step2 = {s2, s2, s2, s2, s2, s2, s2, s2};
        const F8 inv = Splat(t.inv);
        for (int done = 0; done < n; done += 8, e0 += step0, e1 += step1, e2 += step2)
          batch(t, x + done, y, std::min(8, n - done), EdgeToFloat(e0, t.fits52) * inv,
                EdgeToFloat(e1, t.fits52) * inv, EdgeToFloat(e2, t.fits52) * inv);
      },
      [&](const Tri& t, int x, int y, float l0, float l1, float l2) __attribute__((always_inline)) {
        batch(t, x, y, 1, Splat(l0), Splat(l1), Splat(l2));
      });
}

template <ShaderEffect K>
WIDE_INLINE void Draw(Paint& p, int height, const RectInt& viewport, const std::vector<Vertex>& verts) {
  Batches(viewport, p.width, height, verts,
          [&](const Tri& t, int x, int y, int n, F8 l0, F8 l1, F8 l2)
              __attribute__((always_inline)) { Shade<K>(p, t, x, y, n, l0, l1, l2); });
}

// Target::MaskTriangles on eight lanes.
WIDE_INLINE void Mask(const Sampler& tex, float cutoff, uint8_t* mask, int width, int height, const RectInt& viewport,
                      const std::vector<Vertex>& verts) {
  Batches(viewport, width, height, verts,
          [&](const Tri& t, int x, int y, int n, F8 l0, F8 l1, F8 l2) __attribute__((always_inline)) {
            I8 live = kLane < SplatI(n);
            F8 a = Splat(1.0f);
            if (tex.valid()) {
              F8 wz = PerspectiveW(t, l0, l1, l2);
              F8 u = Mix(t.a.uvw.x, t.b.uvw.x, t.c.uvw.x, l0, l1, l2, wz);
              F8 v = Mix(t.a.uvw.y, t.b.uvw.y, t.c.uvw.y, l0, l1, l2, wz);
              a = Sample<8>(tex, u, v, live).a;
            }
            uint8_t* m = mask + static_cast<size_t>(y) * width + x;
            for (unsigned bits = Bits(live & (a > Splat(cutoff))); bits; bits &= bits - 1) m[__builtin_ctz(bits)] = 1;
          });
}
[[gnu::target("avx2")]] void MaskAvx2(const Sampler& tex, float cutoff, uint8_t* mask, int width, int height,
                                      const RectInt& viewport, const std::vector<Vertex>& verts) {
  Mask(tex, cutoff, mask, width, height, viewport, verts);
}
void MaskBase(const Sampler& tex, float cutoff, uint8_t* mask, int width, int height, const RectInt& viewport,
              const std::vector<Vertex>& verts) {
  Mask(tex, cutoff, mask, width, height, viewport, verts);
}

template <ShaderEffect K>
[[gnu::target("avx2")]] void DrawAvx2(Paint& p, int height, const RectInt& viewport,
                                      const std::vector<Vertex>& verts) {
  Draw<K>(p, height, viewport, verts);
}
template <ShaderEffect K>
void DrawBase(Paint& p, int height, const RectInt& viewport, const std::vector<Vertex>& verts) {
  Draw<K>(p, height, viewport, verts);
}
#undef WIDE_INLINE
}  // namespace wide
#pragma clang diagnostic pop

bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

template <ShaderEffect K>
void DrawWith(RasterPath path, Paint& p, int height, const RectInt& viewport, const std::vector<Vertex>& verts) {
  if (path == RasterPath::PerPixel) {
    DrawPerPixel<K>(p, height, viewport, verts);
  } else if (path == RasterPath::Fastest && HasAvx2()) {
    wide::DrawAvx2<K>(p, height, viewport, verts);
  } else {
    wide::DrawBase<K>(p, height, viewport, verts);
  }
}
}  // namespace

void SetRasterPath(RasterPath path) { gPath.store(path, std::memory_order_relaxed); }

Target::Target(RenderTexture& rt) : rt_(&rt), px_(rt.pixelsForWriting()) {
  width_ = rt.width();
  height_ = rt.height();
  bpp_ = rt.bytesPerPixel();
  if (static_cast<size_t>(width_) * height_ * bpp_ > rt.dataSize()) px_ = nullptr;
}

void Target::Clear(const Color& c, const RectInt& area) {
  if (!px_) return;
  RectInt r = area.Intersect({0, 0, width_, height_});
  if (r.empty()) return;
  uint8_t k[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  const size_t stride = static_cast<size_t>(width_) * bpp_, rowBytes = static_cast<size_t>(r.width) * bpp_;
  uint8_t* first = px_ + static_cast<size_t>(r.y) * stride + static_cast<size_t>(r.x) * bpp_;
  for (int x = 0; x < r.width; ++x) std::memcpy(first + static_cast<size_t>(x) * bpp_, k, static_cast<size_t>(bpp_));
  for (int y = 1; y < r.height; ++y) std::memcpy(first + y * stride, first, rowBytes);
  touched_ = touched_.Union(r);
}

void Target::DrawTriangles(const RectInt& viewport, const std::vector<Vertex>& verts, const Texture* texture,
                           const Color& tint, const std::vector<uint8_t>* mask, bool inside, const EffectParams* effect) {
  if (!px_) return;
  Paint p(px_, width_, height_, bpp_, texture, tint, mask, inside, effect);
  ShaderEffect kind = effect ? effect->effect : ShaderEffect::Plain;
  // A texture read while it is being drawn into must see each pixel's earlier writes: one pixel
  // at a time then.
  bool feedback = (p.tex.valid() && p.tex.pixels() == px_) || (p.maskTex.valid() && p.maskTex.pixels() == px_);
  RasterPath path = feedback ? RasterPath::PerPixel : gPath.load(std::memory_order_relaxed);
  switch (kind) {
    case ShaderEffect::AlphaMask: DrawWith<ShaderEffect::AlphaMask>(path, p, height_, viewport, verts); break;
    case ShaderEffect::TraceMask: DrawWith<ShaderEffect::TraceMask>(path, p, height_, viewport, verts); break;
    case ShaderEffect::TraceBrush: DrawWith<ShaderEffect::TraceBrush>(path, p, height_, viewport, verts); break;
    case ShaderEffect::LineFill: DrawWith<ShaderEffect::LineFill>(path, p, height_, viewport, verts); break;
    case ShaderEffect::SoftShadow: DrawWith<ShaderEffect::SoftShadow>(path, p, height_, viewport, verts); break;
    default:  // shine and blur are cosmetic: drawn plain here
      DrawWith<ShaderEffect::Plain>(path, p, height_, viewport, verts);
      break;
  }
  if (p.maxX >= 0) touched_ = touched_.Union({p.minX, p.minY, p.maxX - p.minX + 1, p.maxY - p.minY + 1});
}

void Target::MaskTriangles(const RectInt& viewport, const std::vector<Vertex>& verts, const Texture* texture,
                           float cutoff, std::vector<uint8_t>& mask) const {
  Sampler tex(texture);
  mask.resize(static_cast<size_t>(width_) * height_, 0);
  RasterPath path = gPath.load(std::memory_order_relaxed);
  if (path == RasterPath::Fastest && HasAvx2())
    return wide::MaskAvx2(tex, cutoff, mask.data(), width_, height_, viewport, verts);
  if (path != RasterPath::PerPixel) return wide::MaskBase(tex, cutoff, mask.data(), width_, height_, viewport, verts);
  auto pixel = [&](const Tri& t, int x, int y, float l0, float l1, float l2) {
    Vector2 uv;
    Color col;
    Interpolate(t, l0, l1, l2, uv, col);
    float a = tex.valid() ? tex.Sample(uv.x, uv.y).a : 1.0f;
    if (a > cutoff) mask[static_cast<size_t>(y) * width_ + x] = 1;
  };
  RasterTriangles(viewport, width_, height_, verts,
                  [&](const Tri& t, int y, int x, int n, int64_t w0, int64_t w1, int64_t w2) {
                    for (int e = x + n; x < e; ++x, w0 += t.dx0, w1 += t.dx1, w2 += t.dx2)
                      pixel(t, x, y, static_cast<float>(w0) * t.inv, static_cast<float>(w1) * t.inv,
                            static_cast<float>(w2) * t.inv);
                  },
                  pixel);
}

void Target::Finish() {
  if (!touched_.empty()) rt_->MarkWritten(touched_);
  touched_ = {};
}

// --- camera passes ------------------------------------------------------------------------

namespace {
void FrameTriangles(const RenderFrame& f, uint32_t first, uint32_t count, const Matrix4x4& vp,
                    std::vector<Vertex>& out) {
  out.clear();
  uint32_t end = std::min<uint32_t>(first + count, static_cast<uint32_t>(f.indices.size()));
  for (uint32_t i = first; i < end; ++i) {
    uint32_t vi = f.indices[i];
    if (vi >= f.vertices.size()) {
      out.push_back({});
      continue;
    }
    const RenderVertex& v = f.vertices[vi];
    out.push_back({vp * Vector4(v.position, 1.0f), v.uv, v.color});
  }
}

// A mesh item's triangles in clip space, appended to `out`. Lit shading is worked out per
// vertex from the frame's lights, with the material's colour folded in (drawn then with a white
// tint, so the emission adds after it as in the GL program). True when lit.
bool MeshTriangles(const RenderFrame& f, const DrawItem& item, const Matrix4x4& viewProj, std::vector<Vertex>& out) {
  const Mesh& m = *item.mesh;
  const Color tint = item.material ? item.material->color() : Color::white();
  const Matrix4x4 mvp = viewProj * item.matrix;
  const auto& idx = m.indices(item.subMesh);
  const auto& pos = m.vertices();
  bool hasUv = m.uv().size() >= pos.size(), hasCol = m.colors().size() >= pos.size();
  bool hasN = m.normals().size() >= pos.size();
  MeshShading sh = MeshShading::Of(item.material, f.time);
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.matrix)));
  // Skinned by joints (the palette and the fallback after it) as the GL shader does.
  const bool skin = item.jointCount > 0 && m.boneWeights().size() >= pos.size() &&
                    size_t{item.firstJoint} + item.jointCount < f.joints.size();
  const Matrix4x4* palette = skin ? f.joints.data() + item.firstJoint : nullptr;
  for (uint32_t i : idx) {
    if (i >= pos.size()) {
      out.push_back({});
      continue;
    }
    Color c = hasCol ? m.colors()[i] : Color::white();
    Vector4 p(pos[i], 1.0f);
    Vector3 normal = hasN ? m.normals()[i] : Vector3(0, 0, -1);
    if (skin) {
      Matrix4x4 s = SkinMatrix(m.boneWeights()[i], palette, item.jointCount, palette[item.jointCount]);
      p = s * p;
      normal = glm::mat3(s) * normal;
    }
    if (sh.lit) {
      Vector3 wp = Vector3(item.matrix * p);
      Vector3 n = hasN ? normalMatrix * normal : Vector3(0, 0, -1);
      float len = glm::length(n);
      Vector3 e = f.lighting.Irradiance(wp, len > 0 ? n / len : n);
      c = Color(c.r * tint.r * e.x + sh.emission.x, c.g * tint.g * e.y + sh.emission.y,
                c.b * tint.b * e.z + sh.emission.z, c.a * tint.a);
    }
    out.push_back({mvp * p, (hasUv ? m.uv()[i] : Vector2(0.0f)) + sh.uvOffset, c});
  }
  return sh.lit;
}

// A triangle of a solid mesh waiting to be drawn: its depth, its item and where it starts.
struct TriangleKey {
  float depth;
  uint32_t item, first;
};

// Keys for the front faces among `verts` from `first` on (solid meshes are closed: the faces
// turned away are never seen).
void KeyFrontFaces(const std::vector<Vertex>& verts, uint32_t first, uint32_t item, bool mirrored,
                   std::vector<TriangleKey>& keys) {
  for (uint32_t t = first; t + 2 < verts.size(); t += 3) {
    const Vector4 &a = verts[t].clip, &b = verts[t + 1].clip, &c = verts[t + 2].clip;
    if (a.w > 0 && b.w > 0 && c.w > 0) {
      // Clockwise on screen is the front (y up in clip space, so the signed area is negative).
      float ax = a.x / a.w, ay = a.y / a.w, bx = b.x / b.w, by = b.y / b.w, cx = c.x / c.w, cy = c.y / c.w;
      float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
      if ((mirrored ? -area : area) >= 0) continue;
    }
    keys.push_back({std::max({a.w, b.w, c.w}) + (a.w + b.w + c.w) * 1e-3f, item, t});
  }
}

// What a pass fills, kept for its capacity so steady frames allocate nothing. The masks keep
// their buffers across frames too: each is filled again before it is used.
struct PassBuffers {
  std::vector<std::vector<uint8_t>> masks;
  std::vector<bool> maskBuilt;
  std::vector<Vertex> tri, group;
  std::vector<TriangleKey> keys;
  void clear() {
    tri.clear();
    group.clear();
    keys.clear();
  }
};

bool IsSolidMesh(const DrawItem& item, float time) {
  return item.kind == DrawKind::Mesh && item.mesh && item.maskInteraction == SpriteMaskInteraction::None &&
         MeshShading::Of(item.material, time).solid;
}

// The sky gradient over the viewport, by the direction through each pixel row and column.
void ClearSky(Target& t, const RenderFrame& f, const CameraPass& pass, const RectInt& vp) {
  Matrix4x4 inv = glm::inverse(pass.projection * pass.view);
  RectInt r = vp.Intersect({0, 0, t.width(), t.height()});
  if (r.empty()) return;
  // Every few pixels across is plenty for a gradient; columns between take the nearest.
  constexpr int kStep = 8;
  for (int y = r.y; y < r.yMax(); ++y) {
    float ny = ((y + 0.5f - vp.y) / vp.height) * 2.0f - 1.0f;
    for (int x = r.x; x < r.xMax(); x += kStep) {
      float nx = ((x + 0.5f - vp.x) / vp.width) * 2.0f - 1.0f;
      Vector4 nearP = inv * Vector4(nx, ny, -1.0f, 1.0f), farP = inv * Vector4(nx, ny, 1.0f, 1.0f);
      Vector3 dir = Vector3(farP) / farP.w - Vector3(nearP) / nearP.w;
      Color c = f.lighting.SkyAt(dir);
      c.a = 1.0f;
      t.Clear(c, {x, y, std::min(kStep, r.xMax() - x), 1});
    }
  }
}
}  // namespace

void DrawPass(const RenderFrame& frame, const CameraPass& pass, RenderTexture& rt) {
  Target t(rt);
  if (!t.valid()) return;
  RectInt vp{static_cast<int>(std::lround(pass.pixelRect.x)), static_cast<int>(std::lround(pass.pixelRect.y)),
             static_cast<int>(std::lround(pass.pixelRect.width)), static_cast<int>(std::lround(pass.pixelRect.height))};
  if (pass.clearFlags == CameraClearFlags::SolidColor) t.Clear(pass.background, vp);
  if (pass.clearFlags == CameraClearFlags::Skybox) ClearSky(t, frame, pass, vp);
  Matrix4x4 viewProj = pass.projection * pass.view;
  static thread_local ScratchStack<PassBuffers> buffers;
  ScratchStack<PassBuffers>::Scope scope(buffers);
  auto& [masks, maskBuilt, tri, group, keys] = *scope;
  masks.resize(frame.maskSets.size());
  maskBuilt.assign(frame.maskSets.size(), false);
  auto textureOf = [&](const DrawItem& item) {
    const Texture* texture = item.texture;
    if (item.kind == DrawKind::Mesh && !texture) texture = MeshShading::Of(item.material, frame.time).texture;
    return texture;
  };
  for (size_t at = 0; at < pass.items.size(); ++at) {
    const DrawItem& item = pass.items[at];
    // The solid sub-meshes of one renderer are drawn together, their front faces far to near,
    // since the rasterizer keeps no depth.
    if (IsSolidMesh(item, frame.time)) {
      size_t end = at + 1;
      while (end < pass.items.size() && pass.items[end].renderer && pass.items[end].renderer == item.renderer &&
             IsSolidMesh(pass.items[end], frame.time))
        ++end;
      group.clear();
      keys.clear();
      for (size_t i = at; i < end; ++i) {
        const DrawItem& it = pass.items[i];
        auto first = static_cast<uint32_t>(group.size());
        MeshTriangles(frame, it, viewProj, group);
        KeyFrontFaces(group, first, static_cast<uint32_t>(i), glm::determinant(glm::mat3(it.matrix)) < 0, keys);
      }
      // Far to near; equal depths keep the order they were listed in.
      std::sort(keys.begin(), keys.end(), [](const TriangleKey& x, const TriangleKey& y) {
        if (x.depth != y.depth) return x.depth > y.depth;
        return x.item != y.item ? x.item < y.item : x.first < y.first;
      });
      for (size_t k = 0; k < keys.size();) {
        uint32_t owner = keys[k].item;
        tri.clear();
        for (; k < keys.size() && keys[k].item == owner; ++k)
          tri.insert(tri.end(), group.begin() + keys[k].first, group.begin() + keys[k].first + 3);
        const DrawItem& it = pass.items[owner];
        EffectParams effect = EffectParams::Of(it.material);
        Color tint = MeshShading::Of(it.material, frame.time).lit || !it.material ? Color::white() : it.material->color();
        t.DrawTriangles(vp, tri, textureOf(it), tint, nullptr, true, &effect);
      }
      at = end - 1;
      continue;
    }
    const std::vector<uint8_t>* mask = nullptr;
    bool inside = item.maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
    if (item.maskInteraction != SpriteMaskInteraction::None) {
      if (item.maskSet >= 0 && static_cast<size_t>(item.maskSet) < masks.size()) {
        size_t s = static_cast<size_t>(item.maskSet);
        if (!maskBuilt[s]) {
          masks[s].assign(static_cast<size_t>(t.width()) * t.height(), 0);
          for (int mi : frame.maskSets[s]) {
            const MaskShape& ms = frame.masks[static_cast<size_t>(mi)];
            FrameTriangles(frame, ms.firstIndex, ms.indexCount, viewProj, tri);
            t.MaskTriangles(vp, tri, ms.texture, ms.alphaCutoff, masks[s]);
          }
          maskBuilt[s] = true;
        }
        mask = &masks[s];
      } else if (inside) {
        continue;  // no mask at all: nothing shows inside one
      }
    }
    Color tint = item.material ? item.material->color() : Color::white();
    if (item.kind == DrawKind::Mesh) {
      if (!item.mesh) continue;
      tri.clear();
      if (MeshTriangles(frame, item, viewProj, tri)) tint = Color::white();
    } else {
      FrameTriangles(frame, item.firstIndex, item.indexCount, viewProj, tri);
    }
    EffectParams effect = EffectParams::Of(item.material);
    t.DrawTriangles(vp, tri, textureOf(item), tint, mask, inside, &effect);
  }
  t.Finish();
}

}  // namespace engine::cpu
