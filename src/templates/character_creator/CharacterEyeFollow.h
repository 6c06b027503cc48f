#pragma once
// The irises of a creator or dress-up character look towards the finger while it touches the
// screen; a scene event can make them look at an object for a moment (a part just changed),
// during which the finger is not followed.
#include "engine/core/core.h"
#include "engine/render/camera.h"

namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts {

class CharacterEyeFollow : public engine::Behaviour {
 public:
  // Scene data: the irises, moved in their parents' local space.
  engine::Ref<engine::Transform> _leftIris, _rightIris;
  // The farthest an iris moves from where it rests.
  float _irisFreeMoveRadius = 0.1f;
  float _irisMoveDuration = 0.1f;
  // Seconds after a forced look's move during which the finger is ignored.
  float _forceLookLockout = 1.0f;
  engine::Ref<engine::Camera> _camera;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  // Both irises turn towards a world point, by the same offset.
  void LookAt(engine::Vector3 point);
  // Looks at the target now and ignores the finger for the move and the lockout.
  void ForceLookAt(engine::Transform* target);
  bool Blind() const { return _blind; }
  engine::Vector3 LeftRest() const { return _leftIrisCenterPosition; }
  engine::Vector3 RightRest() const { return _rightIrisCenterPosition; }

 private:
  bool _blind = false;
  engine::Vector3 _leftIrisCenterPosition{0.0f}, _rightIrisCenterPosition{0.0f};
};

// Sits above interchangeable heads and passes a forced look to the eyes of the head shown.
class ActiveEyeControl : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> _headParentTransform;

  // Bound after a head is switched: the first eyes on the head parent or its active descendants.
  void GetActiveEye();
  void ForceLookAt(engine::Transform* target);
  CharacterEyeFollow* ActiveEye() const { return _activeEye.get(); }

 private:
  engine::Ref<CharacterEyeFollow> _activeEye;
};

}  // namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts
