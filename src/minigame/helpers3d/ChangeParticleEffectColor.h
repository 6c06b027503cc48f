#pragma once
// Recolours the particle system on its object from colours and gradients written as text, so
// scene events can pass them.
#include <optional>
#include <string_view>

#include "engine/core/core.h"
#include "engine/render/gradient.h"

namespace game::MavoCore3d::Utils {

class ChangeParticleEffectColor : public engine::Behaviour {
 public:
  engine::Color StartColor = engine::Color::white();
  engine::Gradient ColorOverLifetime;

  void ChangeColors();
  // "RRGGBB" or "RRGGBBAA".
  void ChangeStartColor(std::string_view hex);
  // "colour_time_colour_time-alpha_time_alpha_time", e.g. "FF0000_0_0000FF_1-1_0_0_1".
  void ChangeColorOverLifetime(std::string_view text);

  // White (and a log line) when the text is not six or eight hexadecimal digits.
  static engine::Color GetColorFromHex(std::string_view hex);
  static std::optional<engine::Color> ParseHex(std::string_view hex);
  static std::optional<engine::Gradient> ParseGradient(std::string_view text);
};

}  // namespace game::MavoCore3d::Utils
