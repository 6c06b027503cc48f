/*
 * Builds and plays a tween to a local pose. Play, which Start calls when AutoPlay is set, passes
 * the component's fields to PoseSequence and hooks its two events to the result. PoseSequence is
 * static, so other code can pose a transform without this component.
 */
#include "minigame/cooking/MoveRotateAndScale.h"

#include "minigame/touch/TransformTweens.h"

namespace game {

engine::Sequence MoveRotateAndScale::PoseSequence(engine::Transform* target, engine::Vector3 localPosition,
                                                  engine::Vector3 localEulerAngles, engine::Vector3 localScale,
                                                  float duration) {
  // What else moves the object (the finger's last drag step, a reset) would fight the pose.
  MavoBase::GameUtils::Scripts::TransformTweens::KillAll(target);
  engine::Sequence s = engine::tween::NewSequence();
  s.Append(engine::tween::LocalMove(target, localPosition, duration));
  // Join runs beside the append, so the whole takes 0.5 s at the default duration, not 1.5 s.
  s.Join(engine::tween::LocalRotate(target, localEulerAngles, duration));
  s.Join(engine::tween::Scale(target, localScale, duration));
  MavoBase::GameUtils::Scripts::TransformTweens::Track(target, s);
  return s;
}

void MoveRotateAndScale::Start() {
  if (AutoPlay) Play();
}

void MoveRotateAndScale::Play() {
  engine::Sequence s = PoseSequence(transform(), LocalPosition, LocalEulerAngles, LocalScale, Duration);
  // The sequence can outlive the component, so the callbacks hold a Ref and test it instead of
  // capturing a bare this.
  s.OnStart([self = engine::Ref<MoveRotateAndScale>(this)] {
    if (self) self->OnStart.Invoke();
  });
  s.OnComplete([self = engine::Ref<MoveRotateAndScale>(this)] {
    if (self) self->OnComplete.Invoke();
  });
}

}  // namespace game
