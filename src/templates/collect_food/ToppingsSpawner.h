#pragma once
// Makes the falling pieces of the catching template: one at a random spawn point after each
// random interval while spawning is on. Burger: each piece is the next kind in turn and a final
// top piece closes the stack; Sandwich: scene data says which kind comes next.
#include <memory>
#include <vector>

#include "minigame/touch/Counter.h"
#include "templates/collect_food/BasketHandler.h"
#include "templates/collect_food/CollectFoodTypes.h"
#include "engine/core/core.h"
#include "engine/render/sprite.h"

namespace game::Scripts::MiniGames::CollectFood {

class ToppingsSpawner : public engine::Behaviour {
 public:
  // Copied for each piece; it carries a SpawnedTopping.
  engine::Prefab _spawnObjectTemplate;
  GameType _gameType = GameType::Sandwich;
  // Burger: the top piece, already in the scene.
  engine::Ref<engine::Transform> _finalTopping;
  engine::Ref<BasketHandler> _basket;
  std::vector<engine::Ref<engine::Transform>> spawnPoints;
  std::vector<std::shared_ptr<engine::Sprite>> _toppingSprites;
  // Sandwich: the scale of the pieces between the first and the last kinds.
  float _innerToppingsScaleValue = 1.0f;
  engine::Event<> OnSpawningEnd;
  int _currentSpriteIndex = 0;
  static constexpr float FinalMoveSeconds = 0.75f;

  void Start() override;
  // The first piece after a random interval, then one after each interval while spawning is on.
  void InitializeSpawning();
  void SpawnObject();
  void IncrementSpriteIndex() { ++_currentSpriteIndex; }
  void DecrementSpriteIndex() { --_currentSpriteIndex; }
  // Lowers the counter by one, without its events.
  void DecrementSpawnCount();
  // Burger: the top piece goes onto the stack; OnSpawningEnd when it is there.
  void SpawnFinalObject();
  void ResetGame();
  void ChangeInterval(engine::Vector2 newInterval) { SpawnIntervalRange = newInterval; }

  engine::Vector2 SpawnIntervalRange{1.0f, 2.0f};
  bool SpawnToggle = false;

 private:
  void ScheduleNext();
  engine::Vector3 _finalToppingOriginalPosition{0.0f};
  engine::Ref<MavoBase::GameUtils::Scripts::Counter> _spawnCounter;
};

}  // namespace game::Scripts::MiniGames::CollectFood
