/*
 * Splits a picture into 4-connected regions and picks out texels near a colour. Rows are first
 * turned into bits, sixteen texels at a time with SSE2; FromRows then cuts the bits into runs and
 * joins those that overlap a run of the previous row, using a union-find over run indices. A
 * second pass numbers the regions and sums their sizes and bounds, and a counting sort lists the
 * runs of each region for the lookups. QueueFill instead gathers one group texel by texel, with
 * visited bits that the caller keeps.
 */
#include "engine/kits/paint/regions.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::paint {

namespace {

// Walks up to the entry that is its own parent, pointing entries at their grandparent on the way
// so that later walks are shorter.
int Find(std::vector<int32_t>& parent, int32_t i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

void Unite(std::vector<int32_t>& parent, int32_t a, int32_t b) {
  a = Find(parent, a);
  b = Find(parent, b);
  if (a == b) return;
  // The older run stays the root, so a root is always the first run of its set.
  if (a < b) parent[b] = a;
  else parent[a] = b;
}

}  // namespace

namespace {

// Channel windows as (v - base) mod 256 <= span, the window lo < v < hi clamped to 0..255.
struct Windows {
  uint8_t base[4], span[4];
  bool empty = false;
  Windows(Color32 c, int tolerance) {
    const uint8_t ch[4] = {c.r, c.g, c.b, c.a};
    for (int k = 0; k < 4; ++k) {
      // Both ends are exclusive: channel 100 with tolerance 10 accepts 91 to 109. Tolerance 1
      // accepts only the exact value, and tolerance 0 leaves the window empty.
      const int lo = std::max(static_cast<int>(ch[k]) - tolerance + 1, 0);
      const int hi = std::min(static_cast<int>(ch[k]) + tolerance - 1, 255);
      if (hi < lo) empty = true;
      base[k] = static_cast<uint8_t>(lo);
      span[k] = static_cast<uint8_t>(hi < lo ? 0 : hi - lo);
    }
  }
  bool Holds(const uint8_t* q) const {
    // The byte cast wraps values below the base round to large numbers, so one compare tests both
    // ends. With base 91 and span 18, value 109 gives 18 and passes, while 90 gives 255 and fails.
    return !empty && static_cast<uint8_t>(q[0] - base[0]) <= span[0] && static_cast<uint8_t>(q[1] - base[1]) <= span[1] &&
           static_cast<uint8_t>(q[2] - base[2]) <= span[2] && static_cast<uint8_t>(q[3] - base[3]) <= span[3];
  }
};

// One row of texels as bits (texel x is bit x % 64 of word x / 64); bits past the width stay 0.
void RowBitsNear(const uint8_t* row, int width, const Windows& w, uint64_t* out) {
  const int words = (width + 63) / 64;
  std::memset(out, 0, static_cast<size_t>(words) * 8);
  if (w.empty) return;
  int x = 0;
#if defined(__SSE2__)
  uint32_t b, sp;
  // Copied as bytes so that each channel's limit lines up with the same channel in the loaded
  // texels.
  std::memcpy(&b, w.base, 4);
  std::memcpy(&sp, w.span, 4);
  const __m128i vb = _mm_set1_epi32(static_cast<int>(b)), vs = _mm_set1_epi32(static_cast<int>(sp));
  const __m128i ones = _mm_set1_epi32(-1);
  for (; x + 16 <= width; x += 16) {
    uint32_t bits = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + (x + k * 4) * 4));
      const __m128i d = _mm_sub_epi8(v, vb);
      // SSE2 has no unsigned byte compare; d <= span holds exactly when min(d, span) is d.
      const __m128i ok = _mm_cmpeq_epi8(_mm_min_epu8(d, vs), d);
      // A texel passes only if all four of its channel bytes did, hence the 32-bit compare with
      // all ones before taking one bit per texel.
      bits |= static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(ok, ones)))) << (k * 4);
    }
    // x is a multiple of 16, so the shift is 0, 16, 32 or 48 and the sixteen bits never cross into
    // the next word.
    out[x >> 6] |= static_cast<uint64_t>(bits) << (x & 63);
  }
#endif
  // Handles the last width % 16 texels, or the whole row without SSE2.
  for (; x < width; ++x)
    if (w.Holds(row + x * 4)) out[x >> 6] |= 1ull << (x & 63);
}

void RowBitsBytes(const uint8_t* row, int width, uint64_t* out) {
  const int words = (width + 63) / 64;
  std::memset(out, 0, static_cast<size_t>(words) * 8);
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; x + 16 <= width; x += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    // The compare marks zero bytes, so it is inverted; the mask then clears the upper 16 bits that
    // the inversion set.
    const uint32_t bits = ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero))) & 0xFFFFu;
    out[x >> 6] |= static_cast<uint64_t>(bits) << (x & 63);
  }
#endif
  for (; x < width; ++x)
    if (row[x]) out[x >> 6] |= 1ull << (x & 63);
}

