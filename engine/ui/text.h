#pragma once
// Text on FreeType fonts: alignment, wrapping, line spacing and inline "<sprite=N>" tags drawn
// from a sprite set (N counts from 0). Layout sizes are in canvas units (font size = pixels at
// scale 1); glyphs are rasterized at the canvas's pixel scale so they stay sharp.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// The sprites "<sprite=N>" tags pick from (the digits 0 to 9, say).
struct TextSpriteSet {
  std::vector<std::shared_ptr<Sprite>> sprites;
};

// What a layout of text needs: text, font, size, alignment, wrapping.
struct TextSettings {
  std::string text;
  std::shared_ptr<Font> font;
  float fontSize = 14.0f;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool richText = true;
  const TextSpriteSet* sprites = nullptr;
  Rect rect;  // the area laid out in
};

// One placed character or sprite: the pen position on its baseline (rect space).
struct TextGlyph {
  uint32_t codepoint = 0;
  int sprite = -1;  // index into the sprite set, or -1
  Vector2 pen{0.0f};
  Rect box;  // sprites: the area drawn
};

// One laid-out line: its glyphs, width and baseline.
struct TextLine {
  int firstGlyph = 0;
  int glyphCount = 0;
  float width = 0;
  float baseline = 0;  // y in rect space
};

// Glyphs and lines of laid-out text, and the size they take.
struct TextLayout {
  std::vector<TextGlyph> glyphs;
  std::vector<TextLine> lines;
  int totalLines = 0;  // before truncation
  float width = 0;     // widest shown line
  float height = 0;    // of the shown lines
  float lineHeight = 0;
};

// Lays `s.text` out in `s.rect`. Unknown sprite indices draw nothing (with a warning).
TextLayout LayoutText(const TextSettings& s);

// Draws a text in its rect with a font.
class Text : public Graphic, public ILayoutElement {
 public:
  std::string text;
  // Null: Font::Default().
  std::shared_ptr<Font> font;
  int fontSize = 14;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // Reads "<sprite=N>" tags; off shows them as written.
  bool supportRichText = true;
  std::shared_ptr<TextSpriteSet> spriteSet;

  // Looks the font up by name or path (see Font::Load); an unknown one keeps the default.
  void SetFont(std::string_view nameOrPath);
  // The font drawn with.
  std::shared_ptr<Font> activeFont() const;

  // Width of the text on one line per paragraph (no wrapping).
  float preferredWidth() const override;
  // Height of the text wrapped (when wrapping) at the current width.
  float preferredHeight() const override;
  // Lines as drawn in the current rect.
  const TextLayout& layout() const;

  const Texture* mainTexture() const override;
  void PopulateMesh(UIMesh& mesh) const override;

 private:
  TextSettings Settings(Rect rect, HorizontalWrapMode h, VerticalWrapMode v) const;
  const TextLayout& Cached(int slot, const TextSettings& s) const;
  struct Cache {
    bool valid = false;
    TextSettings key;
    size_t spriteCount = 0;
    TextLayout layout;
  };
  mutable Cache cache_[3];
};

}  // namespace engine
