#pragma once
// Brush stamps on RGBA bytes: a round or textured shape, a plain colour or a tiled pattern,
// clipped to where an optional mask is opaque.
#include <cstdint>
#include <span>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine::paint {

// Default: colour over what is there by the stamp's coverage. Additive: the same colour blend,
// with coverage added to the alpha channel, so patterns keep their own colours on any ground.
// Erase: the colour is left alone and the alpha falls by the coverage (a scratch layer rubbed
// away).
enum class PaintMode { Default, Additive, Erase };

// What one stamp lays down.
struct StampStyle {
  Color32 color{255, 255, 255, 255};
  float diameter = 8.0f;              // in texels of the canvas
  const Texture* shape = nullptr;     // coverage from its alpha (red for one-channel); null: round
  const Texture* pattern = nullptr;   // tiled over the canvas and tinted by `color`
  Vector2 patternScale{1.0f, 1.0f};   // repeats per pattern size (2 = half-size tiles)
  PaintMode mode = PaintMode::Default;
};

// Tightly packed RGBA32 rows. Paint lands only where `mask` (RGBA of the same size) has alpha 255;
// an empty mask lets it land everywhere.
struct Canvas {
  std::span<uint8_t> rgba;
  int width = 0, height = 0;
  std::span<const uint8_t> mask;
};

// One stamp centred at `centre` (canvas texels; texel (x, y) spans [x, x + 1)). Returns the texels
// it may have changed (empty when it missed the canvas).
RectInt Stamp(Canvas& canvas, const StampStyle& style, Vector2 centre);
// Stamps from `from` to `to`, `spacing` diameters apart (at least one texel); the first stamp sits
// at `from` only when `includeStart`, the last at `to` (a line of length 0 is just the first).
RectInt StampLine(Canvas& canvas, const StampStyle& style, Vector2 from, Vector2 to, float spacing = 0.25f,
                  bool includeStart = true);

}  // namespace engine::paint
