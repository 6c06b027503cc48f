#pragma once
// The hand that shows an idle child what to do next: after `idleSeconds` without a touch it asks
// its game for a hint (a tap at a point, or a drag from one point to another) and plays it on
// the kit's hand until the next touch.
#include <functional>

#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

class IdleHint : public engine::Behaviour {
 public:
  struct Hint {
    engine::Vector3 from{0.0f};
    engine::Vector3 to{0.0f};
    bool drag = false;
  };

  float idleSeconds = 4.0f;
  // False when there is nothing to show now (a turn playing, the game over).
  std::function<bool(Hint&)> nextHint;

  void Update() override;
  void OnDisable() override;
  bool Showing() const { return _showing; }
  // Starts the idle count again (the game changed what it waits for).
  void Restart();

  // The kit's hand under `parent`, drawn over everything, hidden until a hint shows it.
  static engine::GameObject* BuildHand(engine::Transform* parent, float height = 1.6f);

 private:
  float _idle = 0.0f;
  bool _showing = false;
};

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
