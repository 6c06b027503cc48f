// Writes a contact sheet PNG: the whole art catalogue, or the SVG files named after the options
// (to look candidates over before they join the catalogue).
//   art_sheet OUT.png [--cell WxH] [--columns N]                      every catalogue key
//   art_sheet OUT.png [--cell WxH] [--columns N] --ink|--page FILE...  these files
//   art_sheet OUT.png --key KEY WxH                                   one key alone, as the app draws it
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/files.h"
#include "engine/render/art.h"
#include "tests/art/contact_sheet.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: art_sheet OUT.png [--cell WxH] [--columns N] [--ink|--page FILE...]\n");
    return 2;
  }
  if (argc == 5 && std::string(argv[2]) == "--key") {
    std::string v = argv[4];
    size_t x = v.find('x');
    int w = std::atoi(v.substr(0, x).c_str()), h = x == std::string::npos ? w : std::atoi(v.substr(x + 1).c_str());
    if (!engine::Art::Has(argv[3]) || w < 1 || h < 1) return 2;
    auto sprite = engine::Art::GetPixels(argv[3], {w, h});
    return engine::files::WriteBytes(argv[1], sprite->texture()->EncodeToPNG()) ? 0 : 1;
  }
  artsheet::Layout layout;
  std::vector<artsheet::Cell> cells;
  bool files = false;
  auto fit = engine::Svg::Fit::Ink;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (files) {
      size_t slash = a.find_last_of('/');
      cells.push_back({slash == std::string::npos ? a : a.substr(slash + 1), a, fit});
    } else if (a == "--cell" && i + 1 < argc) {
      std::string v = argv[++i];
      size_t x = v.find('x');
      layout.cellWidth = std::atoi(v.substr(0, x).c_str());
      layout.cellHeight = x == std::string::npos ? layout.cellWidth : std::atoi(v.substr(x + 1).c_str());
      if (layout.cellWidth < 60 || layout.cellHeight < 80) return 2;
    } else if (a == "--columns" && i + 1 < argc) {
      layout.columns = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--ink" || a == "--page") {
      files = true;
      fit = a == "--page" ? engine::Svg::Fit::Page : engine::Svg::Fit::Ink;
    } else {
      std::fprintf(stderr, "art_sheet: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (!files) cells = artsheet::CatalogueCells();
  auto sheet = artsheet::Compose(cells, layout);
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
