/*
 * Runs the merging board: it fills spawn points with pieces, turns a touching pair into one new
 * piece and lays itself out again after a clearing. A piece reports its touch through the shared
 * board instance, and the board makes the new piece, destroys the old two and raises onMerged. The
 * new level comes from the board's counters, not from the level of the pair.
 */
#include "games/pizza_merger/PizzaMerger.h"

#include "minigame/touch/SmallHelpers.h"
#include "services/core/PluginManager.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"

namespace game {

using namespace engine;

void SetPositionForSpawnObjects::Awake() {
  if (!instance_) instance_ = this;
}

void SetPositionForSpawnObjects::Start() { InstantiateWithDelay(); }

void SetPositionForSpawnObjects::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void SetPositionForSpawnObjects::InstantiateWithDelay() {
  const size_t n = position.size();
  for (size_t i = 0; i < n; ++i) {
    // The last point repeats level 0, so a layout of two or more points holds a pair: six points
    // get levels 0, 1, 2, 3, 4, 0.
    const size_t level = i + 1 < n ? i : 0;
    if (level >= mergeObjects.size() || !position[i]) continue;
    Instantiate(mergeObjects[level], position[i]->position(), Quaternion(1, 0, 0, 0), transform());
  }
}

int SetPositionForSpawnObjects::NextMergeLevel() {
  // Starting from NO 0, nine calls return levels 1 to 9; the tenth finds NO at 9 and goes on to a
  // special level.
  if (NO != SpecialEvery) return ++NO;
  // From the initial 6 the special levels run 7, 8, 9, 10 and then stay at 10, because 10 is
  // stepped back to 9 before the increment.
  if (count == HighestLevel) count = HighestLevel - 1;
  ++count;
  NO = 0;
  return count;
}

void SetPositionForSpawnObjects::Merge(GameObject* actor, GameObject* other) {
  if (sound)
    if (PluginManager* plugin = PluginManager::Instance()) plugin->PlaySound(sound);
  const int level = NextMergeLevel();
  const Vector3 at = other->transform()->position();
  GameObject* piece = nullptr;
  if (level >= 0 && static_cast<size_t>(level) < mergeObjects.size())
    piece = Instantiate(mergeObjects[static_cast<size_t>(level)], at, Quaternion(1, 0, 0, 0), transform());
  else
    log::Error("SetPositionForSpawnObjects: no piece template for level " + std::to_string(level));
  if (auto* effect = particleSystem.get()) {
    effect->transform()->set_position(at);
    effect->Play(true);
  }
  Destroy(actor);
  Destroy(other);
  // Raised last, so a listener finds the new piece in place; the old two can be told by merged().
  if (piece) onMerged.Invoke(piece);
}

void SetPositionForSpawnObjects::ShufflePositions() {
  for (size_t i = 0; i < position.size(); ++i) {
    const size_t j = static_cast<size_t>(Random::Range(static_cast<int>(i), static_cast<int>(position.size())));
    std::swap(position[i], position[j]);
  }
}

void PizzaMergerObject::Start() { SetMovementRestrictions(); }

void PizzaMergerObject::SetMovementRestrictions() {
  auto* r = _restrictMovement.get();
  if (!r) return;
  // Leaves a margin of 1 at the sides and bottom and 3 at the top. Half width 10 and size 5 give x
  // from -9 to 9 and y from -4 to 2.
  const float halfWidth = ScreenBoundsManager::GetScreenHalfWidth();
  const float size = ScreenBoundsManager::CameraOrthographicSize();
  r->MinimumX = 1.0f - halfWidth;
  r->MaximumX = halfWidth - 1.0f;
  r->MinimumY = 1.0f - size;
  r->MaximumY = size - 3.0f;
}

void PizzaMergerObject::OnTriggerEnter2D(Collider2D* other) {
  if (!other) return;
  auto* partner = other->GetComponent<PizzaMergerObject>();
  if (!partner || partner == this || partner->tag != tag) return;
  // Both pieces hear the touch; one merges.
  if (gameObject()->GetInstanceID() > partner->gameObject()->GetInstanceID()) return;
  // A piece already merged this frame is on its way out.
  if (_merged || partner->_merged) return;
  // Both flags are set before the board is called, so of three touching twins only two merge and
  // the third is left over.
  _merged = partner->_merged = true;
  if (auto* board = SetPositionForSpawnObjects::Instance()) board->Merge(gameObject(), partner->gameObject());
}

void PizzaMergerHandler::PizzaMergerHandle() { StartCoroutine(Clear()); }

Routine PizzaMergerHandler::Clear() {
  co_await WaitForSeconds(delay);
  // The handler may be destroyed while the tween runs, so the callback holds a Ref and checks it.
  Ref<PizzaMergerHandler> self = this;
  tween::LocalMove(transform(), offscreenOffset, moveDuration).SetEase(Ease::InOutQuad).OnComplete([self] {
    if (!self) return;
    if (auto* board = SetPositionForSpawnObjects::Instance()) {
      // Has to come before the new layout, which assigns levels by the order of the points.
      board->ShufflePositions();
      Destroy(self->gameObject());
      board->InstantiateWithDelay();
    } else {
      Destroy(self->gameObject());
    }
  });
}

}  // namespace game
