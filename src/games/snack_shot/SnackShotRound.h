#pragma once
// "Snack Shot": fruit hangs in a shape in the sky; the child pulls the tomato back with a finger
// and lets go, and it flies up through the fruit, picking every one it passes. After each landing
// the tomato rolls under the next fruit still hanging. A shot that picks nothing is a miss; when
// the shape is picked clean the round ends.
#include <optional>
#include <vector>

#include "minigame/MiniGame.h"
#include "minigame/touch/Counter.h"
#include "minigame/touch/IdleHint.h"
#include "templates/trace_the_shape/ShootHandler.h"
#include "templates/trace_the_shape/TraceTheShapeSpawnManager.h"
#include "engine/render/line_renderer.h"

namespace game::SnackShot {

class SnackShotRound : public engine::Behaviour {
 public:
  static constexpr float EndDelaySeconds = 1.8f;
  static constexpr float RollSeconds = 0.45f;
  static constexpr float BallRadius = 0.45f;
  static constexpr float AimLength = 3.0f;

  engine::Ref<Scripts::MiniGames::TraceTheShape::TraceTheShapeSpawnManager> shape;
  engine::Ref<Scripts::MiniGames::TraceTheShape::ShootHandler> shooter;
  engine::Ref<MavoBase::GameUtils::Scripts::Counter> counter;
  engine::Ref<engine::LineRenderer> aim;
  // Where the tomato rests on the grass (its height).
  float restY = -3.85f;

  void Start() override;
  void Update() override;
  std::optional<Common::Scripts::IdleHint::Gesture> HintGesture() const;
  int picked() const { return counter ? counter->currValue : 0; }
  int misses() const { return _misses; }
  int shots() const { return _shots; }
  bool Finished() const { return _finished; }
  bool ready() const;
  // Fruit still hanging.
  std::vector<engine::Transform*> Hanging() const;

 private:
  void PickAlong(engine::Vector2 from, engine::Vector2 to);
  void Pick(engine::Transform* food);
  void Landed();
  void ShowAim();
  void OnFinished(int);
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  engine::Vector2 _last{0, 0};
  float _airborne = 0;
  int _pickedThisShot = 0;
  int _misses = 0;
  int _shots = 0;
  bool _rolling = false;
  bool _finished = false;
};

}  // namespace game::SnackShot
