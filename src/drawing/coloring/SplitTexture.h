#pragma once
// The closed regions of a filtered picture: one queue fill from a seed, or a scan of the whole
// picture that gives the frame back after every region.
#include <cstdint>
#include <vector>

#include "engine/core/routine.h"
#include "engine/render/texture.h"

namespace game::MavoBase::GameTemplates::Coloring {

// Valid texels and visited bits of a picture (one bit per texel, most significant first), with
// the queue fill over them.
class TexelRegions {
 public:
  int width() const { return _textureWidth; }
  int height() const { return _textureHeight; }

 protected:
  TexelRegions(int width, int height);
  std::vector<int> FillFrom(int x, int y);
  bool Visited(int index) const { return (_visitedBitmask[index >> 5] & (0x80000000u >> (index & 31))) != 0; }
  // Each region's lowest texel, in index order.
  std::vector<int> RegionSeeds() const;

  std::vector<uint8_t> _textureArray;
  std::vector<uint32_t> _visitedBitmask;
  int _textureWidth = 0, _textureHeight = 0;
};

// The painter's splitter: texels whose alpha is above a threshold.
class SplitTexture : public TexelRegions {
 public:
  using Group = std::vector<int>;
  // Texels whose alpha is above `threshold` take part.
  SplitTexture(const engine::Texture2D& texture, int threshold);

  Group Split(int x, int y);
  // Groups of more than one texel in scan order (lowest seed first).
  engine::Task<std::vector<Group>> AutoSplitAsync();

  bool IsValid(int index) const { return _textureArray[index] != 0; }
  bool IsVisited(int index) const { return Visited(index); }
  void SetVisited(int index) { _visitedBitmask[index >> 5] |= 0x80000000u >> (index & 31); }
  std::vector<int> GetNeighbors(int index) const;
  int GetIndex(int x, int y) const { return x + y * _textureWidth; }
  int GetBitmaskIndex(int x, int y) const { return GetIndex(x, y) / 32; }
  uint32_t GetBitmaskMask(int x, int y) const { return 0x80000000u >> (GetIndex(x, y) % 32); }
};

}  // namespace game::MavoBase::GameTemplates::Coloring
