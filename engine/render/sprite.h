#pragma once
// Sprites: a rectangle of a texture with a pivot and a scale (pixels per unit), and the sprite
// loader that finds images by name under the assets folder.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite : public Object {
 public:
  // `rect` in texture pixels, `pivot` normalised over the rect ((0.5, 0.5) = centre). A rect
  // outside the texture, a missing texture or a scale of 0 or less gives null (logged).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Rect textureRect() const { return rect_; }
  // Pivot in pixels from the rect's lower-left corner.
  Vector2 pivot() const { return pivot_ * rect_.size(); }
  Vector2 normalizedPivot() const { return pivot_; }
  float pixelsPerUnit() const { return ppu_; }
  // Local bounds in world units (z extent 0).
  Bounds bounds() const;
  // Local corners in units: lower-left, lower-right, upper-right, upper-left.
  std::array<Vector2, 4> vertices() const;
  // Texture coordinates of the same corners.
  std::array<Vector2, 4> uv() const;
  // The sprite's own block of its texture (whole pixels of its rect), bottom row first.
  std::vector<Color32> GetPixels32() const;

  Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float ppu);

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float ppu_;
};

namespace Sprites {
// The image "<assets>/<path>.png" (or .jpg/.jpeg) as a sprite over the whole picture, named after
// the file. Cached per path and settings. A missing or unreadable image gives a placeholder (a
// grey framed box with the same name) and one log line; a path leaving the assets folder too.
std::shared_ptr<Sprite> Load(std::string_view path, float pixelsPerUnit = 100.0f, Vector2 pivot = {0.5f, 0.5f});
// Whether `Load(path)` would find an image.
bool Exists(std::string_view path);
// A plainly drawn stand-in sprite.
std::shared_ptr<Sprite> Placeholder(std::string name, int width = 64, int height = 64, float pixelsPerUnit = 100.0f);
void ClearCache();
}  // namespace Sprites

}  // namespace engine
