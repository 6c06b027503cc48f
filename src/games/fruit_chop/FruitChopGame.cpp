#include "games/fruit_chop/FruitChopGame.h"

#include <vector>

#include "templates/fruit_slash/AngularVelocity2DAwakeSetter.h"
#include "templates/helpers/FeedbackSounds.h"
#include "templates/helpers/PlayScene.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/tween/tween.h"

namespace game::FruitChop {

using namespace engine;
using MavoBase::GameTemplates::FruitSlash::FSFruit;
using MavoBase::GameTemplates::FruitSlash2D::AngularVelocity2DAwakeSetter;
namespace U = MavoBase::GameTemplates::UtilityScripts;
namespace Sounds = U::FeedbackSounds;

namespace {
// Fruit still whole and in the air (thrown fruit lies at the scene's root).
std::vector<FSFruit*> Flying() {
  std::vector<FSFruit*> out;
  for (FSFruit* f : FindObjectsOfType<FSFruit>())
    if (!f->sliced()) out.push_back(f);
  return out;
}
// The fruit can be seen above this height.
constexpr float kInView = -3.5f;
}  // namespace

void FruitChopRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

void FruitChopRound::OnEnable() {
  _swiping = false;
  _swipeCut = false;
}

void FruitChopRound::Update() {
  if (_finished || !blade) return;
  const bool cutting = blade->IsCutting;
  if (cutting && !_swiping) _swipeCut = false;
  if (!cutting && _swiping && !_swipeCut) {
    // A swipe through the air: a gentle "no" and a shake of the stars.
    ++_misses;
    Sounds::Wrong();
    if (starRow) {
      tween::Kill(starRow->transform(), true);
      tween::PunchPosition(starRow->transform(), {0.25f, 0, 0}, 0.35f, 8, 0.5f);
    }
  }
  _swiping = cutting;
}

void FruitChopRound::OnSliced(FSFruit* fruit, GameObject* slicedCopy, Color juiceColor) {
  if (_finished || !fruit) return;
  ++_cut;
  _swipeCut = true;
  Sounds::Right();
  const Vector3 at = fruit->transform()->position();
  if (ParticleSystem* j = juice.get()) {
    j->transform()->set_position({at.x, at.y, -0.2f});
    j->main.startColor = MinMaxGradient(juiceColor, Color(1, 1, 1, 1));
    j->Play();
  }
  if (slicedCopy) {
    // The halves part across the cut, a little upwards, spinning away from each other.
    const Vector3 up = slicedCopy->transform()->rotation() * Vector3{0, 1, 0};
    float side = 1.0f;
    for (auto* setter : slicedCopy->GetComponentsInChildren<AngularVelocity2DAwakeSetter>()) {
      setter->velocity = Vector2{up.x, up.y} * (halvesSpeed * side) + Vector2{0, 1.5f};
      setter->angularVelocity = 120.0f * side;
      side = -side;
    }
  }
  if (starRow && !starRow->Fill()) return;
  Finish();
}

void FruitChopRound::Finish() {
  _finished = true;
  if (spawner) spawner->StopAllCoroutines();
  // What still flies shrinks away and can no longer be cut.
  for (FSFruit* f : Flying()) {
    for (Collider2D* c : f->GetComponentsInChildren<Collider2D>()) c->set_enabled(false);
    if (auto* body = f->GetComponent<Rigidbody2D>()) body->set_bodyType(RigidbodyType2D::Kinematic);
    U::ShrinkAway(f->transform());
  }
  U::EndRound(_miniGame.get(), EndDelaySeconds, "FruitChop");
}

std::optional<Vector3> FruitChopRound::FruitInTheAir() const {
  if (_finished) return std::nullopt;
  for (FSFruit* f : Flying())
    if (f->transform()->position().y > kInView) return f->transform()->position();
  return std::nullopt;
}

}  // namespace game::FruitChop
