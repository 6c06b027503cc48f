#include "engine/render/cpu_raster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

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

Target::Target(RenderTexture& rt) : rt_(&rt), px_(rt.pixelsForWriting()) {
  width_ = rt.width();
  height_ = rt.height();
  bpp_ = rt.bytesPerPixel();
  if (static_cast<size_t>(width_) * height_ * bpp_ > rt.dataSize()) px_ = nullptr;
}

void Target::Clear(const Color& c, const RectInt& area) {
  if (!px_) return;
  RectInt r = area.Intersect({0, 0, width_, height_});
  uint8_t k[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  for (int y = r.y; y < r.yMax(); ++y)
    for (int x = r.x; x < r.xMax(); ++x) {
      uint8_t* p = px_ + (static_cast<size_t>(y) * width_ + x) * bpp_;
      for (int i = 0; i < bpp_; ++i) p[i] = k[i];
    }
  touched_ = touched_.Union(r);
}

template <class F>
void Target::Raster(const RectInt& viewport, const std::vector<Vertex>& verts, F&& shade) const {
  RectInt clipRect = viewport.Intersect({0, 0, width_, height_});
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
      ScreenVertex a = sv[0], b = sv[k], c = sv[k + 1];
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
      bool affine = a.invW == b.invW && b.invW == c.invW;
      auto emit = [&](int x, int y, float l0, float l1, float l2) __attribute__((always_inline)) {
        float wz;
        if (affine) {
          wz = 1.0f / a.invW;  // flat (2D) triangles: no per-pixel division
        } else {
          float iw = l0 * a.invW + l1 * b.invW + l2 * c.invW;
          wz = iw != 0 ? 1.0f / iw : 0.0f;
        }
        shade(x, y, (a.uvw * l0 + b.uvw * l1 + c.uvw * l2) * wz, (a.cw * l0 + b.cw * l1 + c.cw * l2) * wz);
      };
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
            emit(x, y, w0 * inv, w1 * inv, w2 * inv);
          }
        continue;
      }
      int64_t ax = Fixed(a.x), ay = Fixed(a.y), bx = Fixed(b.x), by = Fixed(b.y), cx = Fixed(c.x), cy = Fixed(c.y);
      FixedEdge e0(bx, by, cx, cy), e1(cx, cy, ax, ay), e2(ax, ay, bx, by);
      int64_t fixedArea = e2.At(cx, cy);
      if (fixedArea <= 0) continue;  // degenerate once snapped
      float inv = 1.0f / static_cast<float>(fixedArea);
      constexpr int64_t kStep = int64_t{1} << kSubBits, kHalf = kStep / 2;
      int64_t px0 = x0 * kStep + kHalf;
      int64_t r0 = e0.At(px0, y0 * kStep + kHalf), r1 = e1.At(px0, y0 * kStep + kHalf),
              r2 = e2.At(px0, y0 * kStep + kHalf);
      const int64_t dx0 = e0.a * kStep, dx1 = e1.a * kStep, dx2 = e2.a * kStep;
      const int64_t dy0 = e0.b * kStep, dy1 = e1.b * kStep, dy2 = e2.b * kStep;
      const int64_t last = x1 - x0;
      for (int y = y0; y <= y1; ++y, r0 += dy0, r1 += dy1, r2 += dy2) {
        // The row's pixels inside all three edges, found exactly; only those are visited.
        int64_t from = 0, to = last;
        e0.Clip(r0, dx0, from, to);
        e1.Clip(r1, dx1, from, to);
        e2.Clip(r2, dx2, from, to);
        if (from > to) continue;
        int64_t w0 = r0 + from * dx0, w1 = r1 + from * dx1, w2 = r2 + from * dx2;
        for (int x = x0 + static_cast<int>(from), xe = x0 + static_cast<int>(to); x <= xe;
             ++x, w0 += dx0, w1 += dx1, w2 += dx2)
          emit(x, y, static_cast<float>(w0) * inv, static_cast<float>(w1) * inv, static_cast<float>(w2) * inv);
      }
    }
  }
}

