/*
 * Gives the body a fresh push and spin at each enable, using the Rigidbody2D cached in Awake;
 * without one, OnEnable and UpdateBodyType leave everything as it is.
 */
#include "templates/basket_catch/SimpleRigidbody2D.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game::MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts {

using namespace engine;

void SimpleRigidbody2D::Awake() {
  _rigidbody2D = GetComponent<Rigidbody2D>();
  if (!_rigidbody2D) log::Warning("SimpleRigidbody2D: " + gameObject()->name() + " has no Rigidbody2D");
}

void SimpleRigidbody2D::OnEnable() {
  Rigidbody2D* body = _rigidbody2D.get();
  if (!body) return;
  if (haveInitialDeviation) {
    // Clears leftover motion, so an object enabled again does not add the new push to its old
    // speed.
    body->set_velocity({0, 0});
    const float d = Random::Range(std::min(minDeviation, maxDeviation), std::max(minDeviation, maxDeviation));
    // The downward part is always the full force and only the sideways part varies: force 2 with d
    // 0.5 gives (1, -2). As an impulse, its effect on speed depends on the body's mass.
    body->AddForce({d * force, -force}, ForceMode2D::Impulse);
  }
  if (haveInitialAngularVelocity)
    body->set_angularVelocity(Random::Range(std::min(angularVelocityRange.x, angularVelocityRange.y),
                                            std::max(angularVelocityRange.x, angularVelocityRange.y)));
}

// The match is exact and case-sensitive, so "dynamic" is refused.
void SimpleRigidbody2D::UpdateBodyType(std::string_view name) {
  RigidbodyType2D type;
  if (name == "Dynamic")
    type = RigidbodyType2D::Dynamic;
  else if (name == "Kinematic")
    type = RigidbodyType2D::Kinematic;
  else if (name == "Static")
    type = RigidbodyType2D::Static;
  else {
    log::Error("SimpleRigidbody2D: \"" + std::string(name) + "\" names no body type");
    return;
  }
  if (Rigidbody2D* body = _rigidbody2D.get()) body->set_bodyType(type);
}

}  // namespace game::MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts
