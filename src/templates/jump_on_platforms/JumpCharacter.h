#pragma once
// The climber: jumps onto a tapped platform in another column within the platform's reach in
// rows, facing the way it goes; reaching the top row ends the game, and it cheers.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "templates/jump_on_platforms/IJumpPlatform.h"

namespace game::MavoBase::GameTemplates::JumpOnPlatforms::Scripts {

class JumpCharacter : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> _characterTransform;
  engine::Ref<engine::Animator> _characterAnimator;
  float _jumpHeight = 2.0f;
  float _jumpAnimDuration = 1.0f;
  engine::Vector3 StartOffset{0.0f};
  RowColumn CurrentCoords{0, 0};
  std::string _jumpAnimState = "Jump", _idleAnimState = "Idle", _victoryAnimState = "Victory";
  // For the scene's sounds: a jump started, a jump landed, a tap refused for its column or row.
  engine::Event<> OnJumpStarted, OnJumpLanded;
  engine::Event<> OnJumpRefused;

  static constexpr float JumpSeconds = 1.0f;

  void Start() override;
  // True when a jump starts; false when it is refused (over, jumping, occupied, same column, too
  // many rows away).
  bool TryJumpCharacter(IJumpPlatform* newPlatform);
  bool IsJumping() const { return _isJumping; }
  IJumpPlatform* CurrentPlatform() const;

 private:
  void Play(const std::string& state, float speed);
  bool _isJumping = false;
  engine::Ref<engine::Behaviour> _currentPlatform;
};

}  // namespace game::MavoBase::GameTemplates::JumpOnPlatforms::Scripts
