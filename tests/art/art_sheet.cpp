// Writes a contact sheet PNG: the whole art catalogue, or the SVG files named after the output
// (to look candidates over before they join the catalogue).
//   art_sheet OUT.png                 every catalogue key
//   art_sheet OUT.png --ink F1 F2 ... these files, cropped to what they draw
#include <cstdio>
#include <string>

#include "engine/core/files.h"
#include "tests/art/contact_sheet.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: art_sheet OUT.png [--ink|--page FILE...]\n");
    return 2;
  }
  std::vector<artsheet::Cell> cells;
  if (argc == 2) {
    cells = artsheet::CatalogueCells();
  } else {
    auto fit = std::string(argv[2]) == "--page" ? engine::Svg::Fit::Page : engine::Svg::Fit::Ink;
    for (int i = 3; i < argc; ++i) {
      std::string f = argv[i];
      size_t slash = f.find_last_of('/');
      cells.push_back({slash == std::string::npos ? f : f.substr(slash + 1), f, fit});
    }
  }
  auto sheet = artsheet::Compose(cells);
  if (!engine::files::WriteBytes(argv[1], sheet.picture->EncodeToPNG())) return 1;
  int bad = 0;
  for (size_t i = 0; i < cells.size(); ++i)
    if (!sheet.problems[i].empty()) {
      std::fprintf(stderr, "%s: '%s' %s\n", cells[i].label.c_str(), cells[i].file.c_str(), sheet.problems[i].c_str());
      ++bad;
    }
  std::printf("%zu drawings, %d broken -> %s\n", cells.size(), bad, argv[1]);
  return bad ? 1 : 0;
}
