#pragma once
// One drifting object of the pop game: its body keeps at least the handler's least speed (a
// collision that slows it sends it off again); a tap pops it.
#include "minigame/touch/Tappable.h"
#include "engine/physics2d/rigidbody2d.h"

namespace game::MavoBase::GameTemplates::Pop_Moving_Objects::Scripts {

class PopMovingObjectsHandler;

class PopMovingObject : public GameUtils::Scripts::Tappable {
 public:
  engine::Event<> onPopped;

  void Initialize(float speed, engine::Vector2 direction);
  // Pops the object: gone, one star more. Once only: taps that reach it before its removal at
  // the end of the frame count for nothing.
  void OnTap();
  bool Popped() const { return _popped; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Rigidbody2D> _physicsBody2D;
  engine::Ref<PopMovingObjectsHandler> _popMovingObjectsHandler;
  bool _popped = false;
};

}  // namespace game::MavoBase::GameTemplates::Pop_Moving_Objects::Scripts
