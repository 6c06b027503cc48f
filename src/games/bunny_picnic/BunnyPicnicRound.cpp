/*
 * Runs one round in which an animal walks to food among chillies. Each frame Update picks up food
 * in reach and counts new chilli contacts; while the animal stands still it also gives the nearest
 * food a special name, by which HintGesture finds it. Pick rewards each food and, when none is
 * left, stops the drawing and the animal and ends the mini-game. From then on _finished makes
 * Update do nothing.
 */
#include "games/bunny_picnic/BunnyPicnicRound.h"

#include <algorithm>

#include "templates/evade_and_collect/PathTracingObstacle.h"
#include "templates/helpers/FeedbackSounds.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::BunnyPicnic {

using namespace engine;
using MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts::PathTracingObstacle;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;

namespace {
// Distance on the screen plane; depth is ignored, so objects at different z can still touch.
float Planar(Vector3 a, Vector3 b) { return glm::length(Vector2(a.x - b.x, a.y - b.y)); }
}  // namespace

// Looks on its own object, so the MiniGame must sit beside this component; without one, the end is
// only logged.
void BunnyPicnicRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

// Built afresh on each call. Pick changes the tag, so a picked food drops out at once, though its
// hop still lasts 0.35 seconds.
std::vector<Transform*> BunnyPicnicRound::Pickups() const {
  std::vector<Transform*> out;
  if (!handler) return out;
  for (const Ref<GameObject>& g : handler->placed())
    if (g && !g->destroyPending() && g->CompareTag(PickupTag)) out.push_back(g->transform());
  return out;
}

void BunnyPicnicRound::Update() {
  if (_finished || !animal) return;
  Touch();
  if (!animal->running()) NameNext();
}

void BunnyPicnicRound::Touch() {
  const Vector3 at = animal->transform()->position();
  // Walks a copy of the list, so Pick can retag food meanwhile; two foods in reach are both taken
  // in the same frame.
  for (Transform* food : Pickups())
    if (Planar(food->position(), at) < TouchRadius) Pick(food);
  // The loop above may have picked the last food; chillies no longer count then.
  if (_finished || !handler) return;
  std::vector<Ref<Transform>> now;
  for (const Ref<GameObject>& g : handler->placed()) {
    auto* chilli = g ? g->GetComponent<PathTracingObstacle>() : nullptr;
    if (!chilli || Planar(g->transform()->position(), at) >= TouchRadius) continue;
    now.emplace_back(g->transform());
    // Already touched last frame, so it stays in the new list without another hit. Thirty frames
    // in reach make one hit; leaving and coming back makes a second.
    if (std::find(_touching.begin(), _touching.end(), now.back()) != _touching.end()) continue;
    ++_hits;
    Sounds::Wrong();
    chilli->InvokeHit();
    // Ends an earlier shake first, so two never turn the same chilli at once.
    tween::Kill(g->transform(), true);
    tween::ShakeRotation(g->transform(), 0.5f, 30.0f, 12);
  }
  _touching = std::move(now);
}

void BunnyPicnicRound::Pick(Transform* food) {
  ++_picked;
  Sounds::Right();
  animal->onCorrectPickup.Invoke();
  // It is no longer food to pick: it hops up and goes.
  food->gameObject()->set_tag("Untagged");
  Ref<GameObject> g = food->gameObject();
  tween::Kill(food, true);
  tween::Move(food, food->position() + Vector3{0, 0.8f, 0}, 0.35f).SetEase(Ease::OutQuad);
  tween::Scale(food, 0.0f, 0.35f).SetEase(Ease::InBack).OnComplete([g] {
    if (g) Destroy(g.get());
  });
  if (starRow) starRow->Fill();
  // Ends with the last food, however many found a place.
  if (!Pickups().empty()) return;
  _finished = true;
  if (auto* s = swipe.get()) s->set_enabled(false);
  animal->StopTheCharacter();
  if (auto* miniGame = _miniGame.get())
    miniGame->EndGame(EndDelaySeconds);
  else
    log::Info("BunnyPicnic: every food picked, without a mini-game to end");
}

// Each food gets its plain name back before the nearest is named, so only one carries NextName. On
// a tie the earlier one wins.
void BunnyPicnicRound::NameNext() {
  const Vector3 at = animal->transform()->position();
  Transform* nearest = nullptr;
  for (Transform* food : Pickups()) {
    food->gameObject()->set_name("Pickup");
    if (!nearest || Planar(food->position(), at) < Planar(nearest->position(), at)) nearest = food;
  }
  if (nearest) nearest->gameObject()->set_name(NextName);
}

// Stays silent while the animal runs or a stroke has begun, so the hand never shows over the
// child's own move.
std::optional<Common::Scripts::IdleHint::Gesture> BunnyPicnicRound::HintGesture() const {
  if (_finished || !animal || animal->running() || (swipe && swipe->_isValidStartPoint)) return std::nullopt;
  for (Transform* food : Pickups())
    if (food->gameObject()->name() == NextName) return Common::Scripts::IdleHint::Gesture{animal->transform()->position(), food->position()};
  return std::nullopt;
}

}  // namespace game::BunnyPicnic
