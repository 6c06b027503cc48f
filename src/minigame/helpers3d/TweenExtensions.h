#pragma once
// Helpers on scene-set tween animations: holding one back, filling an image, and aiming a move
// at another object's position.
#include "engine/core/core.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {
class Image;
class TweenAnimation;
}  // namespace engine

namespace game::MavoCore3d::Utils::TweenExtensions {

// Keeps a tween animation from running: each tween it makes is killed at once.
class TweenDisabler : public engine::Behaviour {
 public:
  engine::Ref<engine::TweenAnimation> _tweenAnimation;
  void DisableTween();
  void ReEnableTween();
  void DestroyTween();

 private:
  engine::ListenerToken _listener;
};

class TweenImageFill : public engine::Behaviour {
 public:
  float Duration = 1;
  bool AutoPlay = false;
  engine::Ease Ease = engine::Ease::Linear;
  engine::Event<> OnStart, OnComplete;
  void Play();

 protected:
  void Start() override;

 private:
  engine::Ref<engine::Image> _image;
  engine::Tween _tween;
};

class TweenPositionProvider : public engine::Behaviour {
 public:
  engine::Ref<engine::TweenAnimation> _tweenAnimation;
  engine::Ref<engine::Transform> _targetTransform;
  engine::Vector3 _offset{0.0f};
  bool _x = true, _y = true, _z = true;
  void FetchPosition();
};

}  // namespace game::MavoCore3d::Utils::TweenExtensions
