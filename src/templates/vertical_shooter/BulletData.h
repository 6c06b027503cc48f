#pragma once
// One volley of the shooter: where its bullets leave from, in which direction and how hard.
#include <vector>

#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts {

struct BulletData {
  // One bullet per offset, at the player's position plus the offset.
  std::vector<engine::Vector3> BulletLocations{engine::Vector3{0, 0, 0}};
  // What is copied to make a bullet (it carries a Vertical2dShooter_Bullet).
  engine::Prefab BulletObject;
  // Degrees; 0 is straight up, positive turns right.
  float Rotation = 0;
  // One bullet: a random turn of up to this either side. Several: a fan from -this to +this.
  float RotationDeviation = 0;
  // The push given to each bullet, and its random change either way.
  float Speed = 100;
  float SpeedDeviation = 0;
  // Volleys a second at most.
  float FireRate = 1;
  // Most bullets the pool keeps.
  int MaxCount = 20;

  // The angle of bullet `index` of `count` in degrees, `random` in -1..1 for a single bullet.
  float AngleOf(int index, int count, float random) const;
};

}  // namespace game::MavoBase::GameTemplates::Vertical2dShooter::Scripts
