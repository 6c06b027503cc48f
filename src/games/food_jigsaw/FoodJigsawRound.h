#pragma once
// The rounds of "Food Jigsaw": the sounds of each drop, the mini-game's start and end wired to
// the jigsaw, and the hand that drags the next loose piece to its slot for an idle child.
#include <optional>

#include "minigame/touch/IdleHint.h"
#include "templates/jigsaw/JigsawPuzzlePartsManager.h"
#include "templates/jigsaw/JigsawRandomGameManager.h"

namespace game::FoodJigsaw {

class PartsRound : public engine::Behaviour {
 public:
  static constexpr float EndDelaySeconds = 1.5f;

  engine::Ref<MavoBase::Core::GameTemplates::JigsawPuzzleParts::JigsawPuzzlePartsManager> manager;
  engine::Ref<Common::Scripts::IdleHint> hint;

  void Start() override;
  std::optional<Common::Scripts::IdleHint::Gesture> HintGesture() const;
};

class RandomRound : public engine::Behaviour {
 public:
  engine::Ref<MavoBase::Core::GameTemplates::JigsawPuzzleRandom::JigsawRandomGameManager> manager;
  engine::Ref<Common::Scripts::IdleHint> hint;

  void Start() override;
  std::optional<Common::Scripts::IdleHint::Gesture> HintGesture() const;
};

}  // namespace game::FoodJigsaw
