#pragma once
// Objects drift around the play area at random speeds in random directions and never come to
// rest; each tap pops one and fills one star. The stars' target is the number of objects, so
// popping them all reaches it; scene data ties that to the mini-game's end.
#include <vector>

#include "minigame/MiniGame.h"
#include "minigame/StarProgressPanel.h"
#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::Pop_Moving_Objects::Scripts {

class PopMovingObjectsHandler : public Core::Scripts::MiniGame {
 public:
  // Scene data: the objects of the game, each with a PopMovingObject.
  std::vector<engine::Ref<engine::Transform>> movingObjects;
  // x the least speed, y the greatest, world units a second.
  engine::Vector2 minMaxSpeed{2.0f, 4.0f};
  engine::Ref<Core::Scripts::StarProgressPanel> starProgressPanel;

  void Start() override;
  // Bound in scene data: one more star.
  void OnTap();

  // A direction drawn uniformly inside the unit circle, made unit length; zero when too short.
  static engine::Vector2 RandomDirection();
  float RandomSpeed() const;
};

}  // namespace game::MavoBase::GameTemplates::Pop_Moving_Objects::Scripts
