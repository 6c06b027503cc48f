/*
 * Moves a character along a smooth path and keeps the line's fill and the character's facing in
 * step with it. CreatePath comes first, as it sets the path and the length that Advance measures
 * against. Advance and Orient share distanceTravelled, so Orient uses the new position's heading
 * when it is called after Advance.
 */
#include "templates/path_tracing/PathFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/render/effect_materials.h"

namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts {

using namespace engine;

void PathFollower::CreatePath(const std::vector<Vector3>& points) {
  _pathHolder = splines::CatmullRomPath(points, false);
  totalDistance = _pathHolder.length();
}

// With a start scale of 2, a current -0.4 becomes -2 and a current 0 becomes 2.
void PathFollower::ResetScale() {
  const Vector3 s = transform()->localScale();
  auto sized = [](float current, float init) { return current < 0 ? -std::fabs(init) : std::fabs(init); };
  transform()->set_localScale({sized(s.x, _initScale.x), sized(s.y, _initScale.y), sized(s.z, _initScale.z)});
}

bool PathFollower::Advance(float dt) {
  distanceTravelled += speed * dt;
  transform()->set_position(_pathHolder.PointAtDistance(distanceTravelled));
  if (LineRenderer* line = _lineRenderer.get())
    if (Material* m = line->sharedMaterial().get())
      // A path of no length is filled at once rather than divided by zero.
      m->SetFloat(props::kFillingValue, totalDistance > 0 ? -distanceTravelled / totalDistance : -1.0f);
  // The fill runs from 0 down to -1 at the end: 3 units of a 12 unit path give -0.25.
  // distanceTravelled itself isn't clamped and can pass totalDistance.
  return distanceTravelled >= totalDistance;
}

void PathFollower::Orient(float dt) {
  if (rotationType == RotationType::NoRotation) return;
  direction = _pathHolder.DirectionAtDistance(distanceTravelled);
  const float heading = std::atan2(direction.y, direction.x) * Mathf::Rad2Deg;
  if (rotationType == RotationType::RotateWithPath) {
    angle = heading;
  } else {
    // Brings the heading from -180..180 into 0..360, so that the left-facing half is one range:
    // -135 becomes 225.
    const float a = std::fmod(heading + 360.0f, 360.0f);
    if (a > 90.0f && a < 270.0f) {
      // Mirroring x already turns the character to the left, and the extra half turn makes up for
      // it. A heading of 135 gives an angle of 315, which is 45 degrees of tilt instead of a
      // character on its head.
      angle = a + 180.0f;
      targetScale = {-_initScale.x, _initScale.y, _initScale.z};
    } else {
      angle = a;
      targetScale = _initScale;
    }
    // The scale closes a share of the gap each frame, 0.1 of it at scaleSpeed 5 and dt 0.02. The
    // clamp keeps a long frame from overshooting the target.
    const float f = std::clamp(dt * scaleSpeed, 0.0f, 1.0f);
    const Vector3 s = transform()->localScale();
    transform()->set_localScale(s + (targetScale - s) * f);
  }
  transform()->set_rotation(Quat::AngleAxis(angle, {0, 0, 1}));
}

}  // namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts
