#pragma once
// A copy of a picture keeping only the texels near one colour (the others transparent black).
#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace game::MavoBase::GameTemplates::Coloring {

class FilterTexture {
 public:
  FilterTexture(const engine::Texture2D& texture, engine::Color32 colour, int tolerance);
  ~FilterTexture();
  FilterTexture(const FilterTexture&) = delete;
  FilterTexture& operator=(const FilterTexture&) = delete;

  const std::shared_ptr<engine::Texture2D>& GetTexture() const { return _textureCopy; }
  void Dispose();

 private:
  std::shared_ptr<engine::Texture2D> _textureCopy;
};

}  // namespace game::MavoBase::GameTemplates::Coloring
