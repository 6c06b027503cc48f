/*
 * Moves the object to the start point, then lets a coroutine carry it to the position the target
 * had when MoveTo was called.
 */
#include "templates/a2b_trail/A2BTrail.h"

#include <algorithm>

#include "engine/core/log.h"

namespace game::MavoBase::GameTemplates::Helper_::A2BTrail::Scripts {

void A2BTrail::MoveTo(engine::Transform* toTransform) {
  engine::Transform* from = _fromTransform.get();
  if (!from || !toTransform) {
    engine::log::Warning("A2BTrail on " + gameObject()->name() + ": no start point or no target");
    return;
  }
  // Two flights running together would both write the position each frame.
  if (flight_.IsRunning()) StopCoroutine(flight_);
  engine::Transform* self = transform();
  self->set_position(from->position());
  self->set_rotation(from->rotation());
  self->SetParent(from->parent(), true);
  self->SetAsLastSibling();
  flight_ = StartCoroutine(Fly(self->position(), toTransform->position()));
}

engine::Routine A2BTrail::Fly(engine::Vector3 a, engine::Vector3 b) {
  float t = 0;
  while (t < 1) {
    // Capped so the last step lands on 1: frames of 0.4 seconds give 0.4, 0.8, 1.
    t = std::min(1.0f, t + engine::Time::deltaTime());
    transform()->set_position(engine::Vec3::Slerp(a, b, t));
    co_await engine::WaitNextFrame();
  }
  transform()->set_position(b);
}

}  // namespace game::MavoBase::GameTemplates::Helper_::A2BTrail::Scripts
