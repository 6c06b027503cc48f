#pragma once
// The tapping game: after its tutorial, a follower comes on at a random edge of the screen every
// two seconds, each on a random spline with a random picture and trail colour; taps step the
// picture on and play a sparkle, the last tap bursts it. Endless: the scene or sequence ends it.
#include <vector>

#include "templates/tapping/PathFollowGameHandler.h"
#include "engine/render/gradient.h"
#include "engine/render/particle_system.h"

namespace game::MavoBase::GameTemplates::TappingGame::Scripts {

class TappingGameHandler : public PathFollowGameHandler {
 private:
  bool _isTutorialOn = true;

 public:
  std::vector<engine::Gradient> trailGradients;

 private:
  int _sortingOrder = 1;

 protected:
  engine::Ref<engine::ParticleSystem> lightTapParticle;
  engine::Ref<engine::ParticleSystem> destroyParticle;

 public:
  static constexpr float SpawnIntervalSeconds = 2;

  // Starts a spawning routine (each call one more).
  virtual void StartGame();
  // Plays the sparkle of a tap that does not burst at the transform's position.
  virtual void PlayLightParticle(engine::Transform* gameObj);

  // The next drawing order: each newer follower draws over the older ones.
  int GetSortingOrder();
  // Ends the tutorial and starts the game, once; bound in scene data.
  void StopTutorialAndStartGame();
  void PlayDestroyParticle(engine::Transform* gameObj);
  bool IsTutorialOn() const { return _isTutorialOn; }
  // Scene data: the two particle systems (either may be null).
  void SetParticles(engine::ParticleSystem* lightTap, engine::ParticleSystem* burst) {
    lightTapParticle = lightTap;
    destroyParticle = burst;
  }

 protected:
  // Spawns a follower at once, then one every two seconds, for ever.
  virtual engine::Routine SpawnObjectAtRandomEdge();
  // A copy of the follower template at a random point of a random screen edge, under this
  // object.
  void SpawningLogicAtRandomEdge(engine::GameObject*& obj);
};

}  // namespace game::MavoBase::GameTemplates::TappingGame::Scripts
