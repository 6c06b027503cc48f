#pragma once
// The random-cut jigsaw, played on pieces and slots cut at edit time: a Counter on the manager's
// object counts the pieces dropped in their slots (piece i belongs with slot i, both in
// descendant order); a held piece shows its slot's outline; once all are in, the manager's own
// sprite (the whole picture) comes to full colour, the pieces go and a MiniGame on the object
// ends two seconds later.
#include <vector>

#include "engine/core/core.h"

namespace game::MavoBase::GameUtils::Scripts {
class Draggable;
namespace Basic {
class Container;
}
}  // namespace game::MavoBase::GameUtils::Scripts

namespace game::MavoBase::Core::GameTemplates::JigsawPuzzleRandom {

class JigsawRandomGameManager : public engine::Behaviour {
 public:
  static constexpr float WaitX = 2.25f;
  static constexpr float WaitDelaySeconds = 0.1f;
  static constexpr float EnterSeconds = 0.66f;
  static constexpr float EnterDelaySeconds = 1.0f;
  static constexpr float EnterStepSeconds = 0.2f;
  static constexpr float EndDelaySeconds = 2.0f;

  void Start() override;
  void OnGameInit();
  bool Complete() const { return _complete; }
  const std::vector<engine::Ref<GameUtils::Scripts::Draggable>>& Pieces() const { return _pieces; }
  const std::vector<engine::Ref<GameUtils::Scripts::Basic::Container>>& Slots() const { return _slots; }

 private:
  // A mini-game starts (and calls OnGameInit) before its components have: the pieces come in
  // once this one has started.
  bool _started = false;
  bool _initPending = false;
  void OnTargetReached();
  std::vector<engine::Ref<GameUtils::Scripts::Draggable>> _pieces;
  std::vector<engine::Ref<GameUtils::Scripts::Basic::Container>> _slots;
  bool _complete = false;
};

}  // namespace game::MavoBase::Core::GameTemplates::JigsawPuzzleRandom
