/*
 * Draws a list of SVG files into one labelled grid and returns it as a texture, with a problem
 * text and an ink count per cell. Compose sizes a plain pixel buffer from the layout, then for
 * each cell paints the background, rasterises the drawing or a checker board in its place, blends
 * it in and writes the label. The buffer is copied into the texture once, at the end. Rows run
 * bottom-up throughout, so the first row of cells has the highest y.
 */
#include "tests/art/contact_sheet.h"

#include <algorithm>

#include "engine/render/art.h"
#include "engine/ui/font.h"

namespace artsheet {
using namespace engine;

namespace {
const Color32 kCellBack(232, 236, 240, 255), kSheetBack(200, 206, 214, 255), kInk(40, 40, 48, 255);

// The sheet's pixels, bottom row first, blended into directly (per-pixel texture calls are slow).
struct Canvas {
  int w, h;
  std::vector<Color32> px;
  // Pixels outside the canvas are dropped, so callers need not clip. Adding 127 rounds the
  // division to nearest: 40 over 232 at alpha 128 gives 34584 / 255 = 135.6, stored as 136. The
  // result is always opaque.
  void Blend(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= w || y >= h || c.a == 0) return;
    Color32& d = px[static_cast<size_t>(y) * w + x];
    const int a = c.a;
    auto mix = [a](uint8_t s, uint8_t o) { return static_cast<uint8_t>((s * a + o * (255 - a) + 127) / 255); };
    d = Color32(mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), 255);
  }
};

// One line of text, shrunk until it fits `maxWidth`, centred on `centerX` with its baseline at
// `baseline` (y up).
void Label(Canvas& t, const std::string& text, int centerX, int baseline, int maxWidth) {
  // Without a default font the sheet is still made, just without labels.
  auto font = Font::Default();
  if (!font) return;
  int px = 18;
  auto width = [&](int size) {
    float w = 0;
    for (unsigned char ch : text) w += font->Advance(ch, static_cast<float>(size));
    return w;
  };
  while (px > 8 && width(px) > maxWidth) --px;
  // Text still too wide at the smallest size, 8, runs over equally on both sides.
  float pen = centerX - width(px) / 2;
  const auto& atlas = font->atlas();
  for (unsigned char ch : text) {
    Font::Glyph g = font->RasterGlyph(ch, px);
    // A glyph with no pixels, such as a space, only moves the pen.
    if (!g.atlasRect.empty()) {
      auto block = atlas->GetPixels32(g.atlasRect.x, g.atlasRect.y, g.atlasRect.width, g.atlasRect.height);
      // The bearing gives the glyph's top above the baseline, while blending starts at its bottom
      // row. With baseline 13, bearing 12 and height 15 the glyph starts at y 10, three pixels
      // below the baseline.
      int x0 = static_cast<int>(pen + g.bearing.x), y0 = baseline + static_cast<int>(g.bearing.y) - g.atlasRect.height;
      for (int y = 0; y < g.atlasRect.height; ++y)
        for (int x = 0; x < g.atlasRect.width; ++x) {
          Color32 c = kInk;
          // Only the atlas alpha is used, as coverage for the ink colour.
          c.a = block[static_cast<size_t>(y) * g.atlasRect.width + x].a;
          t.Blend(x0 + x, y0 + y, c);
        }
    }
    pen += font->Advance(ch, static_cast<float>(px));
  }
}
}  // namespace

Sheet Compose(const std::vector<Cell>& cells, const Layout& l) {
  Sheet sheet;
  // Fewer cells than columns make a narrower sheet, so three cells with eight columns give three.
  // The lower bound of 1 keeps the divisions below valid for an empty list.
  const int cols = std::max(1, std::min<int>(l.columns, static_cast<int>(std::max<size_t>(1, cells.size()))));
  // Rounds up: 17 cells in 8 columns give 24 / 8 = 3 rows. No cells give 0 rows, which the height
  // raises to 1.
  const int rows = static_cast<int>((cells.size() + cols - 1) / cols);
  const int w = cols * l.cellWidth, h = std::max(1, rows) * l.cellHeight;
  Canvas canvas{w, h, std::vector<Color32>(static_cast<size_t>(w) * h, kSheetBack)};
  const int boxW = l.cellWidth - 2 * l.padding, boxH = l.cellHeight - l.labelHeight - 2 * l.padding;
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    // Row 0 at the top of the picture (rows are stored bottom-up).
    int cx = col * l.cellWidth, cy = h - (row + 1) * l.cellHeight;
    for (int y = 2; y < l.cellHeight - 2; ++y)
      for (int x = 2; x < l.cellWidth - 2; ++x) canvas.px[static_cast<size_t>(cy + y) * w + cx + x] = kCellBack;
    std::string why;
    std::shared_ptr<Texture2D> pic;
    if (auto size = Svg::Size(c.file, c.fit, &why)) {
      // The smaller ratio keeps the proportions and fits both sides, enlarging small drawings too.
      // In a 200x146 box, a 100x50 drawing gets scale 2 and becomes 200x100.
      float s = std::min(boxW / size->x, boxH / size->y);
      // Very thin drawings keep at least one pixel: at scale 0.2 a height of 2 would otherwise
      // truncate to 0.
      int pw = std::max(1, static_cast<int>(size->x * s)), ph = std::max(1, static_cast<int>(size->y * s));
      pic = Svg::Rasterize(c.file, pw, ph, c.fit, &why);
    }
    int ink = 0;
    // Remembered before the checker board replaces the empty picture, since afterwards the two
    // cases look alike.
    const bool failed = !pic;
    if (failed) pic = Svg::Checker(c.label, boxW, boxH)->texture();
    sheet.problems.push_back(failed ? (why.empty() ? "cannot be drawn" : why) : std::string());
    int ox = cx + l.padding + (boxW - pic->width()) / 2;
    int oy = cy + l.labelHeight + l.padding + (boxH - pic->height()) / 2;
    auto px = pic->GetPixels32();
    for (int y = 0; y < pic->height(); ++y)
      for (int x = 0; x < pic->width(); ++x) {
        Color32 p = px[static_cast<size_t>(y) * pic->width() + x];
        // Counted on the picture itself, leaving out faint edge pixels with alpha 32 or less. For
        // a failed cell this counts the checker board.
        ink += p.a > 32;
        canvas.Blend(ox + x, oy + y, p);
      }
    sheet.inkPixels.push_back(ink);
    Label(canvas, c.label, cx + l.cellWidth / 2, cy + l.labelHeight / 2 - 4, l.cellWidth - 8);
  }
  sheet.picture = Texture2D::Create(w, h);
  sheet.picture->SetPixels32(canvas.px);
  sheet.picture->Apply();
  return sheet;
}

std::vector<Cell> CatalogueCells() {
  std::vector<Cell> cells;
  for (const std::string& key : Art::Keys()) cells.push_back({key, Art::FileOf(key), Art::FitOf(key)});
  return cells;
}

}  // namespace artsheet
