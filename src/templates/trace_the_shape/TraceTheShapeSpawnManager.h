#pragma once
// Lays foods out on groups of points that draw a shape: each point's first child is a food that
// shows a random picture of the list and grows in, later points of a group more slowly; the
// counter's target becomes the number of foods, so hits counted on it end the shape.
#include <memory>
#include <vector>

#include "minigame/touch/Counter.h"
#include "engine/core/core.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"

namespace game::Scripts::MiniGames::TraceTheShape {

class TraceTheShapeSpawnManager : public engine::Behaviour {
 public:
  static constexpr float GrowDelay = 0.5f;
  // Seconds of growth per place in the group (the k-th food grows over k times this).
  static constexpr float GrowStep = 0.25f;
  static constexpr float GrownScale = 0.5f;

  struct Food {
    std::shared_ptr<engine::Sprite> _foodSprite;
    engine::Color _foodColor = engine::Color::white();
  };
  struct FoodSprites {
    std::vector<Food> FoodSpritesArray;
    int Length() const { return static_cast<int>(FoodSpritesArray.size()); }
  };

  engine::Ref<MavoBase::GameUtils::Scripts::Counter> _counter;
  // Its children are the groups; each group's children are the food points.
  engine::Ref<engine::Transform> _spawnPoints;
  FoodSprites _foodSprites;
  float _particleEffectScale = 1;

  // Shows the shape: every food gets a picture, its collider and its growth; the counter starts
  // at 0 with the number of foods as its target.
  void InitializeSprites();
  // The food's burst in the colour of picture `index`, drawn in front, at the set scale.
  void ParticleEffectSetup(int index, engine::ParticleSystem* particleEffect);
};

}  // namespace game::Scripts::MiniGames::TraceTheShape
