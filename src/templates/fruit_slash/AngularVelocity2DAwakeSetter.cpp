/*
 * Sets a body's spin and velocity once, in Start, falling back to the Rigidbody2D on its own
 * object and only warning when there is none.
 */
#include "templates/fruit_slash/AngularVelocity2DAwakeSetter.h"

#include "engine/core/log.h"

namespace game::MavoBase::GameTemplates::FruitSlash2D {

using namespace engine;

void AngularVelocity2DAwakeSetter::Start() {
  if (!rb) rb = GetComponent<Rigidbody2D>();
  Rigidbody2D* body = rb.get();
  if (!body) {
    log::Warning("AngularVelocity2DAwakeSetter '" + gameObject()->name() + "': no body to set");
    return;
  }
  body->set_angularVelocity(angularVelocity);
  body->set_velocity(velocity);
}

}  // namespace game::MavoBase::GameTemplates::FruitSlash2D
