#pragma once
// A pointing hand that shows a child where to tap or what to drag; the statics act on the last
// one that woke.
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace game::Common::Scripts {

class HandTutorial : public engine::Behaviour {
 public:
  static constexpr const char* DragId = "Drag";
  static int ClickAnimation();
  static int IdleAnimation();

  engine::Ref<engine::GameObject> _hand;
  engine::Ref<engine::Animator> _animator;
  engine::Sequence _sequence;

  void Awake() override;
  void OnDestroy() override;

  // Loops the hand from `from` to `to` (world positions) until Hide or the next Drag.
  static void Drag(engine::Vector3 from, engine::Vector3 to);
  static void Click(engine::Vector3 position);
  static void Hide();
  // Seconds one pass of a drag between the two points takes.
  static float DragDuration(engine::Vector3 from, engine::Vector3 to);
  static HandTutorial* instance() { return _instance.get(); }

 private:
  static inline engine::Ref<HandTutorial> _instance;
};

}  // namespace game::Common::Scripts
