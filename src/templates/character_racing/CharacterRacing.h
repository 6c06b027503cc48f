#pragma once
// A side-view race: runners go right over a fixed distance; obstacles stand on their tracks. The
// child touches the screen to make the player's runner jump one; a runner that does not jump in
// time stands still for a penalty. Opponents jump only as often as the player has, so they keep
// pace with the child's success. An optional hand tutorial freezes the race at the player's first
// obstacle until the child touches the screen.
#include <deque>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "minigame/hand_tutorial/HandTutorialHandler.h"

namespace game::MavoBase::GameTemplates::CharacterRacing::Scripts {

class CharacterRacingManager;
class RacingObstacle;

namespace CharacterRacing {

class CharacterController : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> _characterAnim;
  float _obstacleCollisionPenaltyTime = 1.0f;
  bool IsPlayer = false;
  float _characterSpeed = 10.0f;
  float _distanceToTravel = 180.0f;
  float _jumpDelay = 0.0f;
  float _jumpDuration = 0.5f;
  engine::Event<> OnJumpEvent, OnCollisionEvent;

  static constexpr const char* IDLE_ANIMATION = "Idle";
  static constexpr const char* HIT_ANIMATION = "Hit";
  static constexpr const char* RUN_ANIMATION = "Run";
  static constexpr const char* JUMP_TRIGGER_NAME = "Jump";
  static constexpr const char* VICTORY_ANIMATION = "Victory";
  static int Jump();

  void Start() override;
  void Update() override;
  void SetCharacterManager(CharacterRacingManager* manager);
  void StartRace();
  void EndRace();

  bool IsMoving() const { return _isMoving; }
  bool HasJumped() const { return _hasJumped; }
  int JumpCount() const { return _jumpCount; }
  float Speed() const { return _characterSpeed; }
  bool Finished() const { return _finished; }
  bool IsTutorialComplete() const { return _isTutorialComplete; }
  size_t ObstaclesLeft() const { return _racingObstacles.size(); }

 private:
  engine::Routine Penalty();
  engine::Routine TutorialRoutine();
  bool WantsToJump() const;
  bool AnimatorRunning() const;
  void PlayState(const char* state);

  engine::Vector3 _initialPosition{0.0f};
  bool _isMoving = false;
  bool _hasJumped = true;
  bool _isTutorialComplete = false;
  bool _finished = false;
  bool _jumpMoving = false;
  engine::Ref<CharacterRacingManager> _characterRacingManager;
  float _initialCharacterSpeed = 10.0f;
  int _jumpCount = 0;
  std::deque<engine::Ref<RacingObstacle>> _racingObstacles;
};

}  // namespace CharacterRacing

class RacingObstacle : public engine::Behaviour {
 public:
  std::vector<engine::Ref<CharacterRacing::CharacterController>> CharacterList;
  // Offsets from the obstacle's x: the jump window opens past JumpRange, a runner that has not
  // jumped is hit past HitRange, a jump lands at EndRange.
  float JumpRange = -4.0f;
  float HitRange = -1.0f;
  float EndRange = 2.0f;
};

class CharacterRacingManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<CharacterRacing::CharacterController>> _characters;
  bool ShowTutorial = false;
  engine::Ref<Core::Hand_Tutorial::Scripts::HandTutorialHandler> HandTutorial;
  engine::Ref<CharacterRacing::CharacterController> PlayerCharacter;
  engine::Event<> OnGameComplete;

  void Start() override;
  void StartRace();
};

}  // namespace game::MavoBase::GameTemplates::CharacterRacing::Scripts
