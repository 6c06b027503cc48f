#pragma once
// The CPU rasterizer: draws frame items and command buffers into render textures, in every
// backend, so their pixels are exact and testable. Pixel centres sit at +0.5; edges follow a
// top-left style rule so triangles sharing an edge cover each pixel once. Colours are the
// texture sample times the vertex colour times the material's "_Color", blended "over" the target.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/effect_materials.h"
#include "engine/render/render_frame.h"
#include "engine/render/texture.h"

namespace engine::cpu {

// A vertex already in clip space, with its uv and colour.
struct Vertex {
  Vector4 clip{0, 0, 0, 1};
  Vector2 uv{0.0f};
  Color color = Color::white();
};

// A render texture being drawn into, with its colour and stencil.
class Target {
 public:
  explicit Target(RenderTexture& rt);
  int width() const { return width_; }
  int height() const { return height_; }
  bool valid() const { return px_ != nullptr; }

  void Clear(const Color& c, const RectInt& area);
  // `viewport` maps clip space -1..1 to pixels. With a mask (width * height bytes, non-zero =
  // inside) pixels are kept inside (`inside`) or outside it. `effect` shades as its shader does
  // (see effect_materials.h); null or Plain draws the texture tinted.
  void DrawTriangles(const RectInt& viewport, const std::vector<Vertex>& verts, const Texture* texture,
                     const Color& tint, const std::vector<uint8_t>* mask = nullptr, bool inside = true,
                     const EffectParams* effect = nullptr);
  // Marks mask pixels where the texture's alpha is above `cutoff`.
  void MaskTriangles(const RectInt& viewport, const std::vector<Vertex>& verts, const Texture* texture, float cutoff,
                     std::vector<uint8_t>& mask) const;
  // Tells the texture what changed (for upload).
  void Finish();

 private:
  RenderTexture* rt_;
  uint8_t* px_;
  int width_, height_, bpp_;
  RectInt touched_;
};

// Which inner loops draw. Every path gives the same bytes: Fastest uses the widest vector
// instructions the processor has, Portable the baseline ones, PerPixel one pixel at a time (the
// reference the others are checked against).
enum class RasterPath { Fastest, Portable, PerPixel };
void SetRasterPath(RasterPath path);

// Draws one camera pass of `frame` into `target`.
void DrawPass(const RenderFrame& frame, const CameraPass& pass, RenderTexture& target);

}  // namespace engine::cpu
