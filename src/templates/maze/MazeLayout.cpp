/*
 * Carves a maze by a depth-first walk over cell numbers, then copies the result onto a generator's
 * tiles. The first step touches no scene object and returns plain data. The second builds the grid
 * and writes flags and links by index, so tile i has to be cell i. An empty path marks a refused
 * request and stops the second step before it changes the generator.
 */
#include "templates/maze/MazeLayout.h"

#include <algorithm>
#include <random>

#include "templates/maze/MazeGenerator.h"
#include "templates/maze/MazeTile.h"
#include "engine/core/log.h"

namespace game::MavoBase::Core::GameTemplates::Maze {

MazeLayout GenerateMazeLayout(int width, int height, uint32_t seed, int start, int end) {
  MazeLayout m;
  const int cells = width > 0 && height > 0 ? width * height : 0;
  if (cells < 2 || start < 0 || start >= cells || end >= cells || end == start) return m;
  m.width = width;
  m.height = height;
  m.start = start;
    std::mt19937 rng(seed);
  std::vector<int> parent(static_cast<size_t>(cells), -1);
  std::vector<int> depth(static_cast<size_t>(cells), -1);
  std::vector<int> stack{start};
  depth[static_cast<size_t>(start)] = 0;
  while (!stack.empty()) {
    int cell = stack.back();
    int c = cell % width, r = cell / width;
    int options[4];
    int n = 0;
    // The order of these four feeds the random pick below, so changing it gives other mazes for
    // the same seeds. In a 3 by 3 grid, cell 4 lists 3, 5, 1, 7.
    if (c > 0) options[n++] = cell - 1;
    if (c + 1 < width) options[n++] = cell + 1;
    if (r > 0) options[n++] = cell - width;
    if (r + 1 < height) options[n++] = cell + width;
    int fresh[4];
    int k = 0;
    for (int i = 0; i < n; ++i)
      if (depth[static_cast<size_t>(options[i])] < 0) fresh[k++] = options[i];
    // A cell leaves the stack only once it has no unvisited neighbour, so the walk comes back to
    // try its other sides.
    if (k == 0) {
      stack.pop_back();
      continue;
    }
    // mt19937 output is fixed by the standard, the distributions are not: one seed, one maze anywhere.
    int next = fresh[rng() % static_cast<uint32_t>(k)];
    parent[static_cast<size_t>(next)] = cell;
    depth[static_cast<size_t>(next)] = depth[static_cast<size_t>(cell)] + 1;
    m.links.emplace_back(cell, next);
    stack.push_back(next);
  }
  if (end < 0) {
    end = width - 1;
    for (int r = 0; r < height; ++r) {
      int cell = r * width + width - 1;
      if (cell != start && depth[static_cast<size_t>(cell)] > depth[static_cast<size_t>(end)]) end = cell;
    }
    // True only for a single row that starts at its right end: width 5, height 1, start 4 gives
    // end 0.
    if (end == start) end = cells - 1 == start ? 0 : cells - 1;
  }
  m.end = end;
  m.correct.assign(static_cast<size_t>(cells), false);
  // The start's parent is still -1, which ends this walk; cells are collected end first, hence the
  // reverse.
  for (int cell = end; cell >= 0; cell = parent[static_cast<size_t>(cell)]) {
    m.correct[static_cast<size_t>(cell)] = true;
    m.path.push_back(cell);
  }
  std::reverse(m.path.begin(), m.path.end());
  return m;
}

bool ApplyMazeLayout(MazeGenerator& generator, const MazeLayout& layout) {
  if (layout.path.empty()) {
    engine::log::Error("Maze: an empty layout");
    return false;
  }
  generator._width = layout.width;
  generator._height = layout.height;
  if (!generator.GenerateMaze()) return false;
  auto& tiles = generator._mazeTiles;
  // The loops below index tiles by cell number, so the counts have to agree first.
  if (tiles.size() != layout.correct.size()) {
    engine::log::Error("Maze: the tile template made fewer tiles than the layout has");
    return false;
  }
  for (size_t i = 0; i < tiles.size(); ++i) {
    MazeTile* t = tiles[i].get();
    t->_isStartTile = static_cast<int>(i) == layout.start;
    t->_isEndTile = static_cast<int>(i) == layout.end;
    t->_isCorrectTile = layout.correct[i];
    // Unlit until the path reaches it.
    t->DisableTile();
  }
  for (auto [from, to] : layout.links) {
    tiles[static_cast<size_t>(from)]->AddOutlets(tiles[static_cast<size_t>(to)].get());
    tiles[static_cast<size_t>(to)]->AddInlets(tiles[static_cast<size_t>(from)].get());
  }
  return true;
}

}  // namespace game::MavoBase::Core::GameTemplates::Maze
