#pragma once
// One picture of "Slide Puzzle": the sounds of each move and the hand that shows an idle child
// which strip to take where.
#include <optional>

#include "minigame/touch/IdleHint.h"
#include "templates/slide_puzzle/SlidePuzzleManager.h"

namespace game::FoodSlide {

class FoodSlideRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::Core::GameTemplates::SlidePuzzle::SlidePuzzleManager> manager;
  engine::Ref<Common::Scripts::IdleHint> hint;

  // After the manager's Start: the strips stand where the round begins.
  void Start() override;
  // From the strip that belongs on the leftmost wrong place to that place; none while the strips
  // move or once the picture is whole.
  std::optional<Common::Scripts::IdleHint::Gesture> HintGesture() const;
};

}  // namespace game::FoodSlide
