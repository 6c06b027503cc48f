/*
 * Runs the filling step as a chain of callbacks: a correct drop starts the item's animation state,
 * and the callback given to Then arms the next item. Four dragged items lead to the held spoon,
 * whose exit ends the step.
 */
#include "games/pies/BlueberryPieGameStepThree.h"

namespace game::BlueberryPieGame {

namespace {
struct States {
  int bowlEnter = engine::Animator::StringToHash("01_Bowl_Enter");
  int berriesDrop = engine::Animator::StringToHash("03_Berries_Drop");
  int flourPour = engine::Animator::StringToHash("06_Flour_Pour");
  int limeSqueeze = engine::Animator::StringToHash("08_Lime_Squeeze");
  int saltSprinkle = engine::Animator::StringToHash("10_Salt_Sprinkle");
  int spoonRotate = engine::Animator::StringToHash("13_Spoon_Rotate");
};
// The static is created on first use, so each name is hashed once.
const States& S() {
  static const States s;
  return s;
}
}  // namespace

void BlueberryPieGameStepThree::Awake() {
  WakeStep([this] { Then(S().bowlEnter, [this] { SetupBerries(); }); });
}

void BlueberryPieGameStepThree::SetupBerries() {
  LoadDraggingStep(_plateAnim.get(), "Bowl", [this] { Then(S().berriesDrop, [this] { SetupFlour(); }); }, nullptr);
}

void BlueberryPieGameStepThree::SetupFlour() {
  LoadDraggingStep(_flourAnim.get(), "Bowl", [this] { Then(S().flourPour, [this] { SetupLime(); }); }, nullptr);
}

void BlueberryPieGameStepThree::SetupLime() {
  LoadDraggingStep(_limeAnim.get(), "Bowl", [this] { Then(S().limeSqueeze, [this] { SetupSalt(); }); }, nullptr);
}

void BlueberryPieGameStepThree::SetupSalt() {
  LoadDraggingStep(_saltAnim.get(), "Bowl", [this] { Then(S().saltSprinkle, [this] { SetupSpoon(); }); }, nullptr);
}

void BlueberryPieGameStepThree::SetupSpoon() {
  HoldToActTool tool;
  tool.tool = _spoonAnim.get();
  tool.tag = "Bowl";
  tool.stateHash = S().spoonRotate;
  tool.threshold = SpoonThreshold;
  tool.loopAudio = _spoonAudioSource.get();
  tool.hasInput = &_hasInput;
  // The progress passed in is ignored here; the threshold is left to the tool. EndGame is called
  // from the wait on the spoon's state, so the stirring animation is not cut off by the end of the
  // step.
  tool.onExit = [this](float) {
    StartCoroutine(WaitForAnimationRoutine(S().spoonRotate, [this] {
      if (MiniGame) MiniGame->EndGame(2);
    }));
    return true;
  };
  LoadHoldToActTool(std::move(tool));
}

}  // namespace game::BlueberryPieGame
