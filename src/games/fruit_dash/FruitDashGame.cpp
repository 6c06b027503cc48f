/*
 * Drives one race from outside the racing template: it listens to the player's jump and collision
 * events and to the manager's completion event, and answers with counts, sounds and the end of the
 * round. Start hooks the listeners up before the delayed StartRace, so they are in place when the
 * race begins. The camera ride follows the component's enabled state.
 */
#include "games/fruit_dash/FruitDashGame.h"

#include "templates/helpers/FeedbackSounds.h"
#include "templates/helpers/PlayScene.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::FruitDash {

using namespace engine;
namespace CR = MavoBase::GameTemplates::CharacterRacing::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;
namespace Sounds = U::FeedbackSounds;

void FruitDashRace::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

// The first character flagged IsPlayer; null without a manager or such a character, so callers
// test the result.
CR::CharacterRacing::CharacterController* FruitDashRace::Player() const {
  if (!manager) return nullptr;
  for (const auto& c : manager->_characters)
    if (c && c->IsPlayer) return c.get();
  return nullptr;
}

void FruitDashRace::OnEnable() {
  if (!_cameraRide)
    if (auto* p = Player()) _cameraRide = U::RideCamera(p->transform(), CameraAhead);
}

void FruitDashRace::OnDisable() { U::EndCameraRide(_cameraRide); }

void FruitDashRace::Start() {
  Ref<FruitDashRace> self = this;
  if (auto* p = Player()) {
    p->OnJumpEvent.AddListener([self] {
      if (self) self->OnJumped();
    });
    p->OnCollisionEvent.AddListener([self] {
      if (self) self->OnHit();
    });
  }
  if (manager)
    manager->OnGameComplete.AddListener([self] {
      if (self) self->OnFinished();
    });
  Invoke(this, [self] {
    if (self && self->manager) self->manager->StartRace();
  }, StartDelaySeconds);
}

void FruitDashRace::OnJumped() {
  ++_jumps;
  Sounds::Right();
}

void FruitDashRace::OnHit() {
  ++_hits;
  Sounds::Wrong();
}

void FruitDashRace::OnFinished() {
  // A repeated completion event must not end the round twice.
  if (_finished) return;
  _finished = true;
  Sounds::Right();
  if (ParticleSystem* b = burst.get(); b && Player()) {
    b->transform()->set_position(Player()->transform()->position() + Vector3{0, 1.5f, -0.1f});
    b->Play();
  }
  U::EndRound(_miniGame.get(), EndDelaySeconds, "FruitDash");
}

}  // namespace game::FruitDash
