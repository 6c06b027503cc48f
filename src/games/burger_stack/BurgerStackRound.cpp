/*
 * Keeps the score of a round of falling pieces and decides when it ends. A piece in the catch area
 * is handed to the basket, whose events come back as OnCaught or OnMissedPiece; Update finds the
 * pieces that fell past. Each catch grows the bar, and a full bar leads to OnCollected and then
 * OnDone. _collected closes the scoring, while _finished lets the ending run once; between the
 * two, a burger waits for its top bun.
 */
#include "games/burger_stack/BurgerStackRound.h"

#include <vector>

#include "templates/collect_food/SpawnedTopping.h"
#include "templates/helpers/FeedbackSounds.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/TapEffects.h"
#include "engine/tween/tween.h"

namespace game::BurgerStack {

using namespace engine;
using Scripts::MiniGames::CollectFood::GameType;
using Scripts::MiniGames::CollectFood::SpawnedTopping;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {
// The pieces still falling: the spawner's children that move.
std::vector<SpawnedTopping*> Falling(const Transform* spawner) {
  std::vector<SpawnedTopping*> out;
  if (!spawner) return out;
  for (int i = 0; i < spawner->childCount(); ++i) {
    // The spawn points are children of the spawner too; they carry no SpawnedTopping and are
    // skipped here.
    auto* piece = spawner->GetChild(i)->GetComponent<SpawnedTopping>();
    if (piece && piece->_rigidbody && piece->_rigidbody->simulated()) out.push_back(piece);
  }
  return out;
}
}  // namespace

void BurgerStackRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

void BurgerStackRound::Start() {
  if (!spawner) return;
  spawner->SpawnToggle = true;
  spawner->InitializeSpawning();
}

void BurgerStackRound::Update() {
  Transform* from = spawner ? spawner->transform() : nullptr;
  // A piece missed under the basket drops away on its own; it leaves the falling ones.
  for (int i = from ? from->childCount() - 1 : -1; i >= 0; --i) {
    // The loop counts down because moving a child out shifts the ones after it, which have already
    // been visited.
    Transform* t = from->GetChild(i);
    auto* piece = t->GetComponent<SpawnedTopping>();
    if (piece && piece->_rigidbody && !piece->_rigidbody->simulated()) t->SetParent(transform(), true);
  }
  // Falling returns its own list, so destroying a piece does not disturb this loop.
  for (SpawnedTopping* piece : Falling(from)) {
    if (piece->transform()->position().y > groundY) continue;
    if (spawner) spawner->DecrementSpawnCount();
    piece->Destroy();
    OnMissedPiece();
  }
}

void BurgerStackRound::OnPieceArrived(Collider2D* piece) {
  // After the bar is full no further piece goes to the basket, so the finished stack stays as it
  // is.
  if (!_collected && basket) basket->HandleObject(piece);
}

void BurgerStackRound::OnCaught() {
  if (_collected) return;
  ++_caught;
  Sounds::Right();
  if (Transform* p = plate.get()) {
    tween::Kill(p, true);
    tween::PunchScale(p, {0.12f, -0.1f, 0.0f}, 0.3f, 6, 0.5f);
  }
  // The sandwich's pieces come in their order, one kind after each catch.
  if (spawner && spawner->_gameType == GameType::Sandwich) spawner->IncrementSpriteIndex();
  // The bar comes last: if this catch fills it, the count and the next sprite are already settled
  // when OnCollected runs.
  if (bar) bar->IncreaseCount();
}

void BurgerStackRound::OnMissedPiece() {
  if (_collected) return;
  ++_missed;
  Sounds::Wrong();
}

void BurgerStackRound::OnCollected() {
  if (_collected) return;
  _collected = true;
  if (spawner) spawner->SpawnToggle = false;
  // The burger ends later, when the spawner's OnSpawningEnd calls OnDone; the sandwich has no
  // final piece and ends at once.
  if (spawner && spawner->_gameType == GameType::Burger)
    spawner->SpawnFinalObject();
  else
    OnDone();
}

void BurgerStackRound::OnDone() {
  if (_finished) return;
  _finished = true;
  Sounds::Right();
  if (ParticleSystem* b = burst.get()) {
    if (plate) b->transform()->set_position(plate->position() + Vector3{0, 1.2f, -0.1f});
    b->Play();
  }
  U::EndRound(_miniGame.get(), EndDelaySeconds, "BurgerStack");
}

void BurgerStackRound::OnMiss(Vector3 at) {
  if (_collected) return;
  Sounds::Wrong();
  U::PlayRipple(ripple.get(), at);
  if (Transform* p = plate.get()) {
    tween::Kill(p, true);
    tween::PunchPosition(p, {0, 0.3f, 0}, 0.4f, 4, 0.5f);
  }
}

std::optional<Common::Scripts::IdleHint::Gesture> BurgerStackRound::PlateToPiece() const {
  if (_collected || !plate) return std::nullopt;
  const Vector3 from = plate->position();
  std::optional<Common::Scripts::IdleHint::Gesture> best;
  // Pieces at 4.5 or higher are left out, so one spawned at 5.6 must first drop more than 1.1
  // units.
  float lowest = 4.5f;
  for (SpawnedTopping* piece : Falling(spawner ? spawner->transform() : nullptr)) {
    const Vector3 p = piece->transform()->position();
    // With the plate at -3.7, a piece below -2.7 is too close for the hint to be of use.
    if (p.y >= lowest || p.y < from.y + 1.0f) continue;
    lowest = p.y;
    // Only x comes from the piece, so the hand slides level, as the plate does.
    best = Common::Scripts::IdleHint::Gesture{from, {p.x, from.y, from.z}};
  }
  return best;
}

}  // namespace game::BurgerStack
