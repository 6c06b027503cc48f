/*
 * Runs a chain that renews itself: InitializeSpawning starts a wait, the wait calls SpawnObject,
 * and that makes a piece and starts the next wait. The chain ends when SpawnObject finds
 * SpawnToggle off or its setup empty, and InitializeSpawning must then start it again. Calling
 * that while a wait is pending would run two chains at once.
 */
#include "templates/collect_food/ToppingsSpawner.h"

#include <algorithm>

#include "templates/collect_food/SpawnedTopping.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::Scripts::MiniGames::CollectFood {

using namespace engine;

namespace {
// Both ends count as inner; a wrapped index of 0, or of 18 and up, keeps the template's scale.
constexpr int kFirstInner = 1, kLastInner = 17;

// C++ keeps the sign in %, and DecrementSpriteIndex can go below zero: -1 with 4 sprites gives -1,
// then 3. The count must not be 0.
int Wrap(int index, int count) { return ((index % count) + count) % count; }
}  // namespace

void ToppingsSpawner::Start() {
  _spawnCounter = GetComponent<MavoBase::GameUtils::Scripts::Counter>();
  if (_gameType == GameType::Burger && _finalTopping) _finalToppingOriginalPosition = _finalTopping->localPosition();
}

void ToppingsSpawner::ScheduleNext() {
  const float lo = std::min(SpawnIntervalRange.x, SpawnIntervalRange.y), hi = std::max(SpawnIntervalRange.x, SpawnIntervalRange.y);
  Ref<ToppingsSpawner> self(this);
  // The values are parameters, not captures, because the lambda object is gone before the
  // coroutine resumes, while parameters live in its frame.
  StartCoroutine([](Ref<ToppingsSpawner> s, float seconds) -> Routine {
    co_await WaitForSeconds(seconds);
    if (s) s->SpawnObject();
  }(self, Random::Range(lo, hi)));
}

void ToppingsSpawner::InitializeSpawning() {
  if (gameObject()->activeInHierarchy()) ScheduleNext();
}

void ToppingsSpawner::SpawnObject() {
  // Tested after the wait, so switching off lets a pending wait run out without a piece.
  if (!SpawnToggle) return;
  if (spawnPoints.empty() || !_spawnObjectTemplate || _toppingSprites.empty()) {
    log::Error("ToppingsSpawner: no spawn points, piece template or sprites; spawning stops");
    return;
  }
  Transform* point = spawnPoints[static_cast<size_t>(Random::Range(0, static_cast<int>(spawnPoints.size())))].get();
  GameObject* g = Instantiate(_spawnObjectTemplate, transform());
  if (g) {
    g->transform()->set_position(point ? point->position() : transform()->position());
    // The step comes before the pick: from index 0 with three sprites, the pictures run 1, 2, 0.
    if (_gameType == GameType::Burger) ++_currentSpriteIndex;
    const int index = _currentSpriteIndex;
    const int reduced = Wrap(index, static_cast<int>(_toppingSprites.size()));
    if (auto* topping = g->GetComponent<SpawnedTopping>()) {
      // The draw order takes the unwrapped index, so a later, higher index lies in front even when
      // its picture repeats.
      topping->SetSpriteOrder(index);
      topping->SetSprite(_toppingSprites[static_cast<size_t>(reduced)]);
      if (_gameType == GameType::Burger) topping->SetToppingValue(static_cast<Topping>(reduced));
    }
    if (_gameType == GameType::Sandwich && reduced >= kFirstInner && reduced <= kLastInner)
      g->transform()->set_localScale(Vector3(_innerToppingsScaleValue));
  }
  ScheduleNext();
}

void ToppingsSpawner::DecrementSpawnCount() {
  if (auto* counter = _spawnCounter.get()) --counter->currValue;
}

void ToppingsSpawner::SpawnFinalObject() {
  Transform* top = _finalTopping.get();
  if (!top) {
    log::Warning("ToppingsSpawner: no final piece to place");
    // Raised here too, so listeners waiting for the end are not left hanging.
    OnSpawningEnd.Invoke();
    return;
  }
  _currentSpriteIndex += 1;
  if (auto* r = top->GetComponentInChildren<SpriteRenderer>()) r->sortingOrder = _currentSpriteIndex;
  const float stack = _basket ? _basket->_prevYOffsetValue : 0.0f;
  Ref<ToppingsSpawner> self(this);
  // A stack of 0.8 puts the top piece at a local height of 1.3.
  tween::LocalMove(top, {0, stack + 0.5f, 0}, FinalMoveSeconds).OnComplete([self] {
    if (self) self->OnSpawningEnd.Invoke();
  });
}

void ToppingsSpawner::ResetGame() {
  if (auto* counter = _spawnCounter.get()) counter->currValue = 0;
  if (_gameType == GameType::Burger) {
    if (_finalTopping) _finalTopping->set_localPosition(_finalToppingOriginalPosition);
  } else {
    _currentSpriteIndex = 0;
  }
}

}  // namespace game::Scripts::MiniGames::CollectFood
