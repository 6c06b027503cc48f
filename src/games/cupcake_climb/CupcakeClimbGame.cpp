/*
 * Turns the climbing template's events into the round's feedback and its ending. Start listens to
 * the character's jump, landing and refusal signals and to the manager's game-over event, and the
 * handlers count, play sounds, shake the picture or finish the round. The won flag links them: the
 * top is handled once, after which landings are silent and no further tap is suggested.
 */
#include "games/cupcake_climb/CupcakeClimbGame.h"

#include <cmath>

#include "templates/helpers/FeedbackSounds.h"
#include "templates/helpers/PlayScene.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::CupcakeClimb {

using namespace engine;
namespace J = MavoBase::GameTemplates::JumpOnPlatforms::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;
namespace Sounds = U::FeedbackSounds;

void CupcakeClimbRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

J::JumpCharacter* CupcakeClimbRound::Climber() const { return manager ? manager->_character.get() : nullptr; }

void CupcakeClimbRound::Start() {
  J::JumpCharacter* c = Climber();
  if (!c || !manager) return;
  // The listeners hold a Ref and test it, so an event that arrives after the round is gone does
  // nothing.
  Ref<CupcakeClimbRound> self = this;
  c->OnJumpStarted.AddListener([self] {
    if (self) self->OnJumped();
  });
  c->OnJumpLanded.AddListener([self] {
    if (self) self->OnLanded();
  });
  c->OnJumpRefused.AddListener([self] {
    if (self) self->OnRefused();
  });
  manager->OnGameOverEvent.AddListener([self] {
    if (self) self->OnTop();
  });
}

void CupcakeClimbRound::OnJumped() {
  ++_jumps;
  Sounds::Pick();
}

void CupcakeClimbRound::OnLanded() {
  if (!_won) Sounds::Right();
}

void CupcakeClimbRound::OnRefused() {
  ++_refusals;
  Sounds::Wrong();
  // A shake of the head: not that one.
  if (J::JumpCharacter* c = Climber(); c && c->_characterTransform) {
    Transform* picture = c->_characterTransform->childCount() > 0 ? c->_characterTransform->GetChild(0) : nullptr;
    if (picture) {
      // Ends a shake still running, so that quick repeated refusals don't pile one rotation on
      // another.
      tween::Kill(picture, true);
      tween::PunchRotation(picture, {0, 0, 14}, 0.45f, 8, 0.5f);
    }
  }
}

void CupcakeClimbRound::OnTop() {
  if (_won) return;
  _won = true;
  Sounds::Right();
  if (ParticleSystem* b = burst.get()) {
    if (cherry) b->transform()->set_position(cherry->position() + Vector3{0, 0, -0.1f});
    b->Play();
  }
  if (Transform* c = cherry.get()) tween::PunchScale(c, {0.4f, 0.4f, 0}, 0.6f, 6, 0.5f);
  U::EndRound(_miniGame.get(), EndDelaySeconds, "CupcakeClimb");
}

std::optional<Vector3> CupcakeClimbRound::PlatformToTap() const {
  J::JumpCharacter* c = Climber();
  if (_won || !c || !manager || c->IsJumping() || manager->IsGameOver()) return std::nullopt;
  const J::RowColumn at = c->CurrentCoords;
  // Up if it can, else sideways or down: the highest platform within reach.
  for (int row = 0; row < manager->Rows(); ++row)
    for (int column = 0; column < 3; ++column) {
      // The reach is that of the target platform, not the one stood on. From row 3, column 0, a
      // wafer of range 2 at row 1, column 1 qualifies, since |1 - 3| = 2; a biscuit of range 1
      // there would not.
      J::IJumpPlatform* p = manager->JumpPlatform(row, column);
      if (p && !p->IsOccupied() && column != at.second && std::abs(row - at.first) <= p->ValidJumpRange())
        return p->Position();
    }
  return std::nullopt;
}

}  // namespace game::CupcakeClimb
