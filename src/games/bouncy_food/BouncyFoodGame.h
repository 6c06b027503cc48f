#pragma once
// "Bouncy Food": little foods with faces sit in the playroom; the child grabs one and flings it,
// it bounces off the walls and the others, says "ouch" at a hard knock and pulls faces now and
// then. A touch that grabs nothing is a gentle miss. It never ends: the child leaves with back.
#include <optional>

#include "minigame/MiniGame.h"
#include "templates/drag_and_bounce/DragAndBounceGameHandler.h"
#include "templates/drag_and_bounce/DragTarget.h"

namespace game::BouncyFood {

class BouncyFoodPlay : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::GameTemplates::DragAndBounceGame::Scripts::DragAndBounceGameHandler> handler;
  engine::Ref<MavoBase::GameTemplates::DragAndBounceGame::Scripts::DragTarget> dragTarget;

  void Start() override;
  // A touch took a character.
  void OnGrab();
  // The finger lifted; a touch that took nothing is a miss.
  void OnRelease();
  // A fling for the idle hand: from the character lowest on the screen up into the room.
  std::optional<std::pair<engine::Vector3, engine::Vector3>> FlingToShow() const;
  int Grabs() const { return _grabs; }
  int Misses() const { return _misses; }

 private:
  bool _holding = false;
  int _grabs = 0;
  int _misses = 0;
};

}  // namespace game::BouncyFood
