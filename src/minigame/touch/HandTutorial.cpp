/*
 * Moves the hand of the last instance to wake, its first child, to show a drag or a tap. Drag
 * replaces the looping sequence under the shared id and Hide ends it. Click leaves that sequence
 * alone, so call Hide before a Click that follows a Drag.
 */
#include "minigame/touch/HandTutorial.h"

#include <algorithm>
#include <cmath>

namespace game::Common::Scripts {

int HandTutorial::ClickAnimation() {
  static const int hash = engine::Animator::StringToHash("Click");
  return hash;
}

int HandTutorial::IdleAnimation() {
  static const int hash = engine::Animator::StringToHash("Idle");
  return hash;
}

void HandTutorial::Awake() {
  _instance = this;
  if (transform()->childCount() > 0) {
    _hand = transform()->GetChild(0)->gameObject();
    _animator = _hand->GetComponent<engine::Animator>();
  }
}

void HandTutorial::OnDestroy() {
  // An older instance that goes away must not clear a newer one.
  if (_instance.get() == this) _instance = nullptr;
}

float HandTutorial::DragDuration(engine::Vector3 from, engine::Vector3 to) {
  float dx = to.x - from.x, dy = to.y - from.y;
  // A quarter second per unit, at least one second: offsets 3 and 4 make 5 units and 1.25 s, while
  // 2 units take 1 s. Depth is ignored.
  return std::max(1.0f, 0.25f * std::sqrt(dx * dx + dy * dy));
}

void HandTutorial::Drag(engine::Vector3 from, engine::Vector3 to) {
  HandTutorial* self = _instance.get();
  if (!self || !self->_hand) return;
  engine::GameObject* hand = self->_hand.get();
  float duration = DragDuration(from, to);
  hand->transform()->set_position(from);
  engine::tween::Kill(DragId);
  engine::Ref<engine::GameObject> handRef = hand;
  auto seq = engine::tween::NewSequence();
  seq.Pause();
  seq.Append(engine::tween::Path(hand->transform(), {to}, duration).SetEase(engine::Ease::Linear));
  // The hand is hidden for the half-second pause, then shown again as the next pass starts.
  seq.AppendCallback([handRef] {
    if (handRef) handRef->SetActive(false);
  });
  seq.AppendInterval(0.5f);
  seq.AppendCallback([handRef] {
    if (handRef) handRef->SetActive(true);
  });
  seq.SetLoops(-1).SetId(DragId);
  seq.Play();
  self->_sequence = seq;
  hand->SetActive(true);
  if (self->_animator) self->_animator->Play(IdleAnimation());
}

void HandTutorial::Click(engine::Vector3 position) {
  HandTutorial* self = _instance.get();
  if (!self || !self->_hand) return;
  self->_hand->transform()->set_position({position.x + 1.0f, position.y - 0.3087255f, 0.0f});
  self->_hand->SetActive(true);
  if (self->_animator) self->_animator->Play(ClickAnimation());
}

void HandTutorial::Hide() {
  engine::tween::Kill(DragId);
  if (HandTutorial* self = _instance.get(); self && self->_hand) self->_hand->SetActive(false);
}

}  // namespace game::Common::Scripts
