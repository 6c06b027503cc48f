#pragma once
// "Snack Road": a hungry monster waits; the child draws a road with a finger and, when it lifts,
// a snack rolls along it. A road that ends at the monster's mouth feeds it and fills a star; one
// that ends elsewhere leaves the snack there (a miss). When the stars are full the round ends.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "templates/helpers/Rewards.h"
#include "templates/path_tracing/DrawingSwipeHandler.h"
#include "templates/path_tracing/PathTracingGameHandler.h"
#include "templates/path_tracing/TracingCharacterController.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace game::SnackRoad {

class SnackRoadRound : public engine::Behaviour {
 public:
  static constexpr float EndDelaySeconds = 1.8f;
  // A snack that stops this near the mouth is eaten.
  static constexpr float MouthReach = 1.4f;
  static constexpr float ChewSeconds = 0.6f;

  engine::Ref<MavoBase::GameTemplates::PathTracingGame::Scripts::PathTracingGameHandler> handler;
  engine::Ref<MavoBase::GameTemplates::PathTracingGame::Scripts::DrawingSwipeHandler> swipe;
  engine::Ref<engine::SpriteRenderer> monster;
  std::shared_ptr<engine::Sprite> monsterIdle, monsterChew;
  engine::Ref<engine::Transform> mouth;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::StarRow> starRow;
  engine::Ref<engine::ParticleSystem> burst;
  // Art keys of the snacks, rolled out in turn.
  std::vector<std::string> snacks;
  // Where the idle hand starts its road.
  engine::Vector3 hintFrom{-5.5f, -1.5f, 0};

  void Awake() override;
  // The art of the snack the next road brings (each call moves on to the next).
  std::string NextSnack();
  // A snack reached the end of its road.
  void OnArrived(MavoBase::GameTemplates::PathTracingGame::Scripts::TracingCharacterController* snack);
  std::optional<Common::Scripts::IdleHint::Gesture> HintGesture() const;
  int Fed() const { return _fed; }
  int Misses() const { return _misses; }
  bool Finished() const { return _finished; }

 private:
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  size_t _next = 0;
  int _fed = 0;
  int _misses = 0;
  bool _finished = false;
};

}  // namespace game::SnackRoad
