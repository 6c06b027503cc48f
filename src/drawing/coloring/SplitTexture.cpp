/*
 * Finds connected regions of a picture over two arrays shared by the base class and its splitters:
 * a byte mask of valid texels and a bitmask of visited ones. A derived constructor fills the mask,
 * and the fills then work on both arrays. Because the visited bits persist between calls, a single
 * Split affects what a later AutoSplitAsync returns.
 */
#include "drawing/coloring/SplitTexture.h"

#include "engine/kits/paint/regions.h"

namespace game::MavoBase::GameTemplates::Coloring {

// The mask starts all invalid. The bit count is rounded up to whole words, so 33 texels take 2
// words.
TexelRegions::TexelRegions(int width, int height) : _textureWidth(width), _textureHeight(height) {
  const size_t n = static_cast<size_t>(width) * height;
  _textureArray.assign(n, 0);
  _visitedBitmask.assign((n + 31) / 32, 0);
}

std::vector<int> TexelRegions::FillFrom(int x, int y) {
  return engine::paint::QueueFill(_textureArray, _visitedBitmask, _textureWidth, _textureHeight, x, y);
}

std::vector<int> TexelRegions::RegionSeeds() const {
  // The run labelling finds every region's lowest texel at once; a texel-by-texel scan would
  // meet the regions at exactly these seeds, in this order.
  std::vector<int> seeds;
  const auto map = engine::paint::RegionMap::Label(_textureArray, _textureWidth, _textureHeight);
  for (const auto& r : map.regions()) seeds.push_back(r.firstIndex);
  return seeds;
}

SplitTexture::SplitTexture(const engine::Texture2D& texture, int threshold)
    : TexelRegions(texture.width(), texture.height()) {
  const size_t n = static_cast<size_t>(_textureWidth) * _textureHeight;
  const int bpp = texture.bytesPerPixel();
  const uint8_t* p = texture.data();
  // Alpha of RGBA texels; a one-channel texture counts as opaque.
  for (size_t i = 0; i < n; ++i) _textureArray[i] = (bpp == 4 ? p[i * 4 + 3] : 255) > threshold;
}

SplitTexture::Group SplitTexture::Split(int x, int y) { return FillFrom(x, y); }

// The edge tests stop a neighbour wrapping into another row: at width 4 and height 3, index 4 (x
// 0, y 1) gives 5, 0 and 8, but not 3.
std::vector<int> SplitTexture::GetNeighbors(int index) const {
  std::vector<int> out;
  const int x = index % _textureWidth, y = index / _textureWidth;
  if (x > 0) out.push_back(index - 1);
  if (x < _textureWidth - 1) out.push_back(index + 1);
  if (y > 0) out.push_back(index - _textureWidth);
  if (y < _textureHeight - 1) out.push_back(index + _textureWidth);
  return out;
}

// The coroutine uses this object's arrays after each pause, so the splitter must outlive the task.
// Skipped seeds cost no frame.
engine::Task<std::vector<SplitTexture::Group>> SplitTexture::AutoSplitAsync() {
  std::vector<Group> groups;
  for (const int index : RegionSeeds()) {
    if (IsVisited(index) || !IsValid(index)) continue;
    Group g = Split(index % _textureWidth, index / _textureWidth);
    if (g.size() > 1) groups.push_back(std::move(g));
    co_await engine::WaitNextFrame{};
  }
  co_return groups;
}

}  // namespace game::MavoBase::GameTemplates::Coloring
