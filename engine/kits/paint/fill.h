#pragma once
// Bucket fill on RGBA bytes: the 4-connected area of the seed's exact colour takes a new colour,
// one row span at a time.
#include <cstdint>
#include <span>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine::paint {

struct FillResult {
  RectInt bounds;  // the texels changed (empty when none)
  int64_t pixels = 0;
};

// Tightly packed RGBA32 rows of `width` texels. A seed outside the picture, or one that already
// has `color`, changes nothing.
FillResult FloodFill(std::span<uint8_t> rgba, int width, int height, int seedX, int seedY, Color32 color);

// The same on a texture's bytes; only the changed rectangle is uploaded at its next Apply.
FillResult FloodFill(Texture2D& texture, int seedX, int seedY, Color32 color);

}  // namespace engine::paint
