#pragma once
// A contact sheet: many drawings in one picture, a grid of cells each with its label below, so a
// person can look over the whole art set at once.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/svg.h"
#include "engine/render/texture.h"

namespace artsheet {

// One drawing on the sheet, with its label.
struct Cell {
  std::string label;
  std::string file;
  engine::Svg::Fit fit = engine::Svg::Fit::Page;
};

// How the sheet's cells are laid out.
struct Layout {
  int columns = 8;
  int cellWidth = 220;
  int cellHeight = 200;
  int labelHeight = 34;
  int padding = 10;
};

// The drawn sheet, and per cell what went wrong.
struct Sheet {
  std::shared_ptr<engine::Texture2D> picture;
  // Per cell: why the drawing could not be made (empty when it was), and how many of its pixels
  // the drawing covers.
  std::vector<std::string> problems;
  std::vector<int> inkPixels;
};

// Rasterises every cell at the size it gets on the sheet; a drawing that fails shows the checker
// board the app would show.
Sheet Compose(const std::vector<Cell>& cells, const Layout& layout = {});

// Every key of the art catalogue, labelled with its key.
std::vector<Cell> CatalogueCells();

}  // namespace artsheet
