#pragma once
// The brush of the next stroke or bucket fill, copied whole wherever it goes.
#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace game::MavoBase::GameTemplates::Coloring {

struct BrushData {
  engine::Color BrushColor{0, 0, 0, 0};
  float BrushSize = 0;
  bool UsePattern = false;
  std::shared_ptr<engine::Texture> PatternTexture;
  engine::Vector2 PatternScale{0, 0};
  bool UseGradient = false;
  float GradientSize = 0;
  engine::Color GradientColor{0, 0, 0, 0};
  std::shared_ptr<engine::Texture> GradientBrushTexture;
};

}  // namespace game::MavoBase::GameTemplates::Coloring
