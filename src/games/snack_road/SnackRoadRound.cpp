/*
 * Judges each snack by where it stops: within reach of the mouth it is eaten and fills a star,
 * elsewhere it counts as a miss. The star for which Fill() returns true finishes the round, which
 * turns drawing off and asks the mini-game to end. HintGesture reads the same state, so a road is
 * suggested only while the child is free to draw one.
 */
#include "games/snack_road/SnackRoadRound.h"

#include "templates/helpers/FeedbackSounds.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::SnackRoad {

using namespace engine;
using MavoBase::GameTemplates::PathTracingGame::Scripts::TracingCharacterController;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;

void SnackRoadRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

std::string SnackRoadRound::NextSnack() {
  if (snacks.empty()) return "food.cookie";
  // _next only counts up; with three snacks the fourth call gives 3 % 3 = 0, the first again.
  return snacks[_next++ % snacks.size()];
}

void SnackRoadRound::OnArrived(TracingCharacterController* snack) {
  if (!snack || _finished) return;
  Transform* t = snack->transform();
  const Transform* m = mouth.get();
  const Vector3 at = t->position();
  // Depth is left out of the distance. A snack 1 to the side and 1 below is about 1.41 away and
  // just misses.
  if (!m || glm::length(Vector2(at.x - m->position().x, at.y - m->position().y)) > MouthReach) {
    ++_misses;
    Sounds::Wrong();
    tween::PunchRotation(t, {0, 0, 25}, 0.5f, 8, 0.6f);
    return;
  }
  ++_fed;
  Sounds::Right();
  tween::Move(t, m->position(), 0.3f).SetEase(Ease::InQuad);
  tween::Scale(t, 0.0f, 0.3f).SetEase(Ease::InBack);
  if (SpriteRenderer* face = monster.get()) {
    face->set_sprite(monsterChew);
    tween::Kill(face->transform(), true);
    tween::PunchScale(face->transform(), {0.12f, -0.1f, 0}, ChewSeconds, 6, 0.5f);
    Ref<SpriteRenderer> f = face;
    tween::DelayedCall(ChewSeconds, [f, idle = monsterIdle] {
      if (f) f->set_sprite(idle);
    });
  }
  if (ParticleSystem* b = burst.get()) {
    b->transform()->set_position(m->position() + Vector3{0, 0.6f, -0.1f});
    b->Play();
  }
  // Without a star row the first snack eaten ends the round.
  if (starRow && !starRow->Fill()) return;
  _finished = true;
  if (auto* s = swipe.get()) s->set_enabled(false);
  if (auto* miniGame = _miniGame.get())
    miniGame->EndGame(EndDelaySeconds);
  else
    log::Info("SnackRoad: the monster is full, without a mini-game to end");
}

std::optional<Common::Scripts::IdleHint::Gesture> SnackRoadRound::HintGesture() const {
  if (_finished || !mouth || (swipe && swipe->drawing())) return std::nullopt;
  // Not while a snack is on its way.
  if (handler)
    if (TracingCharacterController* c = handler->lastSpawned(); c && !c->isEndReached) return std::nullopt;
  return Common::Scripts::IdleHint::Gesture{hintFrom, mouth->position()};
}

}  // namespace game::SnackRoad