// First texel at or after `from` whose bit equals `set` (the width when there is none).
int NextBit(const uint64_t* bits, int words, int width, int from, bool set) {
  if (from >= width) return width;
  int wi = from >> 6;
  // Looking for a clear bit is looking for a set bit in the inverted word. The mask drops the bits
  // before `from`.
  uint64_t word = (set ? bits[wi] : ~bits[wi]) & (~0ull << (from & 63));
  while (word == 0) {
    if (++wi >= words) return width;
    word = set ? bits[wi] : ~bits[wi];
  }
  // The word is nonzero here, as __builtin_ctzll requires. The min guards the inverted case, where
  // the unused bits past the width read as set.
  return std::min(width, wi * 64 + __builtin_ctzll(word));
}

}  // namespace

RegionMap RegionMap::Label(std::span<const uint8_t> valid, int width, int height) {
  if (width <= 0 || height <= 0 || valid.size() < static_cast<size_t>(width) * height) return {};
  return FromRows(width, height, [&](int y, uint64_t* out) {
    RowBitsBytes(valid.data() + static_cast<size_t>(y) * width, width, out);
  });
}

RegionMap RegionMap::LabelNearColor(std::span<const uint8_t> rgba, int width, int height, Color32 c, int tolerance) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return {};
  // Gives the same regions as NearColorMask followed by Label, without storing a byte per texel in
  // between.
  const Windows w(c, tolerance);
  return FromRows(width, height, [&](int y, uint64_t* out) {
    RowBitsNear(rgba.data() + static_cast<size_t>(y) * width * 4, width, w, out);
  });
}

RegionMap RegionMap::FromRows(int width, int height, const std::function<void(int, uint64_t*)>& rowBits) {
  RegionMap m;
  m.width_ = width;
  m.height_ = height;
  m.rowStart_.assign(static_cast<size_t>(height) + 1, 0);
  std::vector<int32_t> parent;
  m.runs_.reserve(static_cast<size_t>(height) * 16);
  parent.reserve(m.runs_.capacity());
  const int words = (width + 63) / 64;
  std::vector<uint64_t> bits(static_cast<size_t>(words));

  size_t prevBegin = 0, prevEnd = 0;
  for (int y = 0; y < height; ++y) {
    rowBits(y, bits.data());
    m.rowStart_[y] = static_cast<int32_t>(m.runs_.size());
    size_t p = prevBegin;  // first run of the row below that may still overlap
    int x = 0;
    while (true) {
      const int x0 = NextBit(bits.data(), words, width, x, true);
      if (x0 >= width) break;
      const int x1 = NextBit(bits.data(), words, width, x0, false);
      x = x1;
      const auto id = static_cast<int32_t>(m.runs_.size());
      // The region stays -1 until the second pass, because a later row can still join two sets.
      m.runs_.push_back({y, x0, x1, -1});
      parent.push_back(id);
      // Runs of the row below that overlap [x0, x1) share the region.
      while (p < prevEnd && m.runs_[p].x1 <= x0) ++p;
      // Previous runs [0, 3) and [5, 9) both overlap a new run [2, 6), so all three become one
      // set. Runs that touch only at a corner do not overlap and stay apart.
      for (size_t q = p; q < prevEnd && m.runs_[q].x0 < x1; ++q) Unite(parent, id, static_cast<int32_t>(q));
      // The last overlapping run may also reach the next run of this row.
      while (p < prevEnd && m.runs_[p].x1 <= x1) ++p;
    }
    prevBegin = m.rowStart_[y];
    prevEnd = m.runs_.size();
  }
  m.rowStart_[height] = static_cast<int32_t>(m.runs_.size());

  // Regions numbered in the order of their first run (= lowest texel index).
  // A set's root is its first run, so it is numbered before any other run of the set asks.
  for (size_t i = 0; i < m.runs_.size(); ++i) {
    Run& r = m.runs_[i];
    const int32_t root = Find(parent, static_cast<int32_t>(i));
    int32_t id = m.runs_[root].region;
    if (root == static_cast<int32_t>(i)) {
      id = static_cast<int32_t>(m.regions_.size());
      RegionInfo info;
      info.bounds = {r.x0, r.y, r.x1 - r.x0, 1};
      info.firstIndex = r.x0 + r.y * width;
      m.regions_.push_back(info);
    }
    r.region = id;
    RegionInfo& info = m.regions_[id];
    info.pixels += r.x1 - r.x0;
    const int minX = std::min(info.bounds.x, r.x0), maxX = std::max(info.bounds.xMax(), r.x1);
    info.bounds.x = minX;
    info.bounds.width = maxX - minX;
    // Runs come in rising row order, so the current row is the highest so far and the first run's
    // y stays the lower edge.
    info.bounds.height = r.y - info.bounds.y + 1;
  }

  // Group the runs by region (counting sort keeps scan order inside each region).
  m.regionStart_.assign(m.regions_.size() + 1, 0);
  // Counts go one slot up so that the running sum yields start offsets: regions with 2, 1 and 3
  // runs give 0, 2, 1, 3 and then 0, 2, 3, 6. Region r owns slots regionStart_[r] up to
  // regionStart_[r + 1].
  for (const Run& r : m.runs_) ++m.regionStart_[r.region + 1];
  std::partial_sum(m.regionStart_.begin(), m.regionStart_.end(), m.regionStart_.begin());
  m.byRegion_.resize(m.runs_.size());
  // `parent` is free again: it keeps the next slot of every region.
  parent.assign(m.regionStart_.begin(), m.regionStart_.end() - 1);
  for (size_t i = 0; i < m.runs_.size(); ++i) m.byRegion_[parent[m.runs_[i].region]++] = static_cast<int32_t>(i);
  return m;
}

