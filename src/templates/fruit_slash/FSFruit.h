#pragma once
// A fruit that the blade cuts: when the cutting blade's collider enters its trigger it is
// replaced by its sliced version, turned along the cut (from the fruit towards the blade), with
// its cut sound. The sliced copy is gone after three seconds.
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"

namespace game::MavoBase::GameTemplates::FruitSlash {

class FSFruit : public engine::Behaviour {
 public:
  engine::Prefab fruitSlicedTemplate;
  engine::Ref<engine::AudioClip> _cutSound;
  // Raised once, with the sliced copy (null without a sliced template), before the fruit goes.
  engine::Event<engine::GameObject*> onSliced;

  static constexpr float SlicedLifetime = 3.0f;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  // Cuts the fruit as a blade at `bladePosition` would; null when it was cut already.
  engine::GameObject* Slice(engine::Vector3 bladePosition);
  bool sliced() const { return _sliced; }

 private:
  bool _sliced = false;
};

}  // namespace game::MavoBase::GameTemplates::FruitSlash
