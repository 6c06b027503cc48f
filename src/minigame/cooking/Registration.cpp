/*
 * Registers the state behaviours under the names by which animator data asks for them.
 */
#include "minigame/cooking/CookingStateBehaviours.h"
#include "minigame/cooking/CookingStepsSkipper.h"
#include "engine/anim/animator_data.h"

namespace game {

// The cooking-step behaviours the animator data may name.
void RegisterCookingStepKit() {
  using engine::AnimatorData::RegisterBehaviour;
  // The string is the key and is not tied to the class name: renaming the class must leave it
  // unchanged, or existing data no longer finds it.
  RegisterBehaviour<PlaySoundsBehaviour>("PlaySoundsBehaviour");
  RegisterBehaviour<EventSequenceStateBehaviour>("EventSequenceStateBehaviour");
  RegisterBehaviour<GameEndBehaviour>("GameEndBehaviour");
  RegisterBehaviour<LoadDraggingGameBehaviour>("LoadDraggingGameBehaviour");
  RegisterBehaviour<LoadTracingGameBehaviour>("LoadTracingGameBehaviour");
  RegisterBehaviour<StepsSkipperBehaviour>("StepsSkipperBehaviour");
}

}  // namespace game