void Target::DrawTriangles(const RectInt& viewport, const std::vector<Vertex>& verts, const Texture* texture,
                           const Color& tint, const std::vector<uint8_t>* mask, bool inside, const EffectParams* effect) {
  if (!px_) return;
  Sampler tex(texture);
  int minX = width_, minY = height_, maxX = -1, maxY = -1;
  const int w = width_, bpp = bpp_;
  uint8_t* const base = px_;
  auto blend = [&](int x, int y, size_t i, const Color& s) __attribute__((always_inline)) {
    float a = std::clamp(s.a, 0.0f, 1.0f), k = 1.0f - a;
    uint8_t* p = base + i * bpp;
    p[0] = ToByte(s.r * a + kUnit.v[p[0]] * k);
    if (bpp == 4) {
      p[1] = ToByte(s.g * a + kUnit.v[p[1]] * k);
      p[2] = ToByte(s.b * a + kUnit.v[p[2]] * k);
      p[3] = ToByte(a + kUnit.v[p[3]] * k);
    }
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
  };
  ShaderEffect kind = effect ? effect->effect : ShaderEffect::Plain;
  if (kind == ShaderEffect::Plain || kind == ShaderEffect::Shine || kind == ShaderEffect::Blur) {
    // Shine and blur are cosmetic: drawn plain here.
    Raster(viewport, verts, [&](int x, int y, Vector2 uv, Color col) __attribute__((always_inline)) {
      size_t i = static_cast<size_t>(y) * w + x;
      if (mask && ((*mask)[i] != 0) != inside) return;
      Color s = col * tint;
      if (tex.valid()) s = s * tex.Sample(uv.x, uv.y);
      blend(x, y, i, s);
    });
  } else {
    const EffectParams& e = *effect;
    Sampler maskTex(e.mask);
    Raster(viewport, verts, [&](int x, int y, Vector2 uv, Color col) __attribute__((always_inline)) {
      size_t i = static_cast<size_t>(y) * w + x;
      if (mask && ((*mask)[i] != 0) != inside) return;
      Color s = col * tint;
      switch (kind) {
        case ShaderEffect::AlphaMask:
          if (tex.valid()) s = s * tex.Sample(uv.x, uv.y);
          if (maskTex.valid()) s.a *= maskTex.Sample(uv.x, uv.y).a;
          break;
        case ShaderEffect::TraceMask:
          if (tex.valid()) s = s * tex.Sample(uv.x, uv.y);
          if (maskTex.valid()) s.a *= maskTex.Sample(uv.x, uv.y).r;
          break;
        case ShaderEffect::TraceBrush:
          if (tex.valid()) s.a *= tex.Sample(uv.x, uv.y).a;
          s = {1, 1, 1, s.a};
          break;
        case ShaderEffect::LineFill:
          if (uv.x + e.fillingValue < 0) return;
          if (tex.valid()) s = s * tex.Sample(uv.x * e.tiling, uv.y);
          break;
        case ShaderEffect::SoftShadow:
          if (tex.valid()) s.a *= tex.Sample(uv.x, uv.y).a;
          break;
        default: break;
      }
      blend(x, y, i, s);
    });
  }
  if (maxX >= 0) touched_ = touched_.Union({minX, minY, maxX - minX + 1, maxY - minY + 1});
}

void Target::MaskTriangles(const RectInt& viewport, const std::vector<Vertex>& verts, const Texture* texture,
                           float cutoff, std::vector<uint8_t>& mask) const {
  Sampler tex(texture);
  mask.resize(static_cast<size_t>(width_) * height_, 0);
  Raster(viewport, verts, [&](int x, int y, Vector2 uv, Color) {
    float a = tex.valid() ? tex.Sample(uv.x, uv.y).a : 1.0f;
    if (a > cutoff) mask[static_cast<size_t>(y) * width_ + x] = 1;
  });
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

void MeshTriangles(const Mesh& m, int subMesh, const Matrix4x4& mvp, std::vector<Vertex>& out) {
  out.clear();
  const auto& idx = m.indices(subMesh);
  const auto& pos = m.vertices();
  bool hasUv = m.uv().size() >= pos.size(), hasCol = m.colors().size() >= pos.size();
  for (uint32_t i : idx) {
    if (i >= pos.size()) {
      out.push_back({});
      continue;
    }
    out.push_back({mvp * Vector4(pos[i], 1.0f), hasUv ? m.uv()[i] : Vector2(0.0f),
                   hasCol ? m.colors()[i] : Color::white()});
  }
}
}  // namespace

void DrawPass(const RenderFrame& frame, const CameraPass& pass, RenderTexture& rt) {
  Target t(rt);
  if (!t.valid()) return;
  RectInt vp{static_cast<int>(std::lround(pass.pixelRect.x)), static_cast<int>(std::lround(pass.pixelRect.y)),
             static_cast<int>(std::lround(pass.pixelRect.width)), static_cast<int>(std::lround(pass.pixelRect.height))};
  if (pass.clearFlags == CameraClearFlags::SolidColor || pass.clearFlags == CameraClearFlags::Skybox)
    t.Clear(pass.background, vp);
  Matrix4x4 viewProj = pass.projection * pass.view;
  std::vector<std::vector<uint8_t>> masks(frame.maskSets.size());
  std::vector<bool> maskBuilt(frame.maskSets.size(), false);
  std::vector<Vertex> tri;
  for (const DrawItem& item : pass.items) {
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
      MeshTriangles(*item.mesh, item.subMesh, viewProj * item.matrix, tri);
    } else {
      FrameTriangles(frame, item.firstIndex, item.indexCount, viewProj, tri);
    }
    EffectParams effect = EffectParams::Of(item.material);
    t.DrawTriangles(vp, tri, item.texture, tint, mask, inside, &effect);
  }
  t.Finish();
}

}  // namespace engine::cpu
