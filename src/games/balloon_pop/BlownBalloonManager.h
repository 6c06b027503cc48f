#pragma once
// Free play with balloons: a tap inside the play area blows a balloon that grows, rises and pops
// after a while; a tap on a balloon pops it; with the sky full a random balloon pops instead.
#include <vector>

#include "minigame/hand_tutorial/HandTutorialHandler.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"

namespace game {

class BlownBalloonManager : public engine::Behaviour {
 public:
  std::vector<engine::Prefab> balloonTemplates;
  engine::Prefab balloonSpawnEffect, balloonPopEffect;
  int maxBalloons = 10;
  float balloonRiseSpeed = 2.0f;
  float maxLifetime = 5.0f;
  float minSpawnDistance = 1.0f;
  float scaleDuration = 1.0f;
  engine::Ref<engine::EdgeCollider2D> edgeCollider;
  engine::Ref<engine::BoxCollider2D> boxCollider;
  engine::AudioClip* balloonSpawnSound = nullptr;
  engine::AudioClip* balloonPopSound = nullptr;
  engine::Ref<MavoBase::Core::Hand_Tutorial::Scripts::HandTutorialHandler> handTutorialHandler;
  // Oldest first.
  std::vector<engine::Ref<engine::GameObject>> balloons;

  static constexpr float GrownScale = 0.7f;
  static constexpr float RandomPopMin = 0.5f, RandomPopMax = 1.5f;

  // Raised when a tap pops a balloon (what a game counts as the child's pop).
  engine::Event<> onBalloonTapped;

  void HandleTap(engine::Vector2 screenPosition);
  void SpawnBalloon(engine::Vector3 position);
  void PopBalloon(engine::GameObject* balloon);
  engine::Routine PopRandomBalloon();

 protected:
  void Update() override;

 private:
  engine::Routine Grow(engine::Ref<engine::GameObject> balloon);
  engine::Routine PopAfterLifetime(engine::Ref<engine::GameObject> balloon);
  void Prune();
};

}  // namespace game
