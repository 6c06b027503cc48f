/*
 * Draws a level's random values; the ends of a range may be given in either order.
 */
#include "templates/tap_in_time/TapInTimeDifficulty.h"

#include <algorithm>

#include "engine/core/random.h"

namespace game::MavoBase::GameTemplates::Tap_In_Time::Scripts {

namespace {
float Between(engine::Vector2 range) {
  return engine::Random::Range(std::min(range.x, range.y), std::max(range.x, range.y));
}
}  // namespace

float TapInTimeDifficulty::GetRandomSpeed() const { return Between(speedRange); }

float TapInTimeDifficulty::GetRandomGreenAreaSize() const { return Between(greenAreaSizeRange); }

float TapInTimeDifficulty::GetRandomGreenAreaPosition(float greenAreaSize) {
  // A width of 0.4 gives 0.5 - 0.2 = 0.3, so the centre lies between -0.3 and 0.3; a full-width
  // area can only sit at 0.
  const float half = 0.5f - std::clamp(greenAreaSize, 0.0f, 1.0f) / 2;
  return engine::Random::Range(-half, half);
}

}  // namespace game::MavoBase::GameTemplates::Tap_In_Time::Scripts
