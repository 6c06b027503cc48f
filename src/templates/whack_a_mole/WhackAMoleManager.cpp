/*
 * Runs one endless coroutine per character, all sharing the list of holes in use. A routine takes
 * a hole before the rise and gives it back after the sink; after a hit it ends instead, and
 * Character::FreePosition returns the hole. Since events and waits can outlast a character, the
 * routine tests its Ref again after them.
 */
#include "templates/whack_a_mole/WhackAMoleManager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::WhackAMole {

using namespace engine;

void WhackAMoleManager::Start() {
  if (_positions.empty()) {
    log::Warning("WhackAMoleManager: no holes, no character rises");
    return;
  }
  if (_sortingOrders.size() < _positions.size())
    log::Warning("WhackAMoleManager: " + std::to_string(_positions.size()) + " holes but " +
                 std::to_string(_sortingOrders.size()) + " drawing orders; the missing ones draw at 0");
  if (_characters.size() > _positions.size())
    log::Info("WhackAMoleManager: more characters than holes; a character waits while no hole is free");
  for (const Ref<Character>& c : _characters) {
    Character* character = c.get();
    if (!character) continue;
    character->transform()->set_position(OutOfSight);
    character->Manager = this;
    StartCoroutine(CharacterRoutine(c));
  }
}

void WhackAMoleManager::FreePosition(int index) {
  auto it = std::find(_positionsOccupied.begin(), _positionsOccupied.end(), index);
  if (it != _positionsOccupied.end()) _positionsOccupied.erase(it);
}

float WhackAMoleManager::RandomInterval() const {
  // Ordering the bounds lets scene data give them either way round: 2 and 1 still draw between 1
  // and 2.
  return Random::Range(std::min(_minInterval, _maxInterval), std::max(_minInterval, _maxInterval));
}

int WhackAMoleManager::TakeFreePosition() {
  // Drawing only among the free holes gives each the same chance as drawing again on a taken one.
  std::vector<int> free;
  for (int i = 0; i < static_cast<int>(_positions.size()); ++i)
    if (std::find(_positionsOccupied.begin(), _positionsOccupied.end(), i) == _positionsOccupied.end()) free.push_back(i);
  if (free.empty()) return -1;
  // The draw picks a place in the free list, not a hole: with holes 1 and 2 of four in use, the
  // list is {0, 3} and a draw of 1 means hole 3.
  const int index = free[static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())))];
  // Found and taken without a wait in between, so two routines cannot get the same hole.
  _positionsOccupied.push_back(index);
  return index;
}

Routine WhackAMoleManager::CharacterRoutine(Ref<Character> character) {
  while (true) {
    co_await WaitForSeconds(RandomInterval());
    if (!character) co_return;
    int index = TakeFreePosition();
    // Every hole taken: wait another while rather than block or share a hole.
    while (index < 0) {
      // The floor of 0.1 s keeps intervals of zero from turning this into a search on every frame.
      co_await WaitForSeconds(std::max(RandomInterval(), 0.1f));
      if (!character) co_return;
      index = TakeFreePosition();
    }
    Character* c = character.get();
    c->PositionOccupied = index;
    if (auto* group = c->GetComponent<SortingGroup>())
      group->sortingOrder = index < static_cast<int>(_sortingOrders.size()) ? _sortingOrders[static_cast<size_t>(index)] : 0;
    c->OnShow.Invoke();
    // A listener of OnShow may have destroyed the character.
    if (!character) co_return;
    Transform* t = c->transform();
    t->set_position(_positions[static_cast<size_t>(index)]);
    // Relative moves cancel out: from a hole at y 2 a change of 1 rises to 3, and the sink ends at
    // 2 again.
    tween::MoveY(t, _yChange, _tweenDuration).SetRelative();
    co_await WaitForSeconds(_tweenDuration);
    if (!character) co_return;
    character->AcceptInput = true;

    co_await WaitForSeconds(RandomInterval());
    if (!character) co_return;
    c = character.get();
    // Input closes before the hit is tested, so a tap cannot land on a character that has begun to
    // sink.
    c->AcceptInput = false;
    // Hit: out of play; its hole stays taken until it is freed.
    if (c->IsClicked) co_return;
    c->OnHide.Invoke();
    if (!character) co_return;
    tween::MoveY(c->transform(), -_yChange, _tweenDuration).SetRelative();
    co_await WaitForSeconds(_tweenDuration);
    // Goes by the routine's own index, so the hole is freed even if the character vanished during
    // the sink.
    FreePosition(index);
    if (!character) co_return;
    character->PositionOccupied = -1;
  }
}

}  // namespace game::MavoBase::GameTemplates::WhackAMole
