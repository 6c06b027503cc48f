#pragma once
// Pans the camera sideways with a finger: nothing before a 100-pixel swipe, then it follows;
// on release it snaps to a near stop or coasts on with the swipe's speed, within its limits.
#include <vector>

#include "engine/core/core.h"

namespace game::MavoCore3d::Utils {

class CameraHorizontalMovement : public engine::Behaviour {
 public:
  static constexpr float MOVE_START_THRESHOLD = 100;
  static constexpr float MAX_SPEED_THRESHOLD = 50;
  static constexpr float MAX_OFFSET_X = 5;
  static constexpr float AUTO_SNAP_MIN_DIST = 5;

  float _cameraMoveSpeed = 0.01f;
  float _cameraMinX = -10;
  float _cameraMaxX = 10;
  std::vector<float> _cameraStopPositions;

  engine::Vector3 endPosition() const { return _endPosition; }
  // Where a release at camera x `x` sends the camera, the swipe having started at `startX`
  // `elapsed` seconds ago.
  float ReleaseTarget(float x, float startX, float elapsed) const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void TweenTo(float x, float seconds);
  int _direction = 1;
  float _touchStartX = 0, _cameraStartX = 0, _startTime = 0;
  engine::Vector3 _endPosition{0.0f};
  engine::Ref<engine::Transform> _cameraTransform;
};

}  // namespace game::MavoCore3d::Utils
