#pragma once
// Mazes made by code: a seeded random spanning tree of the grid, grown from the start cell with
// one-way links away from it, so every tile is reachable and the path from the start to the end
// is the only one. The same seed always gives the same maze.
#include <cstdint>
#include <utility>
#include <vector>

namespace game::MavoBase::Core::GameTemplates::Maze {

class MazeGenerator;

struct MazeLayout {
  int width = 0;
  int height = 0;
  // Cells are numbered row by row from the bottom left, as the generator's tiles.
  int start = 0;
  int end = 0;
  std::vector<std::pair<int, int>> links;  // from, to
  std::vector<bool> correct;               // per cell: on the path from start to end
  // The correct path, start first.
  std::vector<int> path;
};

// `start` and `end` are cells; `end` < 0 takes the cell of the right column farthest from the
// start along the tree. A grid under 2 cells, or a start outside it, gives an empty layout.
MazeLayout GenerateMazeLayout(int width, int height, uint32_t seed, int start = 0, int end = -1);

// Builds the generator's grid (its settings must allow one) and gives its tiles the layout's
// links and flags; false (logged) when the grid cannot be built or does not fit.
bool ApplyMazeLayout(MazeGenerator& generator, const MazeLayout& layout);

}  // namespace game::MavoBase::Core::GameTemplates::Maze
