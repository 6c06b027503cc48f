#pragma once
// An entity that raises onTap for a quick press and release (under 0.2 s) on its collider.
#include "minigame/touch/Entity.h"
#include "engine/input/event_system.h"

namespace game::MavoBase::GameUtils::Scripts {

class Tappable : public Entity, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  static constexpr float MaxTapSeconds = 0.2f;

  engine::Event<> onTap;
  bool isTappable = true;

  // A plain operation for code and scene wiring (the event system does not click a tappable):
  // raises onTap whatever the time and the flag.
  virtual void OnPointerClick(engine::PointerEventData* pointer);
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void SetIsTappable(bool value) { isTappable = value; }
  void IsTappable(bool value) { isTappable = value; }

 private:
  float _pointerDownTime = 0.0f;
};

}  // namespace game::MavoBase::GameUtils::Scripts
