/*
 * Paints round, textured or patterned brush marks into a canvas of RGBA bytes, four per texel.
 * Stamp clips the mark's box to the canvas, then for each texel in it multiplies shape coverage by
 * colour opacity and blends, erases or adds. StampLine repeats Stamp along a segment and merges
 * the changed rectangles. Nothing is kept between calls, so a caller drawing a stroke passes on
 * the last position itself.
 */
#include "engine/kits/paint/brush.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::paint {

namespace {

// Multiplies two values in which 255 stands for 1, rounding to the nearest: 128 * 128 gives 16511
// / 255 = 64. 255 times x is exactly x, so full coverage loses nothing.
inline uint8_t Mul255(int a, int b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// Coverage 0..255 of texel column/row offsets inside the stamp's box.
struct ShapeSampler {
  const Texture* shape;
  int channel;
  int bpp;
  ShapeSampler(const Texture* s) : shape(s) {
    bpp = s ? s->bytesPerPixel() : 0;
    // Coverage is read from alpha in an RGBA32 shape and from the first byte of a texel in other
    // formats. At needs a shape, so it is called only for a textured stamp.
    channel = (s && s->format() == TextureFormat::RGBA32) ? 3 : 0;
  }
  uint8_t At(int sx, int sy) const {
    return shape->data()[(static_cast<size_t>(sy) * shape->width() + sx) * bpp + channel];
  }
};

}  // namespace

// Returns the clipped box, which may also contain texels that the mask or zero coverage left
// unchanged. An empty rectangle means nothing was painted.
RectInt Stamp(Canvas& canvas, const StampStyle& style, Vector2 centre) {
  const float d = std::max(style.diameter, 0.0f);
  if (d <= 0.0f || canvas.width <= 0 || canvas.height <= 0) return {};
  if (canvas.rgba.size() < static_cast<size_t>(canvas.width) * canvas.height * 4) return {};
  // A mask shorter than the canvas, or an empty one, counts as no mask, which also keeps the row
  // pointers below within its data.
  const bool masked = canvas.mask.size() >= canvas.rgba.size();
  const float r = d * 0.5f;
  // The upper bounds are exclusive: centre 5 with diameter 4 covers columns 3 to 6 (x0 = 3, x1 =
  // 7).
  const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - r)));
  const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - r)));
  const int x1 = std::min(canvas.width, static_cast<int>(std::ceil(centre.x + r)));
  const int y1 = std::min(canvas.height, static_cast<int>(std::ceil(centre.y + r)));
  if (x0 >= x1 || y0 >= y1) return {};

  const bool textured = style.shape && style.shape->width() > 0 && style.shape->dataSize() > 0;
  const ShapeSampler sampler(textured ? style.shape : nullptr);
  // Nearest shape column of every canvas column of the box.
  std::vector<int> shapeX;
  if (textured) {
    shapeX.resize(static_cast<size_t>(x1 - x0));
    const int sw = style.shape->width();
    for (int x = x0; x < x1; ++x) {
      // Samples at the texel's middle: with centre 5, diameter 4 and a shape 8 wide, column 3 maps
      // to (3.5 - 3) / 4 * 8 = 1. The clamp is for columns that stick out past the exact circle
      // box.
      const int sx = static_cast<int>((x + 0.5f - (centre.x - r)) / d * sw);
      shapeX[x - x0] = std::clamp(sx, 0, sw - 1);
    }
  }
  const Texture* pat = (style.pattern && style.pattern->format() == TextureFormat::RGBA32 &&
                        style.pattern->width() > 0 && style.pattern->dataSize() > 0)
                           ? style.pattern
                           : nullptr;
  const float psx = style.patternScale.x > 0 ? style.patternScale.x : 1.0f;
  const float psy = style.patternScale.y > 0 ? style.patternScale.y : 1.0f;

  const int cr = style.color.r, cg = style.color.g, cb = style.color.b, ca = style.color.a;
  // Squared limits of the soft rim, which is one texel wide. Texels inside or outside it are
  // settled without a square root.
  const float r2in = std::max(0.0f, r - 0.5f) * std::max(0.0f, r - 0.5f);
  const float r2out = (r + 0.5f) * (r + 0.5f);
  for (int y = y0; y < y1; ++y) {
    const float dy = y + 0.5f - centre.y;
    int sy = 0;
    if (textured) {
      const int sh = style.shape->height();
      sy = std::clamp(static_cast<int>((y + 0.5f - (centre.y - r)) / d * sh), 0, sh - 1);
    }
    const uint8_t* patRow = nullptr;
    if (pat) {
      // Uses the canvas row, not the row within the stamp, so overlapping stamps continue one
      // pattern. With scale 2 and a pattern 8 high, row 5 reads 10 % 8 = 2.
      const int py = static_cast<int>(std::floor(y * psy)) % pat->height();
      patRow = pat->data() + static_cast<size_t>(py < 0 ? py + pat->height() : py) * pat->width() * 4;
    }
    uint8_t* row = canvas.rgba.data() + static_cast<size_t>(y) * canvas.width * 4;
    const uint8_t* mrow = masked ? canvas.mask.data() + static_cast<size_t>(y) * canvas.width * 4 : nullptr;
    for (int x = x0; x < x1; ++x) {
      // Only texels whose mask alpha is exactly 255 can be painted; partial values block like 0.
      if (mrow && mrow[x * 4 + 3] != 255) continue;
      int k;
      if (textured) {
        k = sampler.At(shapeX[x - x0], sy);
      } else {
        const float dx = x + 0.5f - centre.x;
        const float q = dx * dx + dy * dy;
        // On the rim, coverage falls from 1 to 0 across the texel: with r = 2, a texel middle at
        // distance 2 gets 0.5, stored as 128.
        if (q >= r2out) continue;
        if (q <= r2in) k = 255;
        else k = static_cast<int>(std::clamp(r - std::sqrt(q) + 0.5f, 0.0f, 1.0f) * 255.0f + 0.5f);
      }
      if (k == 0) continue;
      int sr = cr, sg = cg, sb = cb, sa = ca;
      if (patRow) {
        const int px = static_cast<int>(std::floor(x * psx)) % pat->width();
        const uint8_t* p = patRow + static_cast<size_t>(px < 0 ? px + pat->width() : px) * 4;
        sr = Mul255(p[0], cr);
        sg = Mul255(p[1], cg);
        sb = Mul255(p[2], cb);
        sa = Mul255(p[3], ca);
      }
      const int a = Mul255(k, sa);
      if (a == 0) continue;
      uint8_t* t = row + x * 4;
      if (style.mode == PaintMode::Erase) {
        // Lowers alpha alone and leaves the colour in place: alpha 200 erased with a = 64 drops by
        // 50 to 150.
        t[3] = static_cast<uint8_t>(t[3] - Mul255(t[3], a));
        continue;
      }
      // Integer division cuts towards zero, so the rounding term takes the sign of the difference,
      // and darkening and lightening move by equal amounts. With a = 64, 100 towards 200 gives
      // 125, and 200 towards 100 gives 175.
      t[0] = static_cast<uint8_t>(t[0] + ((sr - t[0]) * a + (sr >= t[0] ? 127 : -127)) / 255);
      t[1] = static_cast<uint8_t>(t[1] + ((sg - t[1]) * a + (sg >= t[1] ? 127 : -127)) / 255);
      t[2] = static_cast<uint8_t>(t[2] + ((sb - t[2]) * a + (sb >= t[2] ? 127 : -127)) / 255);
      // With alpha 200 and a = 100, additive mode sums and stops at 255, while the other covers
      // part of what is left: 200 + 22 = 222.
      if (style.mode == PaintMode::Additive) t[3] = static_cast<uint8_t>(std::min(255, t[3] + a));
      else t[3] = static_cast<uint8_t>(t[3] + Mul255(255 - t[3], a));
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Rounding the count up makes the gaps equal and puts the last stamp on `to`: length 10 with step
// 4 gives 3 gaps of 3.33. Leaving out the start avoids stamping a joint twice when segments follow
// each other. A segment of no length stamps once with `includeStart` and not at all without it.
RectInt StampLine(Canvas& canvas, const StampStyle& style, Vector2 from, Vector2 to, float spacing,
                  bool includeStart) {
  RectInt changed;
  // At least one texel per step, so a tiny brush or spacing can't drive the stamp count up without
  // limit for a given length.
  const float step = std::max(1.0f, style.diameter * std::max(spacing, 0.01f));
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  const int n = static_cast<int>(std::ceil(len / step));
  for (int i = includeStart ? 0 : 1; i <= n; ++i) {
    const float t = n == 0 ? 1.0f : static_cast<float>(i) / n;
    changed = changed.Union(Stamp(canvas, style, {from.x + dx * t, from.y + dy * t}));
  }
  return changed;
}

}  // namespace engine::paint
