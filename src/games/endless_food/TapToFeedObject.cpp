/*
 * Takes one food from enable to release: OnEnable resets its picture and flag and starts the spin
 * and, outside the tutorial, the rise. Reaching the top, or the mouth after a tap, raises the
 * static OnTweenComplete; a tutorial food just hides itself at the mouth. Since the cycle restarts
 * in OnEnable, a food can be reused by switching it off and on.
 */
#include "games/endless_food/TapToFeedObject.h"

#include "engine/core/random.h"
#include "engine/tween/tween.h"

namespace game::DarazerIzod::EndlessMiniGames::TapToFeed::Scripts {

using namespace engine;

void TapToFeedObject::OnEnable() {
  SwitchToSprite(0);
  _floating = true;
  if (auto* tappable = _tappable.get()) {
    tappable->isTappable = true;
    _tapToken = tappable->onTap.AddListener(this, [this] { OnTapped(); });
  }
  HandleRotation();
  if (!_isForTutorial) HandleMovement();
}

void TapToFeedObject::OnDisable() {
  _floating = false;
  if (auto* tappable = _tappable.get()) tappable->onTap.RemoveListener(_tapToken);
  // The spin loops without end and would otherwise carry on into the next use.
  tween::Kill(transform());
}

void TapToFeedObject::SwitchToSprite(int spriteIndex) {
  for (size_t i = 0; i < _spriteObjects.size(); ++i)
    if (GameObject* g = _spriteObjects[i].get()) g->SetActive(static_cast<int>(i) == spriteIndex);
}

void TapToFeedObject::HandleRotation() {
  // Between 100 and 199 degrees per _tweenDuration, either way. Incremental loops add on, so 150
  // is followed by 300 without a jump back.
  const float degrees = static_cast<float>(Random::Range(100, 200)) * (Random::Range(0, 2) == 0 ? 1.0f : -1.0f);
  tween::Rotate(transform(), {0, 0, degrees}, _tweenDuration, RotateMode::WorldAxisAdd)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
}

void TapToFeedObject::HandleMovement() {
  _rise = tween::MoveY(transform(), _yEndValue, _tweenDuration).SetEase(TWEEN_EASE).OnComplete([this] {
    OnTweenComplete.Invoke(this);
  });
}

void TapToFeedObject::OnTapped() {
  if (!_floating) return;
  OnTap.Invoke();
  FeedToCharacter();
}

void TapToFeedObject::FeedToCharacter() {
  if (!_floating) return;
  _floating = false;
  if (auto* tappable = _tappable.get()) tappable->isTappable = false;
  SwitchToSprite(1);
  TweenTowardsCharacter();
}

void TapToFeedObject::TweenTowardsCharacter() {
  Transform* t = transform();
  // Rise and jump both move y, and a finished rise would release the food in mid-jump. The spin
  // goes on.
  _rise.Kill();
  const float power = t->position().y > 0.5f ? -1.5f : -1.0f;
  tween::Jump(t, {0, _yMouthValue, 0}, power, 1, _tweenDuration * 0.1f).OnComplete([this] {
    if (_isForTutorial)
      gameObject()->SetActive(false);
    else
      OnTweenComplete.Invoke(this);
  });
}

}  // namespace game::DarazerIzod::EndlessMiniGames::TapToFeed::Scripts
