#pragma once
// One picture of "Colour by Number": the painter set to fill whole areas, a sound for each right
// and wrong tap, the round's end once every area has its colour, and the hand that shows an idle
// child an area of the chosen colour (or the button of a colour still needed).
#include <optional>

#include "minigame/touch/IdleHint.h"
#include "templates/color_by_number/ColorByNumberManager.h"

namespace game::FoodNumbers {

class FoodNumbersRound : public engine::Behaviour {
 public:
  static constexpr float EndDelaySeconds = 2.0f;

  engine::Ref<MavoBase::GameTemplates::ColorByNumber::ColorByNumberManager> manager;
  engine::Ref<Common::Scripts::IdleHint> hint;

  void Awake() override;
  // After the manager's Start: the buttons are made.
  void Start() override;
  std::optional<Common::Scripts::IdleHint::Gesture> HintGesture() const;
};

}  // namespace game::FoodNumbers
