#pragma once
// Fonts through FreeType: metrics for layout (scaled from font units, so sizes measure the
// same at any resolution) and glyphs rasterized on demand into one atlas texture per font
// (RGBA: white with the coverage as alpha, so the vertex colour tints it). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"

namespace engine {

class Font : public Object {
 public:
  ~Font() override;

  // A font by file name without extension ("DejaVuSans"), looked up in "<assets>/Fonts" and the
  // system font folders, or by a path to a .ttf/.otf/.ttc inside one of those folders. Cached
  // per engine run; null when there is none (logged once per name).
  static std::shared_ptr<Font> Load(std::string_view nameOrPath);
  // What texts without a font use: Andika, made for children learning to read; DejaVu Sans
  // where it is not installed.
  static std::shared_ptr<Font> Default();
  static constexpr std::string_view kDefaultName = "Andika-Regular";
  static constexpr std::string_view kBoldName = "Andika-Bold";
  static constexpr std::string_view kFallbackName = "DejaVuSans";

  const std::string& path() const;

  struct Metrics {
    float ascender = 0;   // above the baseline, pixels
    float descender = 0;  // below it (negative)
    float lineHeight = 0; // baseline to baseline
  };
  Metrics GetMetrics(float pixelSize) const;
  // Pen advance of a character, in pixels.
  float Advance(uint32_t codepoint, float pixelSize);
  float Kerning(uint32_t left, uint32_t right, float pixelSize) const;
  bool HasCharacter(uint32_t codepoint) const;

  struct Glyph {
    RectInt atlasRect;           // where its pixels are (empty for blanks)
    Vector2 bearing{0.0f};       // left edge and top edge from the pen position, pixels
    Vector2 size{0.0f};          // pixels
  };
  // The character rasterized at `pixelSize`, put in the atlas on first use.
  Glyph RasterGlyph(uint32_t codepoint, int pixelSize);
  const std::shared_ptr<Texture2D>& atlas() const;
  // The glyph's texture coordinates in the atlas as it is now.
  Rect AtlasUV(const Glyph& g) const;
  // Moves whenever the atlas grows or starts afresh (texture coordinates made before are stale).
  uint64_t atlasVersion() const;
  // Hands newly rasterized glyphs to the backend.
  void ApplyAtlas();

  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
