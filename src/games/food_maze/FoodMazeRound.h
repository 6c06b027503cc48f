#pragma once
// One maze of "Food Maze": the sounds of each step, the hand for an idle child (along the way
// on, or back out of a dead end) and the round's end once the chef has walked to the food.
#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "templates/maze/MazeGameManager.h"
#include "templates/maze/MazeGenerator.h"
#include "engine/render/particle_system.h"

namespace game::FoodMaze {

class FoodMazeRound : public engine::Behaviour {
 public:
  static constexpr float EndDelaySeconds = 1.2f;

  engine::Ref<MavoBase::Core::GameTemplates::Maze::MazeGameManager> manager;
  engine::Ref<MavoBase::Core::GameTemplates::Maze::MazeGenerator> generator;
  engine::Ref<Common::Scripts::IdleHint> hint;
  engine::Ref<engine::ParticleSystem> sparkle;
  // Shakes his head at a wrong move.
  engine::Ref<engine::Transform> chef;

  void Awake() override;
  // The drag the hand shows now; false when the maze is done.
  std::optional<Common::Scripts::IdleHint::Gesture> NextHint() const;

 private:
  void Wrong();
};

}  // namespace game::FoodMaze
