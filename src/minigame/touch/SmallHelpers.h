#pragma once
// Small helpers mini-games attach or call: the visible area of the 2D camera, an event relay,
// a tag-matched 2D trigger relay, the sticker sweeper and animator states by key.
#include <map>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/physics2d/physics2d.h"

namespace game {

// The world area the 2D camera shows; the camera is read once, on first use.
class ScreenBoundsManager {
 public:
  static constexpr float DefaultOrthographicSize = 5.76f;
  static float CameraOrthographicSize();
  static float GetScreenHalfWidth();
  static float GetScreenHalfHeight() { return CameraOrthographicSize(); }
  static float GetScreenWidth() { return 2.0f * GetScreenHalfWidth(); }
  static float GetScreenHeight() { return 2.0f * CameraOrthographicSize(); }
  // Tests: read the camera again at the next use.
  static void ResetForTests();
};

// Raises its event when asked (bound to buttons and animation events in scenes).
class GameEvent : public engine::Behaviour {
 public:
  engine::Event<> Event;
  void InvokeGameEvent() { Event.Invoke(); }
};

// Relays 2D trigger contacts only with partners that carry a relay of the same tag.
class Rigidbody2DTriggers : public engine::Behaviour {
 public:
  std::string _tagToCompare;
  engine::Event<engine::Collider2D*> OnTriggerEnter, OnTriggerStay, OnTriggerExit;
  bool isEnabled = true;

  void SetEnabled(bool on) { isEnabled = on; }
  void UpdateTagToCompare(std::string tag) { _tagToCompare = std::move(tag); }
  void RandomizeTagToCompare();
  static std::string RandomString(int length);

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  bool Matches(engine::Collider2D* other) const;
};

// Shrinks away every object tagged "Sticker".
class DestroyAllObjects : public engine::Behaviour {
 public:
  static constexpr const char* StickerTag = "Sticker";
  void DeleteStickers();
};

// Plays animator states named in a table by key.
class AnimDataHolder : public engine::Behaviour {
 public:
  using AnimationStateDictionary = std::map<std::string, std::string>;
  engine::Ref<engine::Animator> _targetAnimator;
  AnimationStateDictionary AnimationStates;
  void PlayAnimationWithKey(const std::string& key);
};

// Forwards keys to the first active AnimDataHolder under a parent.
class ActiveAnimatorControl : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> _parentTransform;
  engine::Ref<AnimDataHolder> _activeAnimData;
  void GetActiveAnimator();
  void PlayAnimationWithKey(const std::string& key);
};

// A marker of sequence scenes.
class GameSequenceSceneCreator : public engine::Behaviour {};

}  // namespace game
