#pragma once
// Art catalogue drawings on UI images, rasterised for the screen pixels the image's rectangle
// covers (its size times the canvas scale), so buttons and panels stay crisp at any window size.
#include <string_view>

namespace engine {
class Image;

// Gives `image` the drawing of `key` (see engine/render/art.h) fitted into its rectangle with
// its proportions kept. Call once the rectangle has its size; set it again after resizing.
void SetArt(Image* image, std::string_view key);
}  // namespace engine
