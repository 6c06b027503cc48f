#pragma once
// Regions of the single-board painter: texels whose red channel is above 50, found by queue
// fills from fixed seeds or by one scan of the whole picture.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "drawing/coloring/SplitTexture.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace game::MavoBase::GameTemplates::Coloring {

// One region: its number, inclusive box and texels. The default value means no region.
struct MaskData {
  int MaskIndex = 0;
  engine::Vector2Int BottomLeft{0, 0}, TopRight{0, 0};
  std::vector<int> WhitePixelsList;
  std::unordered_set<int> WhitePixelsHashSet;
  bool empty() const { return WhitePixelsList.empty(); }
};

// The single-board painter's splitter.
class ImageProcessor : public TexelRegions {
 public:
  explicit ImageProcessor(const engine::Texture2D& texture);
  std::vector<int> Split(int x, int y);
  // Every group of more than one texel, in scan order, in one go.
  std::vector<std::vector<int>> AutoSplit();
};

}  // namespace game::MavoBase::GameTemplates::Coloring
