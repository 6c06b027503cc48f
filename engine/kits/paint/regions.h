#pragma once
// Closed regions of line art: 4-connected areas of marked texels, found run by run (one pass over
// the rows, union-find over the runs), with the texel-by-texel queue fill beside it.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine::paint {

// One byte per texel: 1 where every channel of `rgba` lies strictly between c - t and c + t, else
// 0. `out` must hold width * height bytes.
void NearColorMask(std::span<const uint8_t> rgba, Color32 c, int tolerance, std::span<uint8_t> out);
// The same test writing the texel itself or transparent black (a filtered copy of the picture).
void FilterColor(std::span<const uint8_t> rgba, Color32 c, int tolerance, std::span<uint8_t> out);

// A horizontal stretch [x0, x1) of row y inside one region.
struct Run {
  int32_t y = 0, x0 = 0, x1 = 0;
  int32_t region = -1;
};

// Size and place of one region.
struct RegionInfo {
  RectInt bounds;           // inclusive texels as a rectangle (width = maxX - minX + 1)
  int64_t pixels = 0;
  int32_t firstIndex = 0;   // lowest texel index x + y * width
};

// Every region of a marked picture, numbered by lowest texel index (scan order).
class RegionMap {
 public:
  // `valid`: width * height bytes, non-zero = part of a region. Rows bottom-up as in a texture.
  static RegionMap Label(std::span<const uint8_t> valid, int width, int height);
  // The same over the texels of `rgba` that NearColorMask would mark, in one pass.
  static RegionMap LabelNearColor(std::span<const uint8_t> rgba, int width, int height, Color32 c, int tolerance);

  int width() const { return width_; }
  int height() const { return height_; }
  int regionCount() const { return static_cast<int>(regions_.size()); }
  const std::vector<RegionInfo>& regions() const { return regions_; }
  // The region holding texel (x, y); -1 outside every region and outside the picture.
  int RegionAt(int x, int y) const;
  // The runs of one region, bottom row first.
  std::vector<Run> RunsOf(int region) const;
  // Texel indices of one region in index order.
  std::vector<int> Texels(int region) const;

 private:
  static RegionMap FromRows(int width, int height, const std::function<void(int, uint64_t*)>& rowBits);
  int width_ = 0, height_ = 0;
  std::vector<Run> runs_;            // scan order
  std::vector<int32_t> rowStart_;    // height + 1 offsets into runs_
  std::vector<int32_t> byRegion_;    // run numbers grouped by region
  std::vector<int32_t> regionStart_; // regionCount + 1 offsets into byRegion_
  std::vector<RegionInfo> regions_;
};

// Breadth-first fill over valid texels (4 neighbours: left, right, below, above) from a seed,
// which is taken whether valid or not. Marks what it reaches in `visited` (one bit per texel, most
// significant bit first) and returns the indices in the order they left the queue.
std::vector<int> QueueFill(std::span<const uint8_t> valid, std::span<uint32_t> visited, int width, int height,
                           int seedX, int seedY);

}  // namespace engine::paint