int RegionMap::RegionAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  auto begin = runs_.begin() + rowStart_[y], end = runs_.begin() + rowStart_[y + 1];
  // Finds the first run of the row that ends after x; the texel is inside only if that run has
  // also started. With runs [2, 5) and [8, 10), x = 4 hits the first, while x = 5 finds the second
  // and returns -1.
  auto it = std::upper_bound(begin, end, x, [](int v, const Run& r) { return v < r.x1; });
  if (it == end || it->x0 > x) return -1;
  return it->region;
}

std::vector<Run> RegionMap::RunsOf(int region) const {
  std::vector<Run> out;
  if (region < 0 || region >= regionCount()) return out;
  out.reserve(static_cast<size_t>(regionStart_[region + 1] - regionStart_[region]));
  for (int32_t k = regionStart_[region]; k < regionStart_[region + 1]; ++k) out.push_back(runs_[byRegion_[k]]);
  return out;
}

std::vector<int> RegionMap::Texels(int region) const {
  std::vector<int> out;
  if (region < 0 || region >= regionCount()) return out;
  out.reserve(static_cast<size_t>(regions_[region].pixels));
  // Runs are in scan order, so the indices come out ascending.
  for (const Run& r : RunsOf(region))
    for (int x = r.x0; x < r.x1; ++x) out.push_back(x + r.y * width_);
  return out;
}

std::vector<int> QueueFill(std::span<const uint8_t> valid, std::span<uint32_t> visited, int width, int height,
                           int seedX, int seedY) {
  std::vector<int> group;
  const int64_t n = static_cast<int64_t>(width) * height;
  if (width <= 0 || height <= 0 || seedX < 0 || seedY < 0 || seedX >= width || seedY >= height) return group;
  if (valid.size() < static_cast<size_t>(n) || visited.size() < static_cast<size_t>((n + 31) / 32)) return group;
  // Texel 0 is the top bit of word 0, and texel 32 the top bit of word 1; callers that read or
  // preset `visited` must use this order.
  auto isVisited = [&](int i) { return (visited[i >> 5] & (0x80000000u >> (i & 31))) != 0; };
  auto mark = [&](int i) { visited[i >> 5] |= 0x80000000u >> (i & 31); };
  // The group itself is the queue: entries before `head` have left it.
  const int seed = seedX + seedY * width;
  // The seed joins without a test of `valid` or its visited bit, so the caller has to choose a
  // fitting one.
  mark(seed);
  group.push_back(seed);
  for (size_t head = 0; head < group.size(); ++head) {
    // Taken by value, since visit may grow the vector and move its storage.
    const int i = group[head];
    const int x = i % width;
    auto visit = [&](int j) {
      if (valid[j] && !isVisited(j)) {
        // Marked when queued, not when taken out, so a texel reached from two neighbours enters
        // the group once.
        mark(j);
        group.push_back(j);
      }
    };
    // The column tests stop a step from wrapping into the neighbouring row, where i - 1 and i + 1
    // are still valid indices.
    if (x > 0) visit(i - 1);
    if (x < width - 1) visit(i + 1);
    if (i >= width) visit(i - width);
    if (i < n - width) visit(i + width);
  }
  return group;
}

void NearColorMask(std::span<const uint8_t> rgba, Color32 c, int tolerance, std::span<uint8_t> out) {
  const Windows w(c, tolerance);
  // The shorter span sets the count; entries of `out` past it keep their old values.
  const size_t n = std::min(rgba.size() / 4, out.size());
  for (size_t i = 0; i < n; ++i) out[i] = w.Holds(rgba.data() + i * 4) ? 1 : 0;
}

void FilterColor(std::span<const uint8_t> rgba, Color32 c, int tolerance, std::span<uint8_t> out) {
  const Windows w(c, tolerance);
  const size_t n = std::min(rgba.size(), out.size()) / 4;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* q = rgba.data() + i * 4;
    uint8_t* o = out.data() + i * 4;
    if (w.Holds(q)) std::memcpy(o, q, 4);
    else std::memset(o, 0, 4);  // transparent black
  }
}

}  // namespace engine::paint
