#pragma once
// One difficulty of the tap-in-time bar: the ranges a level's arrow speed and green-area width
// are drawn from (x the minimum, y the maximum, both included).
#include "engine/core/math.h"

namespace game::MavoBase::GameTemplates::Tap_In_Time::Scripts {

struct TapInTimeDifficulty {
  engine::Vector2 speedRange{1.0f, 1.0f};
  engine::Vector2 greenAreaSizeRange{0.5f, 0.5f};

  float GetRandomSpeed() const;
  float GetRandomGreenAreaSize() const;
  // A centre that keeps an area `greenAreaSize` wide (a share of the bar, held to 0..1)
  // inside the bar, whose ends are at -0.5 and 0.5: uniform over the places it fits.
  static float GetRandomGreenAreaPosition(float greenAreaSize);
};

}  // namespace game::MavoBase::GameTemplates::Tap_In_Time::Scripts
