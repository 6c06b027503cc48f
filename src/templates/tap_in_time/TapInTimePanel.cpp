/*
 * Swings an arrow with a coroutine that advances a phase each frame, and judges a stop by
 * comparing the boxes of two colliders. Awake looks those colliders up through the two transforms,
 * so both must be assigned before it runs. The phase lives in the object and not in the coroutine,
 * so stopping and starting again keeps the arrow's place.
 */
#include "templates/tap_in_time/TapInTimePanel.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/core/time.h"

namespace game::MavoBase::GameTemplates::Tap_In_Time::Scripts {

using namespace engine;

void TapInTimePanel::Awake() {
  if (arrowTransform) arrowCollider = arrowTransform->GetComponent<Collider2D>();
  if (greenAreaTransform) greenAreaCollider = greenAreaTransform->GetComponent<Collider2D>();
  if (!arrowCollider || !greenAreaCollider) log::Error("TapInTimePanel: the arrow or the green area has no 2D collider; no tap can hit");
}

void TapInTimePanel::StartMoving(float speed) {
  // Two swings running together would both add to the same phase, and the arrow would move faster
  // than the speed asked for.
  if (_movementRoutine.IsRunning()) StopCoroutine(_movementRoutine);
  // The swing carries on from its phase: a new level's speed does not make the arrow jump.
  _movementRoutine = StartCoroutine(Swing(speed));
}

Routine TapInTimePanel::Swing(float speed) {
  while (true) {
    // At speed 2 the phase gains one radian a second, so a full swing there and back takes about
    // 6.28 seconds.
    _phase += Time::deltaTime() * speed * 0.5f;
    if (Transform* arrow = arrowTransform.get()) {
      Vector3 p = arrow->localPosition();
      p.x = Reach * std::sin(_phase);
      arrow->set_localPosition(p);
    }
    co_await WaitNextFrame();
  }
}

bool TapInTimePanel::ArrowOverGreenArea() const {
  if (!arrowCollider || !greenAreaCollider) return false;
  const Bounds a = arrowCollider->bounds(), g = greenAreaCollider->bounds();
  const Vector3 amin = a.min(), amax = a.max(), gmin = g.min(), gmax = g.max();
  // Two ranges overlap when neither starts after the other ends. An arrow from x 0.1 to 0.2 hits
  // an area from 0.2 to 0.5, since 0.1 <= 0.5 and 0.2 >= 0.2; y must pass as well.
  return amin.x <= gmax.x && amax.x >= gmin.x && amin.y <= gmax.y && amax.y >= gmin.y;
}

bool TapInTimePanel::StopMoving() {
  if (_movementRoutine.IsRunning()) StopCoroutine(_movementRoutine);
  const float x = arrowTransform ? arrowTransform->localPosition().x : 0.0f;
  log::Info("Arrow position: " + ToString(x));
  const bool hit = ArrowOverGreenArea();
  log::Info(Format("Is arrow in green area: {0}", hit));
  return hit;
}

void TapInTimePanel::SetGreenAreaSizeAndPosition(float size, float position) {
  Transform* t = greenAreaTransform.get();
  if (!t) return;
  Vector3 s = t->localScale();
  s.x = size;
  t->set_localScale(s);
  Vector3 p = t->localPosition();
  p.x = position;
  t->set_localPosition(p);
}

}  // namespace game::MavoBase::GameTemplates::Tap_In_Time::Scripts
