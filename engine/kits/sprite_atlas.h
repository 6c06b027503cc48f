#pragma once
// A set of named sprites cut from one texture, as the catalogue's "SpriteAtlas" kind loads it
// from a description file:
//
//   { "texture": "ui.png", "pixelsPerUnit": 100,
//     "sprites": [ { "name": "star", "x": 0, "y": 0, "width": 32, "height": 32, "pivotX": 0.5, "pivotY": 0.5 } ] }
//
// The texture path is relative to the description's folder and must stay inside it; rectangles
// are in texture pixels from the lower-left corner.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

class SpriteAtlas : public Object {
 public:
  SpriteAtlas(std::shared_ptr<Texture2D> texture, std::vector<std::shared_ptr<Sprite>> sprites)
      : texture_(std::move(texture)), sprites_(std::move(sprites)) {}

  int spriteCount() const { return static_cast<int>(sprites_.size()); }
  // The first sprite of that name; null when none.
  std::shared_ptr<Sprite> GetSprite(std::string_view name) const {
    for (auto& s : sprites_)
      if (s->name() == name) return s;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return sprites_; }
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }

 private:
  std::shared_ptr<Texture2D> texture_;
  std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
