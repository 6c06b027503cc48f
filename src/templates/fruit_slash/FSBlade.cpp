#include "templates/fruit_slash/FSBlade.h"

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace game::MavoBase::GameTemplates::FruitSlash2D::Scripts {

using namespace engine;

void FSBlade::Awake() {
  SingletonBehaviour::Awake();
  _rb = GetComponent<Rigidbody2D>();
  _circleCollider = GetComponent<CircleCollider2D>();
  _cam = Camera::main();
  if (!_rb || !_circleCollider) log::Warning("FSBlade '" + gameObject()->name() + "': needs a Rigidbody2D and a CircleCollider2D");
}

Vector3 FSBlade::PointerWorld() const {
  Camera* cam = _cam ? _cam.get() : Camera::main();
  if (!cam) return transform()->position();
  Vector3 p = cam->ScreenToWorldPoint(Input::mousePosition());
  p.z = 0;
  return p;
}

void FSBlade::Update() {
  if (IsCutting) {
    const Vector3 p = PointerWorld();
    if (Rigidbody2D* body = _rb.get())
      body->set_position({p.x, p.y});
    else
      transform()->set_position(p);
    if (CircleCollider2D* c = _circleCollider.get()) c->set_enabled(true);
  }
  if (Input::touchCount() == 0) return;
  switch (Input::GetTouch(0).phase) {
    case TouchPhase::Began:
      StartCutting();
      break;
    // A gesture the system takes away ends the swipe as a lifted finger does.
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      StopCutting();
      break;
    default:
      break;
  }
}

void FSBlade::StartCutting() {
  // A new swipe before the old one was seen to end leaves the old trail behind first.
  if (_currentBladeTrail) StopCutting();
  IsCutting = true;
  const Vector3 p = PointerWorld();
  transform()->set_position(p);
  if (Rigidbody2D* body = _rb.get()) body->set_position({p.x, p.y});
  if (bladeTrailTemplate) _currentBladeTrail = Instantiate(bladeTrailTemplate, transform());
  if (CircleCollider2D* c = _circleCollider.get()) c->set_enabled(false);
}

void FSBlade::StopCutting() {
  IsCutting = false;
  // Resting, the blade cuts nothing: a fruit flying into it finds no collider.
  if (CircleCollider2D* c = _circleCollider.get()) c->set_enabled(false);
  GameObject* trail = _currentBladeTrail.get();
  _currentBladeTrail = nullptr;
  if (!trail) return;
  trail->transform()->SetParent(nullptr, true);
  Destroy(trail, TrailLingerSeconds);
}

void FSBlade::OnDisable() {
  if (IsCutting || _currentBladeTrail) StopCutting();
}

}  // namespace game::MavoBase::GameTemplates::FruitSlash2D::Scripts
