/*
 * Passes a character's taps, knocks and idle moments to the shared handler, which Start looks up
 * before the idle routine first uses it; without a handler they do nothing.
 */
#include "templates/drag_and_bounce/DragAndBounce_Object.h"

#include "engine/core/random.h"

namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts {

using namespace engine;

void DragAndBounce_Object::Start() {
  _gameHandler = DragAndBounceGameHandler::Instance();
  _rb = GetComponent<Rigidbody2D>();
  StartCoroutine(IdleRoutine());
}

void DragAndBounce_Object::FixedUpdate() {
  if (Rigidbody2D* body = _rb.get()) {
    const Vector2 v = body->velocity();
    _velocityBeforeImpact = {v.x, v.y, 0};
  }
}

Routine DragAndBounce_Object::IdleRoutine() {
  // The upper bound is exclusive, hence the +1. Drawn once, the wait of 5 to 8 seconds stays the
  // same for this character's lifetime.
  _idleSeconds = Random::Range(MinIdleSeconds, MaxIdleSeconds + 1);
  for (;;) {
    if (DragAndBounceGameHandler* h = _gameHandler.get()) h->PlayRandomExpressionAnimation(gameObject());
    co_await WaitForSeconds(static_cast<float>(_idleSeconds));
  }
}

void DragAndBounce_Object::OnTap() {
  DragAndBounceGameHandler* h = _gameHandler.get();
  if (!h) return;
  h->PlayMovingAnimation(gameObject());
  h->onTapEvent.Invoke();
}

void DragAndBounce_Object::OnHit() {
  DragAndBounceGameHandler* h = _gameHandler.get();
  // Exactly 10 counts as hard: a velocity of (6, 8) has length 10 and plays the hit.
  if (!h || glm::length(_velocityBeforeImpact) < HitSpeed) return;
  h->PlayHitAnimation(gameObject());
  h->onHitEvent.Invoke();
}

}  // namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts
