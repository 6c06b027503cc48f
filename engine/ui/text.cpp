/*
 * Breaks text into lines, places its characters and inline sprites in a rectangle, and draws the
 * result as textured quads. A layout first turns the string into items with advances and kerning,
 * then cuts the items into spans at newlines or where a line grows too wide, and last walks the
 * visible spans with a pen to place glyphs. The component caches three such layouts, one for
 * drawing and two for its preferred sizes, and redoes one only when its settings differ. Drawing
 * rasterizes all glyphs before it reads any texture coordinates.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct Item {
  enum Kind { Char, SpriteTag, Newline } kind = Char;
  uint32_t cp = 0;
  int sprite = -1;
  float advance = 0;
  float kern = 0;  // with the item before it
  float width = 0;  // sprites
};

bool IsSpace(const Item& it) { return it.kind == Item::Char && (it.cp == ' ' || it.cp == '\t'); }

// Next code point of UTF-8 text; malformed bytes read as U+FFFD.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int extra;
  uint32_t cp;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c >> 5) == 0x6) {
    extra = 1;
    cp = c & 0x1Fu;
  } else if ((c >> 4) == 0xE) {
    extra = 2;
    cp = c & 0x0Fu;
  } else if ((c >> 3) == 0x1E) {
    extra = 3;
    cp = c & 0x07u;
  } else {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    size_t at = i + static_cast<size_t>(k);
    if (at >= s.size() || (byte(at) & 0xC0) != 0x80) {
      // A broken sequence skips only its first byte, so a valid character starting right after it
      // is still read. The bytes E2 41 give U+FFFD and then 'A'.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(at) & 0x3Fu);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

// "<sprite=N>" at i: the index and the tag's length.
bool ReadSpriteTag(const std::string& s, size_t i, int& index, size_t& length) {
  static constexpr std::string_view kOpen = "<sprite=";
  if (s.compare(i, kOpen.size(), kOpen) != 0) return false;
  size_t j = i + kOpen.size();
  size_t digits = j;
  while (j < s.size() && s[j] >= '0' && s[j] <= '9' && j - digits < 6) ++j;
  if (j == digits || j >= s.size() || s[j] != '>') return false;
  index = std::stoi(s.substr(digits, j - digits));
  length = j + 1 - i;
  return true;
}

bool SameSettings(const TextSettings& a, const TextSettings& b) {
  return a.text == b.text && a.font == b.font && a.fontSize == b.fontSize && a.lineSpacing == b.lineSpacing &&
         a.alignment == b.alignment && a.horizontalOverflow == b.horizontalOverflow &&
         a.verticalOverflow == b.verticalOverflow && a.richText == b.richText && a.sprites == b.sprites &&
         a.rect == b.rect;
}

// Greedy breaking works on spans of items.
struct Span {
  size_t begin, end;
};

// Buffers lent out for one use and given back, so repeated layouts reuse their memory (a use
// inside another one just gets fresh buffers).
template <class T>
struct Lent {
  std::vector<T>& home;
  std::vector<T> v;
  explicit Lent(std::vector<T>& h) : home(h) {
    // Taking the vector out leaves `home` empty, which is what a nested use finds. The destructor
    // hands the cleared memory back.
    v.swap(home);
    v.clear();
  }
  ~Lent() {
    v.clear();
    home.swap(v);
  }
};
std::vector<Item>& ItemBuffer() {
  static std::vector<Item> b;
  return b;
}
std::vector<Span>& SpanBuffer() {
  static std::vector<Span> b;
  return b;
}
std::vector<Font::Glyph>& GlyphBuffer() {
  static std::vector<Font::Glyph> b;
  return b;
}

// Lays the text out into `out`, reusing its buffers.
void LayoutTextInto(const TextSettings& s, TextLayout& out) {
  out.glyphs.clear();
  out.lines.clear();
  out.totalLines = 0;
  out.width = out.height = out.lineHeight = 0;
  if (!s.font || s.text.empty() || s.fontSize <= 0) return;
  Font& font = *s.font;
  Font::Metrics m = font.GetMetrics(s.fontSize);
  float lineHeight = m.lineHeight * s.lineSpacing;
  // A zero or negative spacing falls back to the font size, because the truncation below divides
  // by this height.
  if (lineHeight <= 0) lineHeight = s.fontSize;
  float boxHeight = m.ascender - m.descender;
  out.lineHeight = lineHeight;

  Lent<Item> lentItems(ItemBuffer());
  std::vector<Item>& items = lentItems.v;
  for (size_t i = 0; i < s.text.size();) {
    int index;
    size_t length;
    if (s.richText && s.text[i] == '<' && ReadSpriteTag(s.text, i, index, length)) {
      i += length;
      const Sprite* sp = s.sprites && index < static_cast<int>(s.sprites->sprites.size())
                             ? s.sprites->sprites[static_cast<size_t>(index)].get()
                             : nullptr;
      if (!sp) {
        log::Warning("Text: no sprite " + std::to_string(index) + " in the text's sprite set");
        // The tag's characters are already skipped, so an unknown index leaves no item and takes
        // no room.
        continue;
      }
      Item it;
      it.kind = Item::SpriteTag;
      it.sprite = index;
      Vector2 size = sp->rect().size();
      // The sprite fills the height from descender to ascender and keeps its proportions: a sprite
      // of 64 by 32 in a box 20 high becomes 40 wide.
      it.width = size.y > 0 ? boxHeight * size.x / size.y : 0.0f;
      it.advance = it.width;
      items.push_back(it);
      continue;
    }
    uint32_t cp = NextCodePoint(s.text, i);
    if (cp == '\r') continue;
    Item it;
    if (cp == '\n') {
      it.kind = Item::Newline;
    } else {
      it.cp = cp;
      it.advance = font.Advance(cp, s.fontSize);
      // Kerning needs two characters in a row, so a sprite or a newline before this one leaves it
      // at zero.
      if (!items.empty() && items.back().kind == Item::Char) it.kern = font.Kerning(items.back().cp, cp, s.fontSize);
    }
    items.push_back(it);
  }

  // Greedy breaking: at the last space of a line that got too wide, else before the character.
  Lent<Span> lentSpans(SpanBuffer());
  std::vector<Span>& spans = lentSpans.v;
  bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
  float maxWidth = s.rect.width;
  size_t lineStart = 0, i = 0;
  float x = 0;
  long lastSpace = -1;
  while (i < items.size()) {
    const Item& it = items[i];
    if (it.kind == Item::Newline) {
      spans.push_back({lineStart, i});
      lineStart = ++i;
      x = 0;
      lastSpace = -1;
      continue;
    }
    float adv = it.advance + (i > lineStart ? it.kern : 0.0f);
    // Spaces may run past the edge without causing a break. Requiring i > lineStart puts at least
    // one item on each line, so the loop moves on even when a single character is wider than the
    // rectangle.
    if (wrap && !IsSpace(it) && i > lineStart && x + adv > maxWidth + 0.001f) {
      if (lastSpace >= static_cast<long>(lineStart)) {
        // The space broken at belongs to neither line. With "aa bb", one unit per character and a
        // width of 4, the last b would reach 5, so the span is items 0 to 2 (end excluded) and
        // measuring restarts at item 3.
        spans.push_back({lineStart, static_cast<size_t>(lastSpace)});
        lineStart = static_cast<size_t>(lastSpace) + 1;
      } else {
        spans.push_back({lineStart, i});
        lineStart = i;
      }
      i = lineStart;
      x = 0;
      lastSpace = -1;
      continue;
    }
    if (IsSpace(it)) lastSpace = static_cast<long>(i);
    x += adv;
    ++i;
  }
  // The last line has no newline to close it. Text that ends in a newline therefore gets an empty
  // final line: "a\n" counts two.
  spans.push_back({lineStart, items.size()});

  // Trailing spaces are left out of the width, so they do not shift centred or right-aligned
  // lines, although they still get glyph entries below.
  auto lineWidth = [&](const Span& sp) {
    size_t end = sp.end;
    while (end > sp.begin && IsSpace(items[end - 1])) --end;
    float w = 0;
    for (size_t k = sp.begin; k < end; ++k) w += items[k].advance + (k > sp.begin ? items[k].kern : 0.0f);
    return w;
  };

  out.totalLines = static_cast<int>(spans.size());
  size_t shown = spans.size();
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    // Only whole lines are shown: a height of 50 with lines of 20 fits 2. The small tolerance
    // keeps a line that fits exactly from being lost to rounding.
    size_t fit = static_cast<size_t>(std::max(0.0f, std::floor((s.rect.height + 0.001f) / lineHeight)));
    shown = std::min(shown, fit);
  }
  out.height = static_cast<float>(shown) * lineHeight;
  int a = static_cast<int>(s.alignment);
  // The alignment's value divided by 3 picks the row (top, middle, bottom) and its remainder picks
  // the column further down, so this depends on the order of the enum.
  float top = a / 3 == 0 ? s.rect.yMax() : a / 3 == 1 ? s.rect.center().y + out.height * 0.5f : s.rect.yMin() + out.height;
  for (size_t l = 0; l < shown; ++l) {
    const Span& sp = spans[l];
    TextLine line;
    line.width = lineWidth(sp);
    // Spare line height is split evenly above and below the glyph box. With line height 20,
    // ascender 12 and descender -4 the box is 16, so the first baseline lies 2 + 12 = 14 below the
    // top.
    line.baseline = top - static_cast<float>(l) * lineHeight - (lineHeight - boxHeight) * 0.5f - m.ascender;
    line.firstGlyph = static_cast<int>(out.glyphs.size());
    float pen = a % 3 == 0 ? s.rect.xMin() : a % 3 == 1 ? s.rect.center().x - line.width * 0.5f : s.rect.xMax() - line.width;
    for (size_t k = sp.begin; k < sp.end; ++k) {
      const Item& it = items[k];
      if (k > sp.begin) pen += it.kern;
      TextGlyph g;
      g.codepoint = it.cp;
      g.sprite = it.kind == Item::SpriteTag ? it.sprite : -1;
      g.pen = {pen, line.baseline};
      if (g.sprite >= 0) g.box = {pen, line.baseline + m.descender, it.width, boxHeight};
      out.glyphs.push_back(g);
      pen += it.advance;
    }
    line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
    out.width = std::max(out.width, line.width);
    out.lines.push_back(line);
  }
}

}  // namespace

TextLayout LayoutText(const TextSettings& s) {
  TextLayout out;
  LayoutTextInto(s, out);
  return out;
}

// --- Text ---------------------------------------------------------------------------------

void Text::SetFont(std::string_view nameOrPath) {
  if (auto f = Font::Load(nameOrPath)) font = std::move(f);
}

std::shared_ptr<Font> Text::activeFont() const { return font ? font : Font::Default(); }

TextSettings Text::Settings(Rect rect, HorizontalWrapMode h, VerticalWrapMode v) const {
  TextSettings s;
  s.text = text;
  s.font = activeFont();
  s.fontSize = static_cast<float>(fontSize);
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.horizontalOverflow = h;
  s.verticalOverflow = v;
  s.richText = supportRichText;
  s.sprites = spriteSet.get();
  s.rect = rect;
  return s;
}

const TextLayout& Text::Cached(int slot, const TextSettings& s) const {
  // Slots 0, 1 and 2 hold the drawn layout, the unwrapped width and the wrapped height, so asking
  // for one does not push out another. The returned reference shows new contents once its slot is
  // laid out again.
  Cache& c = cache_[slot];
  size_t count = spriteSet ? spriteSet->sprites.size() : 0;
  // The key compares the sprite set by address only, so its number of sprites is checked
  // separately to notice additions.
  if (!c.valid || !SameSettings(c.key, s) || c.spriteCount != count) {
    LayoutTextInto(s, c.layout);
    c.key = s;
    c.spriteCount = count;
    c.valid = true;
  }
  return c.layout;
}

const TextLayout& Text::layout() const {
  return Cached(0, Settings(rectTransform()->rect(), horizontalOverflow, verticalOverflow));
}

float Text::preferredWidth() const {
  constexpr float kHuge = 1e7f;
  return Cached(1, Settings({0, 0, kHuge, kHuge}, HorizontalWrapMode::Overflow, VerticalWrapMode::Overflow)).width;
}

float Text::preferredHeight() const {
  constexpr float kHuge = 1e7f;
  Rect r = rectTransform()->rect();
  return Cached(2, Settings({0, 0, r.width, kHuge}, horizontalOverflow, VerticalWrapMode::Overflow)).height;
}

const Texture* Text::mainTexture() const {
  auto f = activeFont();
  return f ? f->atlas().get() : Graphic::mainTexture();
}

void Text::PopulateMesh(UIMesh& mesh) const {
  auto f = activeFont();
  if (!f) return;
  const TextLayout& l = layout();
  Canvas* c = canvas();
  float scale = c ? c->scaleFactor() : 1.0f;
  // Font size 14 at canvas scale 1.25 is 17.5 pixels and rounds to 18. Each pixel then counts as
  // 14/18 of a unit, so the rounding changes the sharpness but not the laid-out size.
  int rasterSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
  float unitsPerPixel = static_cast<float>(fontSize) / static_cast<float>(rasterSize);
  // Rasterize first: the atlas may grow, which moves every glyph's texture coordinates.
  Lent<Font::Glyph> lent(GlyphBuffer());
  std::vector<Font::Glyph>& raster = lent.v;
  raster.resize(l.glyphs.size());
  for (size_t i = 0; i < l.glyphs.size(); ++i)
    if (l.glyphs[i].sprite < 0) raster[i] = f->RasterGlyph(l.glyphs[i].codepoint, rasterSize);
  f->ApplyAtlas();
  Color color = drawColor();
  mesh.BeginPart(f->atlas().get());
  for (size_t i = 0; i < l.glyphs.size(); ++i) {
    const TextGlyph& g = l.glyphs[i];
    const Font::Glyph& r = raster[i];
    // Characters without a picture, such as spaces, have an empty atlas rectangle and need no
    // quad.
    if (g.sprite >= 0 || r.atlasRect.empty()) continue;
    // The vertical bearing is the glyph's top above the baseline, so subtracting its height gives
    // the bottom edge.
    Vector2 min = g.pen + Vector2(r.bearing.x, r.bearing.y - r.size.y) * unitsPerPixel;
    Vector2 max = min + r.size * unitsPerPixel;
    Rect uv = f->AtlasUV(r);
    mesh.AddQuad(min, max, uv.min(), uv.max(), color);
  }
  // Sprites keep their own colours; the text's alpha fades them too.
  for (const TextGlyph& g : l.glyphs) {
    if (g.sprite < 0 || !spriteSet || g.sprite >= static_cast<int>(spriteSet->sprites.size())) continue;
    const auto& sp = spriteSet->sprites[static_cast<size_t>(g.sprite)];
    // The layout may hold an index whose sprite or texture has since gone, so both are checked
    // again before drawing.
    if (!sp || !IsAlive(sp) || !sp->texture() || !IsAlive(sp->texture())) continue;
    auto uv = sp->uv();
    mesh.BeginPart(sp->texture().get());
    mesh.AddQuad(g.box.min(), g.box.max(), uv[0], uv[2], Color(1, 1, 1, color.a));
  }
}

}  // namespace engine
