#pragma once
// A fruit or dish of the tap-to-feed game: it spins while it rises from its spawn point, and a
// tap sends it in one jump into the waiting character's mouth.
#include <vector>

#include "minigame/touch/Tappable.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace game::DarazerIzod::EndlessMiniGames::TapToFeed::Scripts {

class TapToFeedObject : public engine::Behaviour {
 public:
  static constexpr engine::Ease TWEEN_EASE = engine::Ease::Linear;
  // A tap on a floating object, before it jumps.
  static inline engine::Signal<> OnTap;
  // The object reached the top or the mouth.
  static inline engine::Signal<TapToFeedObject*> OnTweenComplete;

  bool _isForTutorial = false;
  float _tweenDuration = 6.0f;
  float _yEndValue = 8.0f;
  float _yMouthValue = -2.0f;
  // 0: floating, 1: after the tap.
  std::vector<engine::Ref<engine::GameObject>> _spriteObjects;
  engine::Ref<MavoBase::GameUtils::Scripts::Tappable> _tappable;

  // Picture 1 and the jump to the mouth, as a tap does but without raising OnTap.
  void FeedToCharacter();
  void SwitchToSprite(int spriteIndex);
  // True while it floats and answers taps.
  bool Floating() const { return _floating; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleRotation();
  void HandleMovement();
  void TweenTowardsCharacter();
  void OnTapped();

  engine::ListenerToken _tapToken;
  engine::Tween _rise;
  bool _floating = false;
};

}  // namespace game::DarazerIzod::EndlessMiniGames::TapToFeed::Scripts
