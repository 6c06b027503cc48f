#pragma once
// A customer of the shop, seen from the front while ordering and from the back as it leaves.
// Scene data plays its arrival and exit from its events and calls ReleaseCharacter at the end
// of the exit.
#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts {

class CharacterManager;

class OrderCharacter : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _frontCharacter;
  engine::Ref<engine::GameObject> _backCharacter;
  engine::Event<> OnCharacterInitialize;
  engine::Event<> OnOrderAccept;
  engine::Event<> OnCharacterExit;

  // Shown and at the counter, answering to `manager`.
  void InitializeCharacter(CharacterManager* manager);
  // The order is complete: the customer takes it.
  void AcceptOrder();
  // Gone: front view back for next time, hidden, the manager's counter free.
  void ReleaseCharacter();
  CharacterManager* Manager() const { return _characterManager.get(); }

 private:
  engine::Ref<CharacterManager> _characterManager;
};

}  // namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts
