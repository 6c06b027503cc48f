#pragma once
// The till's drop area: a dropped item of its tag is taken (the next of its inner items
// appears inside); the dropped item itself is neither moved nor re-parented, and the accept
// flag is not consulted.
#include <vector>

#include "minigame/touch/basic/Container.h"

namespace game::MavoBase::GameTemplates::PaymentGame::Scripts {

class CashContainer : public MavoBase::GameUtils::Scripts::Basic::Container {
 public:
  static constexpr float ScaleInSeconds = 1.0f;
  // One per accepted drop, in order, hidden in the scene.
  std::vector<engine::Ref<engine::GameObject>> innerObjectList;

  bool OnHandlingObject(MavoBase::GameUtils::Scripts::Draggable* draggable) override;
  int InnerIndexCount() const { return _innerIndexCount; }

 private:
  int _innerIndexCount = 0;
};

}  // namespace game::MavoBase::GameTemplates::PaymentGame::Scripts
