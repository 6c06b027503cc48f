#pragma once
// SVG drawings rasterised by librsvg into textures at the pixel size they are drawn at, cached
// per file and size. A file is read into memory and parsed without a base location, so a
// drawing that points at another file or a URL gets nothing from outside: only what the file
// itself holds (and data: URLs) is drawn. Main thread only.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {
class Camera;
}

namespace engine::Svg {

// What part of the drawing fills the picture: its whole page (own drawings, padding and all)
// or just what is drawn on it (clip-art often sits on a page far larger than itself).
enum class Fit { Page, Ink };

// The extent of the drawing in its own pixels under `fit` (the page's width and height, or the
// box around the ink); null when the file is missing or does not parse (`why` says which).
std::optional<Vector2> Size(const std::string& file, Fit fit = Fit::Page, std::string* why = nullptr);

// The drawing rasterised into a `width` x `height` texture (sizes clamped to 1..kMaxSize),
// scaled to fit with its proportions kept and centred; transparent around it. Rows bottom-up
// as every texture. Cached per file, fit and size; null on failure with `why` set (no log line:
// callers know what the file was for and say so).
std::shared_ptr<Texture2D> Rasterize(const std::string& file, int width, int height, Fit fit = Fit::Page,
                                     std::string* why = nullptr);

// A sprite over the whole rasterised texture with `pixelsPerUnit` and `pivot`, cached with the
// texture. On failure: one log line with the path and a checker placeholder of the same size.
std::shared_ptr<Sprite> LoadSprite(const std::string& file, int width, int height, float pixelsPerUnit = 100.0f,
                                   Vector2 pivot = {0.5f, 0.5f}, Fit fit = Fit::Page);

// A loud stand-in for art that could not be drawn: a magenta and white checker board.
std::shared_ptr<Sprite> Checker(std::string name, int width, int height, float pixelsPerUnit = 100.0f,
                                Vector2 pivot = {0.5f, 0.5f});

// Screen pixels a world-space extent covers through `camera` (the main camera when null) on its
// target: orthographic cameras scale by the view height, perspective ones at the distance of
// `worldZ`. Without a camera the screen height is taken to show 10 units.
Vector2 PixelsFor(Vector2 worldSize, const Camera* camera = nullptr, float worldZ = 0.0f);

// --- cache ---
// Forgets the pictures no sprite outside the cache holds any more (the parsed files stay).
void ReleaseUnused();
void ClearCache();
size_t CachedTextures();
// How many rasterisations ran since the program started (a cache hit adds none).
size_t RasterCount();

}  // namespace engine::Svg
