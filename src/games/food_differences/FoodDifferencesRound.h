#pragma once
// One table of "Spot the Difference": the stars laid out in a row, a sound for each difference
// found and for a tap on the pictures that finds none, and the hand that shows an idle child a
// difference still hidden.
#include <optional>

#include "minigame/touch/IdleHint.h"
#include "templates/find_the_difference/FindTheDifference.h"

namespace game::FoodDifferences {

class FoodDifferencesRound : public engine::Behaviour {
 public:
  static constexpr float StarPitch = 0.95f;

  engine::Ref<MavoBase::GameTemplates::FindTheDifference::Scripts::FindTheDifference> game;
  engine::Ref<Common::Scripts::IdleHint> hint;

  // After the game's Start: the zones are mirrored and the stars made.
  void Start() override;
  std::optional<Common::Scripts::IdleHint::Gesture> HintGesture() const;
};

}  // namespace game::FoodDifferences
