#pragma once
// The catching basket: an object that reaches its catch area is taken in, shrunk and laid at a
// random place inside; past `basketSize` catches the oldest one fades out at each catch.
#include <deque>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"

namespace game::MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts {

class Basket : public engine::Behaviour {
 public:
  int basketSize = 30;
  float objectScale = 0.75f;
  // The basket's inside: caught objects become its children and lie within its box.
  engine::Ref<engine::BoxCollider2D> containerArea;
  engine::Ref<engine::AudioClip> catchSound;

  static constexpr float SettleSeconds = 0.5f;

  void Awake() override;
  // Takes the object in; one already in the basket is not taken twice.
  void HandleObject(engine::GameObject* obj);
  // The same for a collider's object (a contact with the catch area).
  void HandleObject(engine::Collider2D* other);
  // A point of the box's local space: the other's local x kept inside the box's width, a random
  // height inside it.
  static engine::Vector2 GetRandomLocalPointInsideCollider(engine::BoxCollider2D* box, engine::Transform* other);

  int Counter() const { return _counter; }
  const std::deque<engine::Ref<engine::GameObject>>& Objects() const { return _objects; }

 private:
  std::deque<engine::Ref<engine::GameObject>> _objects;
  int _counter = 0;
  engine::Ref<engine::AudioSource> _audioSource;
  bool _hasCatchSound = true;
};

}  // namespace game::MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts
