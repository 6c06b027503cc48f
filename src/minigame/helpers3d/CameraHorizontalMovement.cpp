/*
 * Pans the camera along x with the first touch. A press records where finger and camera stood,
 * dragging moves the camera relative to those values, and release glides to the point
 * ReleaseTarget picks. Moves are tweens, so a press kills the one in flight before reading the
 * camera's position.
 */
#include "minigame/helpers3d/CameraHorizontalMovement.h"

#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/tween/tween.h"

namespace game::MavoCore3d::Utils {

using namespace engine;

void CameraHorizontalMovement::Awake() { _cameraTransform = transform(); }

void CameraHorizontalMovement::TweenTo(float x, float seconds) {
  tween::MoveX(_cameraTransform.get(), x, seconds).SetEase(Ease::OutSine);
}

// With stops at 0 and 7, a release at 3 snaps to 0: the distances are 3 and 4, and 3 is under the
// snap limit of 5.
float CameraHorizontalMovement::ReleaseTarget(float x, float startX, float elapsed) const {
  float nearest = x;
  // Without stops the nearest is where the camera stands, so it stays there.
  float best = _cameraStopPositions.empty() ? 0.0f : std::numeric_limits<float>::infinity();
  for (float stop : _cameraStopPositions) {
    const float d = std::fabs(stop - x);
    if (d < best) {
      best = d;
      nearest = stop;
    }
  }
  float target = 0;
  if (best < AUTO_SNAP_MIN_DIST) {
    target = nearest;
  } else {
    // With no stop in reach, going from 0 to 2 in 0.1 s gives a speed share of 2 / 0.1 / 50 = 0.4,
    // so the camera coasts 0.4 * 5 = 2 units further, to 4.
    const float moved = x - startX;
    const float direction = moved < 0 ? -1.0f : 1.0f;
    // A release in the same frame as the press has no speed to speak of.
    const float speed = elapsed > 0 ? Mathf::Clamp01(std::fabs(moved) / elapsed / MAX_SPEED_THRESHOLD) : 0.0f;
    target = x + speed * MAX_OFFSET_X * direction;
  }
  return Mathf::Clamp(target, _cameraMinX, _cameraMaxX);
}

void CameraHorizontalMovement::Update() {
  if (Input::touchCount() <= 0 || !_cameraTransform) return;
  const Touch touch = Input::GetTouch(0);
  Transform* cam = _cameraTransform.get();
  switch (touch.phase) {
    case TouchPhase::Began:
      tween::Kill(cam);
      _touchStartX = touch.position.x;
      _cameraStartX = cam->position().x;
      _startTime = static_cast<float>(Time::time());
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: {
      const float dx = touch.position.x - _touchStartX;
      // The camera goes against the finger: 200 pixels to the right aims it 200 * 0.01 = 2 units
      // left of its start.
      if (std::fabs(dx) < MOVE_START_THRESHOLD) break;
      const float x = Mathf::Clamp(_cameraStartX - dx * _cameraMoveSpeed, _cameraMinX, _cameraMaxX);
      TweenTo(x, 0.2f);
      break;
    }
    case TouchPhase::Ended:
    case TouchPhase::Canceled: {
      _touchStartX = 0;
      const float x = cam->position().x;
      _direction = x - _cameraStartX < 0 ? -1 : 1;
      const float target = ReleaseTarget(x, _cameraStartX, static_cast<float>(Time::time()) - _startTime);
      _endPosition = Vector3(target, cam->position().y, cam->position().z);
      tween::Kill(cam);
      TweenTo(target, 1.0f);
      break;
    }
  }
}

}  // namespace game::MavoCore3d::Utils
