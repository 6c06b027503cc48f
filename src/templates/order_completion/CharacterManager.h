#pragma once
// The customers who come to the counter, one at a time.
#include <vector>

#include "templates/order_completion/OrderCharacter.h"
#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts {

class CharacterManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<OrderCharacter>> _characterList;
  bool _avoidConsecutiveIdenticalCharacters = false;
  engine::Event<> OnCharacterInitialize;
  engine::Event<> OnCharacterOrderAccept;
  engine::Event<> OnCharacterRelease;

  // The next customer comes, unless one is at the counter.
  void InitializeRandomCharacter();
  // The active customer's order is complete.
  void OrderAccept();
  // The active customer has left.
  void ReleaseActiveCharacter();
  OrderCharacter* ActiveCharacter() const { return _activeCharacter.get(); }
  int ActiveIndex() const { return _activeIndex; }
  // The index of the next customer: uniform over all of them, or over all but the last one to
  // come when consecutive repeats are avoided (and there are two or more).
  int NextIndex() const;

 private:
  engine::Ref<OrderCharacter> _activeCharacter;
  int _activeIndex = 0;
  bool _anyCame = false;
};

}  // namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts
