#pragma once
// A recipe game's sequence scene: the root that plays its steps in turn over a backdrop, and
// the step objects hung under it.
#include <functional>
#include <initializer_list>
#include <string>

#include "minigame/MiniGame.h"
#include "minigame/recipe/RecipeStep.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"

namespace game::RecipeKit {

// What a step's object carries before its step component.
struct StepObject {
  engine::GameObject* object = nullptr;
  ::game::MavoBase::Core::Scripts::MiniGame* miniGame = nullptr;
  engine::Animator* animator = nullptr;
};

// A step's object under the sequence, built inactive so that it wakes when the sequence starts
// it: its mini-game and an animator playing the animator data `animator` (none when empty).
StepObject StepRootObject(const std::string& name, engine::Transform* sequence, const std::string& animator);

// The same with the step component `Step` (a RecipeStep) given the mini-game and the animator.
template <class Step>
Step* StepRoot(const std::string& name, engine::Transform* sequence, const std::string& animator) {
  StepObject o = StepRootObject(name, sequence, animator);
  auto* step = o.object->AddComponent<Step>();
  step->MiniGame = o.miniGame;
  step->_animator = o.animator;
  return step;
}

// Fills the sound keys the kit's own code plays: "ButtonClick", "CorrectFeedback" and
// "WrongFeedback" (the app's common click, right and wrong sounds).
void AddStepSounds(RecipeStep* step);

// The kitchen sounds named by `keys` under the same keys: "Pop" plays Audio/Cooking/pop.
void AddKitchenSounds(RecipeStep* step, std::initializer_list<const char*> keys);

// A step as most recipe games make it: StepRoot, the kit's sounds, and a StepAudioPlayer for the
// sound keys of its animation events (add the game's own keys to `_audioClipDictionary`).
template <class Step>
Step* StandardStep(const std::string& name, engine::Transform* sequence, const std::string& animator) {
  auto* step = StepRoot<Step>(name, sequence, animator);
  AddStepSounds(step);
  step->gameObject()->template AddComponent<StepAudioPlayer>();
  return step;
}

// A StandardStep with the kitchen sounds `sounds` that carries the recipe's choice holder `Holder`
// on its own object, set as the step's `_holder` and handed out through `holder`.
template <class Step, class Holder>
Step* HolderStep(const std::string& name, engine::Transform* sequence, std::initializer_list<const char*> sounds,
                 Holder** holder) {
  auto* step = StandardStep<Step>(name, sequence, "");
  AddKitchenSounds(step, sounds);
  auto* h = step->gameObject()->template AddComponent<Holder>();
  step->_holder = h;
  if (holder) *holder = h;
  return step;
}

// The sequence root `name` with the camera set for touches and the backdrop `backdrop` (an art
// key fitted into the view; none when empty). `steps` hangs the steps under it, in play order;
// the sequence plays every child that carries a mini-game.
engine::GameObject* BuildSequence(const std::string& name, const std::function<void(engine::Transform*)>& steps,
                                  const std::string& backdrop = "background.kitchen");

}  // namespace game::RecipeKit
