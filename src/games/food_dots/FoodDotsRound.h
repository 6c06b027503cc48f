#pragma once
// One picture of "Dot to Dot": the sounds of each move, the hand that drags the crayon to the
// next dot for an idle child, and the round's end once the picture has come to colour.
#include "minigame/MiniGame.h"
#include "templates/connect_the_dots/CTDHandler.h"
#include "minigame/touch/IdleHint.h"

namespace game::FoodDots {

class FoodDotsRound : public engine::Behaviour {
 public:
  static constexpr float EndDelaySeconds = 2.5f;

  engine::Ref<MavoBase::GameTemplates::ConnectTheDots::Scripts::CTDHandler> handler;
  engine::Ref<Common::Scripts::IdleHint> hint;

  // After the handler's Start: the dots have their names and tappables.
  void Start() override;
};

}  // namespace game::FoodDots
