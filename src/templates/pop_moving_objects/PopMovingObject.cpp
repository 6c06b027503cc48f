/*
 * Keeps a body drifting and pops it on a tap. Awake looks up the body and the handler, Update
 * sends the body off anew when it has become too slow, and OnTap raises onPopped, destroys the
 * object and tells the handler, which adds the star.
 */
#include "templates/pop_moving_objects/PopMovingObject.h"

#include "templates/pop_moving_objects/PopMovingObjectsHandler.h"
#include "engine/core/log.h"

namespace game::MavoBase::GameTemplates::Pop_Moving_Objects::Scripts {

using namespace engine;

void PopMovingObject::Awake() {
  Entity::Awake();
  _physicsBody2D = GetComponent<Rigidbody2D>();
  _popMovingObjectsHandler = GetComponentInParent<PopMovingObjectsHandler>();
  if (!_physicsBody2D) log::Warning("PopMovingObject: " + gameObject()->name() + " has no 2D body and cannot move");
  onTap.AddListener(this, [this] { OnTap(); });
}

void PopMovingObject::Initialize(float speed, Vector2 direction) {
  // A zero direction leaves the body at rest; with a least speed above 0, Update then draws again.
  if (Rigidbody2D* body = _physicsBody2D.get()) body->set_velocity(direction * speed);
}

void PopMovingObject::Update() {
  Rigidbody2D* body = _physicsBody2D.get();
  PopMovingObjectsHandler* handler = _popMovingObjectsHandler.get();
  if (_popped || !body || !handler) return;
  if (glm::length(body->velocity()) < handler->minMaxSpeed.x)
    Initialize(handler->RandomSpeed(), PopMovingObjectsHandler::RandomDirection());
}

void PopMovingObject::OnTap() {
  if (_popped) return;
  // Set before the event is raised, so a listener that leads back here finds the object already
  // popped.
  _popped = true;
  onPopped.Invoke();
  Destroy(gameObject());
  if (PopMovingObjectsHandler* handler = _popMovingObjectsHandler.get()) handler->OnTap();
}

}  // namespace game::MavoBase::GameTemplates::Pop_Moving_Objects::Scripts
