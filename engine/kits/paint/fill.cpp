#include "engine/kits/paint/fill.h"

#include <cstring>
#include <vector>

namespace engine::paint {

namespace {
uint32_t Pack(Color32 c) {
  uint32_t v;
  const uint8_t b[4] = {c.r, c.g, c.b, c.a};
  std::memcpy(&v, b, 4);
  return v;
}

struct Seed {
  int x, y;
};
}  // namespace

FillResult FloodFill(std::span<uint8_t> rgba, int width, int height, int seedX, int seedY, Color32 color) {
  FillResult result;
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return result;
  if (seedX < 0 || seedY < 0 || seedX >= width || seedY >= height) return result;
  // Rows of 32-bit texels; memcpy-free access through an aligned view is not guaranteed, but a
  // texture's byte vector is always 4-byte aligned.
  auto* px = reinterpret_cast<uint32_t*>(rgba.data());
  const uint32_t fill = Pack(color);
  const uint32_t target = px[seedX + static_cast<size_t>(seedY) * width];
  if (target == fill) return result;

  int minX = seedX, maxX = seedX, minY = seedY, maxY = seedY;
  std::vector<Seed> stack;
  stack.reserve(256);
  stack.push_back({seedX, seedY});
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    uint32_t* row = px + static_cast<size_t>(s.y) * width;
    if (row[s.x] != target) continue;
    int l = s.x, r = s.x;
    while (l > 0 && row[l - 1] == target) --l;
    while (r < width - 1 && row[r + 1] == target) ++r;
    for (int x = l; x <= r; ++x) row[x] = fill;
    result.pixels += r - l + 1;
    if (l < minX) minX = l;
    if (r > maxX) maxX = r;
    if (s.y < minY) minY = s.y;
    if (s.y > maxY) maxY = s.y;
    // One seed per stretch of the target colour in the rows below and above.
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= height) continue;
      const uint32_t* nrow = px + static_cast<size_t>(ny) * width;
      int x = l;
      while (x <= r) {
        while (x <= r && nrow[x] != target) ++x;
        if (x > r) break;
        stack.push_back({x, ny});
        while (x <= r && nrow[x] == target) ++x;
      }
    }
  }
  result.bounds = {minX, minY, maxX - minX + 1, maxY - minY + 1};
  return result;
}

FillResult FloodFill(Texture2D& texture, int seedX, int seedY, Color32 color) {
  if (texture.format() != TextureFormat::RGBA32) return {};
  // An empty edit hands out the bytes without marking anything; the changed part follows.
  auto bytes = texture.EditRawTextureData({});
  FillResult r = FloodFill(bytes, texture.width(), texture.height(), seedX, seedY, color);
  if (!r.bounds.empty()) texture.EditRawTextureData(r.bounds);
  return r;
}

}  // namespace engine::paint
