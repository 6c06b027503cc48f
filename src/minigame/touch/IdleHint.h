#pragma once
// Guides a child who cannot read: when the game waits for a gesture and nobody has touched the
// screen for a few seconds, the hand tutorial shows that gesture (a tap or a drag) until the next
// touch, and the wait starts again.
#include <functional>
#include <initializer_list>
#include <optional>

#include "engine/core/core.h"
#include "minigame/touch/HandTutorial.h"

namespace game::Common::Scripts {

class IdleHint : public engine::Behaviour {
 public:
  // A tap when from and to are the same point (world positions).
  struct Gesture {
    engine::Vector3 from{0, 0, 0}, to{0, 0, 0};
  };
  // The gesture the game waits for now; none while it waits for nothing (a transition, an
  // animation, the end of the round).
  std::function<std::optional<Gesture>()> gesture;
  float idleSeconds = 4.0f;
  // When set, the gesture's points are in this transform's local space: a view that moves with
  // the camera keeps a tap hint in place on screen (the hand should hang under the same view; a
  // drag is played where it was when shown).
  engine::Ref<engine::Transform> frame;

  void Update() override;
  void OnDisable() override;
  bool Showing() const { return showing_; }

 private:
  void Hide();
  float idle_ = 0;
  bool showing_ = false;
  Gesture shown_;
};

// The hand the tutorial moves: a pointing hand over everything, its fingertip at the hand
// object's position, pressing while it is shown; hidden until a hint needs it.
HandTutorial* BuildHandTutorial(engine::Transform* parent = nullptr);
// The pointing hand the hints show: "Hand" under `parent`, its drawing "Picture" pressing over and
// over while shown, inactive until then; its animator also knows the given trigger parameters.
engine::GameObject* BuildPointingHand(engine::Transform* parent, std::initializer_list<const char*> triggers = {});

}  // namespace game::Common::Scripts
