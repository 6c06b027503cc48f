/*
 * Works out a bullet's angle: a random turn for a single one, even steps across the fan for
 * several.
 */
#include "templates/vertical_shooter/BulletData.h"

namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts {

float BulletData::AngleOf(int index, int count, float random) const {
  if (count < 2) return Rotation + random * RotationDeviation;
  // With count 3, Rotation 0 and RotationDeviation 30, the indices 0, 1 and 2 give -30, 0 and 30.
  return Rotation - RotationDeviation + 2.0f * RotationDeviation * static_cast<float>(index) / static_cast<float>(count - 1);
}

}  // namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts
