#pragma once
// The shared part of the pie steps: the recipe kit's step (keyed sounds, state chains, the drag
// step and the hold-to-act tool), the pan chosen in step two and the rolling pin of steps two
// and four.
#include <functional>

#include "minigame/recipe/RecipeStep.h"

namespace game::BlueberryPieGame {

using RecipeKit::AudioClipDictionary;
using RecipeKit::HoldToActTool;

// The base of the pie steps.
class BlueberryPieGameBase : public RecipeKit::RecipeStep {
 public:
  // The pan chosen in step two: 0 heart, 1 rectangle, 2 circle (never saved).
  static inline int SelectedPanType = 0;

  // The rolling pin flattening the dough on the board (steps two and four): the board now takes
  // the pin, and `onExit` is the pin's exit rule.
  void LoadRollingPin(engine::Transform* board, engine::Transform* rollingPin, engine::Transform* dough,
                      engine::AudioSource* loopAudio, bool* hasInput, int rollingState, float threshold,
                      std::function<bool(float normalizedTime)> onExit);
  // What the board (a Container) takes next.
  static void SetBoardTag(engine::Transform* board, const char* tag);
};

// Forwards sound keys of animation events to the step found among the object's parents.
class BlueberryPieGameAudioPlayer : public engine::Behaviour {
 public:
  engine::Ref<BlueberryPieGameBase> _blueberryPieGameBase;

  void Awake() override;
  void PlaySound(const std::string& key);
};

}  // namespace game::BlueberryPieGame
