#pragma once
// Flies its object from a start point to a target along an arc (the spherical interpolation of
// the two positions), over one second.
#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::Helper_::A2BTrail::Scripts {

class A2BTrail : public engine::Behaviour {
 public:
  // Starts at the start point and flies to where the target is now; a flight under way is
  // dropped for the new one.
  void MoveTo(engine::Transform* toTransform);
  // Scene data: the start point.
  void SetFromTransform(engine::Transform* from) { _fromTransform = from; }
  bool IsFlying() const { return flight_.IsRunning(); }

 private:
  engine::Routine Fly(engine::Vector3 a, engine::Vector3 b);
  engine::Ref<engine::Transform> _fromTransform;
  engine::Coroutine flight_;
};

}  // namespace game::MavoBase::GameTemplates::Helper_::A2BTrail::Scripts
