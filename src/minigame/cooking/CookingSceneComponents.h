#pragma once
// Small components of the cooking scenes.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"

namespace game {

// A trigger zone that hides the draggables that enter it.
class BlockInteraction : public engine::Behaviour {
 protected:
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
};

// Follows the sound and music switches for a scene audio source; a music source stands in for
// the app's own music.
class AudioSourceMuter : public engine::Behaviour {
 public:
  bool _isSfx = true;
  engine::Ref<engine::AudioSource> _audioSource;

  void PlayCustomBGMusic();
  // The app's default music again.
  void PlayDefaultBGMusic();

 protected:
  void Start() override;
};

// One decoration of many shown at a time.
class CookingDecorationHandler : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> _allObjects;
  engine::Event<> OnSetupEvent;

  // Shows `object` and hides the others.
  void EnableObject(engine::GameObject* object);

 protected:
  void Start() override;
};

// Keeps its world offset to another object, after every other per-frame move.
class FollowObject : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> ObjectToFollow;
  engine::Vector3 FollowOffset{0.0f};
  bool CalculateOffsetDuringRuntime = false;

 protected:
  void Awake() override;
  void LateUpdate() override;
};

// Relays its object's enabling and disabling.
class StickerOnEnable : public engine::Behaviour {
 public:
  engine::Event<> OnEnableEvent;
  engine::Event<> OnDisableEvent;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
