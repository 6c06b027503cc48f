/*
 * Builds the scene of a recipe game: a root object whose first child is the backdrop and whose
 * later children are the steps, with a handler that plays the steps in turn. Step objects are made
 * inactive and receive their parts before anything on them can wake. The children are counted only
 * after the caller has hung its steps, and the idle hint is added last, over the finished tree.
 */
#include "minigame/recipe/RecipeSequence.h"

#include <cctype>
#include <vector>

#include "minigame/GameSequenceHandler.h"
#include "minigame/recipe/RecipeHint.h"
#include "minigame/recipe/SceneParts.h"
#include "engine/anim/animator_data.h"

namespace game::RecipeKit {

using namespace engine;
using MavoBase::Core::Scripts::GameSequenceHandler;
using MavoBase::Core::Scripts::MiniGame;

StepObject StepRootObject(const std::string& name, Transform* sequence, const std::string& animator) {
  StepObject o;
  o.object = GameObject::Create(name, sequence);
  // Switched off before any component is added, so that StepRoot can still fill in the step's
  // mini-game and animator before its Awake reads them.
  o.object->SetActive(false);
  o.miniGame = o.object->AddComponent<MiniGame>();
  o.animator = o.object->AddComponent<Animator>();
  if (!animator.empty()) o.animator->set_runtimeAnimatorController(AnimatorData::Load(animator));
  return o;
}

void AddStepSounds(RecipeStep* step) {
  if (!step) return;
  auto& d = step->_audioClipDictionary;
  d.Add("ButtonClick", AudioClip::Load("Audio/button_click"));
  d.Add("CorrectFeedback", AudioClip::Load("Audio/right_feedback"));
  d.Add("WrongFeedback", AudioClip::Load("Audio/wrong_feedback"));
}

// The dictionary keeps the key as given, while only the first letter of the file name is lowered:
// "EggCrack" loads Audio/Cooking/eggCrack.
void AddKitchenSounds(RecipeStep* step, std::initializer_list<const char*> keys) {
  if (!step) return;
  for (const char* key : keys) {
    std::string file(key);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    if (!file.empty()) file[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(file[0])));
    step->_audioClipDictionary.Add(key, AudioClip::Load("Audio/Cooking/" + file));
  }
}

GameObject* BuildSequence(const std::string& name, const std::function<void(Transform*)>& steps,
                          const std::string& backdrop) {
  PrepareCamera();
  auto* root = GameObject::Create(name);
  // Hung before the steps, so that it stays outside the unbroken run of steps at the end of the
  // child list.
  if (!backdrop.empty()) Backdrop(root->transform(), backdrop, {18, 10.2f});
  auto* handler = root->AddComponent<GameSequenceHandler>();
  if (steps) steps(root->transform());
  // The sequence plays its last `count` children: the steps come after the backdrop, and
  // nothing else may hang between them.
  size_t count = 0;
  for (int i = 0; i < root->transform()->childCount(); ++i) {
    Transform* child = root->transform()->GetChild(i);
    if (child->GetComponent<MiniGame>())
      ++count;
    else if (count > 0)
      log::Error("Recipe sequence '" + name + "': '" + child->name() + "' hangs among the steps; the sequence plays only the steps after it");
    // Any child without a mini-game starts the count again: Background, A, B, C gives 3, while
    // Background, A, Prop, B logs Prop and gives 1.
    if (!child->GetComponent<MiniGame>()) count = 0;
  }
  // Only the length matters here: the entries are default prefabs, one for each step already hung
  // under the root.
  handler->_miniGameTemplates = std::vector<Prefab>(count);
  AddIdleHint(root);
  return root;
}

}  // namespace game::RecipeKit
