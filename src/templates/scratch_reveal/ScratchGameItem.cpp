#include "templates/scratch_reveal/ScratchGameItem.h"

#include "templates/scratch_reveal/ScratchingGameManager.h"
#include "engine/core/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/tween/tween.h"

namespace game::Scripts::MiniGames::ScratchGameManager {

using namespace engine;

// The checkpoints are taken at once, not at the first frame: a touch may come first.
void ScratchGameItem::Awake() { _colliders.TakeChildren(_colliderParent.get()); }

void ScratchGameItem::Start() { _mainCamera = Camera::main(); }

void ScratchGameItem::OnDisable() { StopListening(); }

void ScratchGameItem::StopListening() {
  if (!_isListening) return;
  _isListening = false;
  if (ScratchingGameManager* m = _scratchGameManager.get()) m->OnTouch.RemoveListener(_listening);
}

void ScratchGameItem::SetGameManager(ScratchingGameManager* manager) {
  StopListening();
  _scratchGameManager = manager;
  if (!manager) return;
  _listening = manager->OnTouch.AddListener(this, [this](Touch t) { CheckColliders(t); });
  _isListening = true;
}

void ScratchGameItem::CheckColliders(const Touch& touch) {
  if (_revealed) return;
  const Camera* cam = _mainCamera ? _mainCamera.get() : Camera::main();
  if (!cam) return;
  const Vector3 w = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
  const Vector2 p{w.x, w.y};
  if (touch.phase == TouchPhase::Began) _hasLast = false;
  // A quick rub covers the way from the last touch, not only the points the frames saw.
  const int removed = _colliders.ClearAlong(_hasLast ? _last : p, p, checkRadius);
  _last = p;
  _hasLast = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
  if (removed > 0 && _colliders.empty()) EndGame();
}

void ScratchGameItem::EndGame() {
  if (_revealed) return;
  _revealed = true;
  OnGameComplete.Invoke();
  ScratchingGameManager* m = _scratchGameManager.get();
  if (!m) return;
  m->IncrementOnReveal();
  if (m->IsHandTutorialRequired() && m->_foodRevealedCounter &&
      m->_foodRevealedCounter->currValue == m->_foodRevealedCounter->targetValue) {
    Vector3 at = transform()->position();
    at.z = 0;
    _handTutorial = m->AddHandTutorial(at);
  }
}

void ScratchGameItem::OnPointerClick(PointerEventData& e) {
  // A drag that ends on the food is not a tap: the finger must lift about where it went down
  // (within the drag threshold; exactly the same point would refuse a small finger's tap).
  const EventSystem* events = EventSystem::current();
  const float slack = events ? events->dragThreshold : 10.0f;
  if (_tapped || e.dragging || glm::length(e.position - e.pressPosition) > slack) return;
  _tapped = true;
  tween::Scale(transform(), 0.0f, ShrinkSeconds).SetEase(Ease::InBack);
  OnObjectTapped();
  GameObject* under = e.pointerCurrentRaycast.gameObject.get();
  if (!under) {
    log::Warning("ScratchGameItem: no object under the pointer to stop taking taps");
  } else if (auto* c = under->GetComponent<Collider2D>()) {
    c->set_enabled(false);
  } else {
    log::Warning("ScratchGameItem: \"" + under->name() + "\" has no 2D collider to switch off");
  }
  if (auto* hint = _handTutorial.get()) {
    hint->HideTutorial();
    _handTutorial = nullptr;
  }
}

void ScratchGameItem::OnObjectTapped() {
  ScratchingGameManager* m = _scratchGameManager.get();
  if (!m) return;
  m->RemoveFromList(this);
  Destroy(gameObject(), DestroyDelay);
  m->IncrementOnTap();
}

}  // namespace game::Scripts::MiniGames::ScratchGameManager
