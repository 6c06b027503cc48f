/*
 * Three behaviours that steer tweens: one listens for new tweens and kills them, one owns a fill
 * tween that it restarts on each play, and one writes a target's position into an animation's end
 * value.
 */
#include "minigame/helpers3d/TweenExtensions.h"

#include "engine/tween/tween_animation.h"
#include "engine/ui/graphic.h"

namespace game::MavoCore3d::Utils::TweenExtensions {

using namespace engine;

void TweenDisabler::DisableTween() {
  // The token doubles as the "already disabled" mark, so repeated calls add no second listener.
  // ReEnableTween empties it so that this can work again.
  if (!_tweenAnimation || _listener) return;
  _tweenAnimation->hasOnTweenCreated = true;
  _listener = _tweenAnimation->onTweenCreated.AddListener(this, [this] { DestroyTween(); });
}

void TweenDisabler::ReEnableTween() {
  if (!_tweenAnimation) return;
  _tweenAnimation->hasOnTweenCreated = false;
  if (_listener) _tweenAnimation->onTweenCreated.RemoveListener(_listener);
  _listener = {};
}

void TweenDisabler::DestroyTween() {
  if (_tweenAnimation) _tweenAnimation->tween.Kill(false);
}

void TweenImageFill::Start() {
  _image = GetComponent<Image>();
  if (AutoPlay) Play();
}

void TweenImageFill::Play() {
  if (!_image) _image = GetComponent<Image>();
  if (!_image) {
    log::Warning("TweenImageFill on " + gameObject()->name() + " has no image to fill");
    return;
  }
  // An earlier run must end first, or two tweens would write the same fill amount.
  _tween.Kill(false);
  Image* img = _image.get();
  img->set_fillAmount(0);
  _tween = tween::To<float>(
               img, [img] { return img->fillAmount(); }, [img](float v) { img->set_fillAmount(v); }, 1.0f, Duration)
               .SetEase(Ease)
               .OnStart([this] { OnStart.Invoke(); })
               .OnComplete([this] { OnComplete.Invoke(); });
}

void TweenPositionProvider::FetchPosition() {
  if (!_tweenAnimation || !_targetTransform) return;
  // The animation moves its target (or its own object) in that object's parent space.
  Component* target = _tweenAnimation->target ? _tweenAnimation->target.get() : _tweenAnimation.get();
  Transform* parent = target->transform()->parent();
  const Vector3 world = _targetTransform->position();
  // With an unrotated, unscaled parent at x = 10, a target at world x = 12 gives 2. The offset is
  // added after the conversion, so it is measured in the parent's space.
  const Vector3 p = (parent ? parent->InverseTransformPoint(world) : world) + _offset;
  Vector3& end = _tweenAnimation->endValueV3;
  // An axis that is switched off keeps the end value it already had.
  if (_x) end.x = p.x;
  if (_y) end.y = p.y;
  if (_z) end.z = p.z;
}

}  // namespace game::MavoCore3d::Utils::TweenExtensions
