/*
 * Keeps the score of a round: hits and misses each get a sound and an effect, and the star row
 * decides when the round is over. Hits, misses and the idle hint share one finished flag; once it
 * is set, they do nothing more. Awake fetches the MiniGame from the same object, because the last
 * hit hands it to EndRound.
 */
#include "games/sprinkle_chef/SprinkleChefRound.h"

#include "minigame/touch/SmallHelpers.h"
#include "templates/helpers/FeedbackSounds.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/TapEffects.h"
#include "templates/vertical_shooter/Vertical2dShooter_Enemy.h"
#include "engine/tween/tween.h"

namespace game::SprinkleChef {

using namespace engine;
using MavoBase::GameTemplates::Vertical2dShooter::Scripts::Vertical2dShooter_Enemy;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;
namespace U = MavoBase::GameTemplates::UtilityScripts;

void SprinkleChefRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

void SprinkleChefRound::OnTreatHit(Transform* treat, SpriteRenderer* picture) {
  if (!treat || _finished) return;
  ++_hits;
  Sounds::Right();
  const Vector3 at = treat->position();
  if (ParticleSystem* b = burst.get()) {
    b->transform()->set_position(at + Vector3{0, 0, -0.1f});
    b->Play();
  }
  // The treat itself is hidden at the hit; its decorated copy floats up and away.
  U::HopAway(transform(), picture, at, treat->localScale() * 1.15f, 5, 1.0f, SparkleSeconds);
  // Without a star row the first hit already ends the round.
  if (starRow && !starRow->Fill()) return;
  _finished = true;
  U::EndRound(_miniGame.get(), EndDelaySeconds, "SprinkleChef");
}

void SprinkleChefRound::OnMiss(Vector3 at) {
  if (_finished) return;
  ++_misses;
  Sounds::Wrong();
  U::PlayRipple(ripple.get(), at);
  // The chef hops: here is where to press.
  if (Transform* t = chef ? chef->transform() : nullptr) {
    // A hop still running is ended first, so quick misses don't pile one punch on another.
    tween::Kill(t, true);
    tween::PunchScale(t, {0.15f, 0.2f, 0.0f}, 0.4f, 6, 0.5f);
  }
}

std::optional<Common::Scripts::IdleHint::Gesture> SprinkleChefRound::ChefToTreat() const {
  if (_finished || !chef || !manager) return std::nullopt;
  Transform* pool = manager->_enemyPoolParent ? manager->_enemyPoolParent.get() : manager->transform();
  const float top = ScreenBoundsManager::CameraOrthographicSize() - 1.0f;
  const Vector3 from = chef->transform()->position();
  std::optional<Common::Scripts::IdleHint::Gesture> best;
  // Serves as the upper limit at first, then as the lowest height found so far.
  float lowest = top;
  for (int i = 0; i < pool->childCount(); ++i) {
    Transform* t = pool->GetChild(i);
    auto* enemy = t->GetComponent<Vertical2dShooter_Enemy>();
    if (!enemy || enemy->HasTriggered || !t->gameObject()->activeSelf()) continue;
    const Vector3 p = t->position();
    // With the chef at -3.4, a treat below -2.4 is passed over as too close to him.
    if (p.y >= lowest || p.y < from.y + 1.0f) continue;
    lowest = p.y;
    // The end keeps the chef's own height, since he slides sideways only.
    best = Common::Scripts::IdleHint::Gesture{from, {p.x, from.y, from.z}};
  }
  return best;
}

}  // namespace game::SprinkleChef
