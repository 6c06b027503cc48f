#pragma once
// One card of "Scratch and See": the hand over the card until the first scratch, a sound as the
// cover goes (and for a touch beside the card), the round's end once the food shows, and the
// kit's hand that shows an idle child a stroke over what is still covered.
#include <optional>

#include "minigame/touch/IdleHint.h"
#include "templates/scratch_card/ScratchCardManager.h"

namespace game::FoodScratch {

class FoodScratchRound : public engine::Behaviour {
 public:
  static constexpr float EndDelaySeconds = 2.0f;
  // A sound for every this much of the cover scratched away.
  static constexpr float SoundStep = 0.1f;

  engine::Ref<MavoBase::GameTemplates::ScratchCard::Scripts::ScratchCardManager> card;
  engine::Ref<Common::Scripts::IdleHint> hint;

  void Start() override;
  void Update() override;
  std::optional<Common::Scripts::IdleHint::Gesture> HintGesture() const;

 private:
  int _soundsPlayed = 0;
};

}  // namespace game::FoodScratch
