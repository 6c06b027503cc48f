#pragma once
// A reusable tween of its object to a local pose: position, rotation and scale together.
#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace game {

class MoveRotateAndScale : public engine::Behaviour {
 public:
  engine::Vector3 LocalPosition{0.0f};
  engine::Vector3 LocalEulerAngles{0.0f};
  engine::Vector3 LocalScale{1.0f};
  float Duration = 0.5f;
  bool AutoPlay = false;
  engine::Event<> OnStart;
  engine::Event<> OnComplete;

  void Play();

  // The move, turn and scale of `target` to a local pose over `duration`, started together.
  static engine::Sequence PoseSequence(engine::Transform* target, engine::Vector3 localPosition,
                                       engine::Vector3 localEulerAngles, engine::Vector3 localScale, float duration);

 protected:
  void Start() override;
};

}  // namespace game
