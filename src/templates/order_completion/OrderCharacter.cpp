/*
 * Takes one customer at a time through arrival, order and exit. The manager draws a random
 * customer and hands itself over, and the customer calls back on release to clear the manager's
 * active character. Arrival and acceptance raise the customer's event before the manager's;
 * release raises the manager's first.
 */
#include "templates/order_completion/OrderCharacter.h"

#include "templates/order_completion/CharacterManager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts {

using namespace engine;

void OrderCharacter::InitializeCharacter(CharacterManager* manager) {
  gameObject()->SetActive(true);
  _characterManager = manager;
  OnCharacterInitialize.Invoke();
}

void OrderCharacter::AcceptOrder() { OnOrderAccept.Invoke(); }

// The active character is already cleared when either event is raised, so a listener of
// OnCharacterRelease or OnCharacterExit finds the counter free.
void OrderCharacter::ReleaseCharacter() {
  if (_frontCharacter) _frontCharacter->SetActive(true);
  if (_backCharacter) _backCharacter->SetActive(false);
  gameObject()->SetActive(false);
  if (CharacterManager* m = _characterManager.get()) m->ReleaseActiveCharacter();
  OnCharacterExit.Invoke();
}

int CharacterManager::NextIndex() const {
  const int count = static_cast<int>(_characterList.size());
  if (count <= 0) return -1;
  // With 4 customers and index 1 last, the draw is 0, 1 or 2 and becomes 0, 2 or 3. A lone
  // customer has no alternative and falls through to the plain draw.
  if (_avoidConsecutiveIdenticalCharacters && count >= 2 && _anyCame) {
    // Uniform over the others: draw among count - 1 and step over the last one.
    const int pick = Random::Range(0, count - 1);
    return pick >= _activeIndex ? pick + 1 : pick;
  }
  return Random::Range(0, count);
}

void CharacterManager::InitializeRandomCharacter() {
  // A call while a customer is at the counter changes nothing.
  if (_activeCharacter) return;
  const int index = NextIndex();
  if (index < 0) {
    log::Warning("CharacterManager: no customers to call");
    return;
  }
  OrderCharacter* c = _characterList[static_cast<size_t>(index)].get();
  if (!c) {
    log::Warning("CharacterManager: customer " + std::to_string(index) + " is gone");
    return;
  }
  // Recorded only once the customer is known to exist, and before its events, so a listener that
  // calls OrderAccept already finds it active.
  _activeIndex = index;
  _anyCame = true;
  _activeCharacter = c;
  c->InitializeCharacter(this);
  OnCharacterInitialize.Invoke();
}

void CharacterManager::OrderAccept() {
  OrderCharacter* c = _activeCharacter.get();
  if (!c) return;
  c->AcceptOrder();
  OnCharacterOrderAccept.Invoke();
}

void CharacterManager::ReleaseActiveCharacter() {
  _activeCharacter = nullptr;
  OnCharacterRelease.Invoke();
}

}  // namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts
