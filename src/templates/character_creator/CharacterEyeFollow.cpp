/*
 * Moves both irises by one shared offset, towards the first touch in Update or towards a target in
 * a forced look. Each move starts from the rest positions taken at wake, so offsets do not add up
 * from frame to frame. A forced look raises the flag that Update checks, and a delayed call lowers
 * it again. ActiveEyeControl only relays to the eyes it last looked up, so the lookup has to run
 * before a forced look can have an effect.
 */
#include "templates/character_creator/CharacterEyeFollow.h"

#include <algorithm>

#include "common/extensions/BehaviourExtensions.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts {

using namespace engine;

void CharacterEyeFollow::Awake() {
  if (!_camera) _camera = Camera::main();
  if (_leftIris) _leftIrisCenterPosition = _leftIris->localPosition();
  if (_rightIris) _rightIrisCenterPosition = _rightIris->localPosition();
}

void CharacterEyeFollow::Update() {
  if (_blind || Input::touchCount() < 1) return;
  if (!_camera) _camera = Camera::main();
  Camera* cam = _camera.get();
  if (!cam) return;
  LookAt(cam->ScreenToWorldPoint({Input::GetTouch(0).position, 0.0f}));
}

void CharacterEyeFollow::OnDisable() {
  // The delayed end of a forced look dies with the object's routines: without this the eyes
  // would stay fixed for good once shown again.
  _blind = false;
}

void CharacterEyeFollow::LookAt(Vector3 point) {
  Transform* left = _leftIris.get();
  Transform* right = _rightIris.get();
  if (!left || !right) return;
  const Vector3 mid = (left->position() + right->position()) * 0.5f;
  // Depth is dropped, and both eyes share the direction from their midpoint, so they stay parallel
  // instead of squinting at a near point.
  const Vector3 d{point.x - mid.x, point.y - mid.y, 0.0f};
  const float dist = glm::length(d);
  // With a radius of 0.1, a point 0.5 away moves the irises 0.1, while one 0.04 away moves them
  // just 0.04.
  const float r = std::min(_irisFreeMoveRadius, dist);
  // A point right on the midpoint has no direction; the zero vector avoids dividing by zero and
  // sends the irises to rest.
  const Vector3 dir = dist > 0.00001f ? d / dist : Vector3(0.0f);
  tween::LocalMove(left, _leftIrisCenterPosition + dir * r, _irisMoveDuration);
  tween::LocalMove(right, _rightIrisCenterPosition + dir * r, _irisMoveDuration);
}

void CharacterEyeFollow::ForceLookAt(Transform* target) {
  if (!target) return;
  _blind = true;
  LookAt(target->position());
  Ref<CharacterEyeFollow> self(this);
  Library::Extensions::BehaviourExtensions::Invoke(
      this, [self] {
        if (self) self->_blind = false;
      },
      _irisMoveDuration + _forceLookLockout);
}

void ActiveEyeControl::GetActiveEye() {
  Transform* heads = _headParentTransform.get();
  // Without a head parent the reference is cleared, and later forced looks do nothing.
  _activeEye = heads ? heads->gameObject()->GetComponentInChildren<CharacterEyeFollow>() : nullptr;
}

void ActiveEyeControl::ForceLookAt(Transform* target) {
  if (CharacterEyeFollow* eye = _activeEye.get()) eye->ForceLookAt(target);
}

}  // namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts
