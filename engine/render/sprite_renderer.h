#pragma once
// Sprites in the world, and sprite masks.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

// Draws a sprite in the world, tinted and flipped.
class SpriteRenderer : public Renderer {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void set_sprite(std::shared_ptr<Sprite> s) {
    sprite_ = std::move(s);
    shape_.worldVersion = 0;
  }
  // Tint, multiplied with the texture (alpha included).
  Color color() const { return color_; }
  void set_color(const Color& c) { color_ = c; }
  // Mirror the picture about the pivot.
  bool flipX = false;
  bool flipY = false;

  Bounds bounds() const override;
  bool HasGeometry() const override;
  void BuildDrawItems(DrawContext& ctx) const override;
  // The four world-space corners as drawn (lower-left, lower-right, upper-right, upper-left).
  std::array<Vector3, 4> WorldCorners() const;

 private:
  // World corners and bounds as last worked out, kept while the transform's world pose, the
  // sprite and the flips stay the same (a still sprite does no matrix work per frame).
  struct Shape {
    uint64_t worldVersion = 0;
    uint64_t stage = 0;  // render stage it was last checked in
    const Sprite* sprite = nullptr;
    bool flipX = false, flipY = false;
    std::array<Vector3, 4> corners{};
    Bounds bounds;
  };
  // Needs a sprite and a transform.
  const Shape& CurrentShape(const Transform& t) const;
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::white();
  mutable Shape shape_;
};

// Lets masked sprites through where its sprite's alpha is above the cutoff. Without a custom
// range it acts on every masked renderer (of its own sorting group when it sits in one); with
// one, on those whose layer and order lie above the back and up to the front.
class SpriteMask : public Renderer {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void set_sprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  float alphaCutoff = 0.2f;
  bool isCustomRangeActive = false;
  std::string frontSortingLayerName = "Default";
  int frontSortingOrder = 0;
  std::string backSortingLayerName = "Default";
  int backSortingOrder = 0;

  Bounds bounds() const override;
  bool HasGeometry() const override;
  bool IsMask() const override { return true; }
  void BuildDrawItems(DrawContext&) const override {}
  // Adds the mask's quad to `frame`; false when there is nothing to mask with.
  bool BuildMask(RenderFrame& frame, MaskShape& out) const;
  // Whether this mask acts on a renderer at `layer`/`order` inside `group` (innermost, may be null).
  bool Affects(int layer, int order, const SortingGroup* group) const;

 private:
  std::shared_ptr<Sprite> sprite_;
};

}  // namespace engine
