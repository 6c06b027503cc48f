/*
 * Thresholds the first byte of each texel once, then collects connected regions from that mask,
 * one seed at a time or all in a single call that never yields a frame.
 */
#include "drawing/coloring/ImageProcessor.h"

namespace game::MavoBase::GameTemplates::Coloring {

ImageProcessor::ImageProcessor(const engine::Texture2D& texture) : TexelRegions(texture.width(), texture.height()) {
  const int bpp = texture.bytesPerPixel();
  for (size_t i = 0; i < _textureArray.size(); ++i) _textureArray[i] = texture.data()[i * bpp] > 50;
}

std::vector<int> ImageProcessor::Split(int x, int y) { return FillFrom(x, y); }

std::vector<std::vector<int>> ImageProcessor::AutoSplit() {
  std::vector<std::vector<int>> groups;
  for (const int i : RegionSeeds()) {
    // A region already taken by an earlier Split is not collected again.
    if (Visited(i)) continue;
    auto g = Split(i % _textureWidth, i / _textureWidth);
    if (g.size() > 1) groups.push_back(std::move(g));
  }
  return groups;
}

}  // namespace game::MavoBase::GameTemplates::Coloring
