/*
 * Moves a character between platforms by tween and keeps its state in step. TryJumpCharacter
 * checks the request against CurrentCoords and the manager's game-over flag, then starts the
 * tween. The start callback leaves the old platform; the completion callback updates
 * CurrentCoords, may end the game and tells the new platform. _isJumping covers that whole span,
 * so a second jump cannot begin inside it.
 */
#include "templates/jump_on_platforms/JumpCharacter.h"

#include <cmath>

#include "templates/jump_on_platforms/JumpOnPlatformManager.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::JumpOnPlatforms::Scripts {

using namespace engine;

IJumpPlatform* FindJumpPlatform(GameObject* object) {
  if (!object) return nullptr;
  // IJumpPlatform does not derive from Behaviour, so the cast goes by the object's runtime type
  // and finds components that inherit from both.
  for (Behaviour* b : object->GetComponents<Behaviour>())
    if (auto* p = dynamic_cast<IJumpPlatform*>(b)) return p;
  return nullptr;
}

void JumpCharacter::Start() {
  // The manager's instance must exist by now; otherwise no listener is added and the victory state
  // is not played.
  if (auto* manager = JumpOnPlatformManager::Instance())
    manager->OnGameOverEvent.AddListener([self = Ref<JumpCharacter>(this)] {
      if (self) self->Play(self->_victoryAnimState, 1.0f);
    });
}

IJumpPlatform* JumpCharacter::CurrentPlatform() const {
  // Null until the first landing, so the first jump has no platform to leave.
  return _currentPlatform ? dynamic_cast<IJumpPlatform*>(_currentPlatform.get()) : nullptr;
}

void JumpCharacter::Play(const std::string& state, float speed) {
  Animator* a = _characterAnimator.get();
  if (!a || state.empty()) return;
  a->set_speed(speed);
  a->Play(state);
}

bool JumpCharacter::TryJumpCharacter(IJumpPlatform* newPlatform) {
  JumpOnPlatformManager* manager = JumpOnPlatformManager::Instance();
  Transform* body = _characterTransform.get();
  if (!newPlatform || !body) return false;
  if ((manager && manager->IsGameOver()) || _isJumping) return false;
  if (newPlatform->IsOccupied()) return false;
  const RowColumn to = newPlatform->RowColumnValues();
  // The column must change even when the row does: from {3, 0}, a range of 1 allows {2, 1} but not
  // {2, 0}.
  if (to.second == CurrentCoords.second) {
    log::Info("Column Error");
    OnJumpRefused.Invoke();
    return false;
  }
  // Only rows are limited, up and down alike; a jump from column 0 to column 2 passes.
  if (std::abs(to.first - CurrentCoords.first) > newPlatform->ValidJumpRange()) {
    log::Info("Row Error");
    OnJumpRefused.Invoke();
    return false;
  }
  const bool right = to.second > CurrentCoords.second;
  Vector3 scale = body->localScale();
  // Taking the absolute value first makes the result independent of the current facing: -1.5
  // becomes 1.5 for a jump to the right.
  scale.x = right ? std::abs(scale.x) : -std::abs(scale.x);
  body->set_localScale(scale);
  log::Info("Jumped");
  Vector3 offset = newPlatform->PlatformOffset();
  if (!right) offset.x = -offset.x;
  // Held as a Ref to the component, so the landing can check that the platform still exists before
  // casting back to the interface.
  Ref<Behaviour> target = newPlatform->AsBehaviour();
  Ref<JumpCharacter> self = this;
  tween::Jump(body, newPlatform->Position() + offset, _jumpHeight, 1, JumpSeconds)
      .SetEase(Ease::InOutQuart)
      .OnStart([self] {
        if (!self) return;
        // A duration of 2 gives speed 0.5; 0 or less falls back to speed 1 instead of dividing by
        // zero.
        self->Play(self->_jumpAnimState, self->_jumpAnimDuration > 0 ? 1.0f / self->_jumpAnimDuration : 1.0f);
        self->_isJumping = true;
        if (IJumpPlatform* left = self->CurrentPlatform()) left->OnPlatformLeave(self.get());
      })
      .OnComplete([self, target] {
        if (!self) return;
        // Idle must be played before set_IsGameOver below, whose event plays the victory state; in
        // the other order idle would replace it.
        self->Play(self->_idleAnimState, 1.0f);
        self->_isJumping = false;
        auto* reached = target ? dynamic_cast<IJumpPlatform*>(target.get()) : nullptr;
        if (!reached) return;
        self->CurrentCoords = reached->RowColumnValues();
        self->_currentPlatform = target;
        // Row 0 is the top. The flag is set before OnPlatformReached and OnJumpLanded, so their
        // handlers already see the game as over.
        if (self->CurrentCoords.first <= 0)
          if (auto* m = JumpOnPlatformManager::Instance()) m->set_IsGameOver(true);
        reached->OnPlatformReached(self.get());
        self->OnJumpLanded.Invoke();
      });
  // Jumping from this frame on: a second tap before the tween's first update is refused too.
  _isJumping = true;
  OnJumpStarted.Invoke();
  return true;
}

}  // namespace game::MavoBase::GameTemplates::JumpOnPlatforms::Scripts
