/*
 * Runs the dough-making step as a chain of callbacks. Each setup method arms one dragged item and,
 * once it is dropped, hands Then an animation state together with the setup that follows, so the
 * order of play lives in these nested lambdas. The mixer breaks the pattern: it is held, not
 * dropped, and leads to the dough only when its progress has reached the threshold. The chain ends
 * by telling the mini-game that the step is over.
 */
#include "games/pies/BlueberryPieGameStepOne.h"

#include "minigame/touch/basic/Container.h"
#include "minigame/touch/Draggable.h"

namespace game::BlueberryPieGame {

namespace {
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::Basic::Container;

struct States {
  int objectsEnter = engine::Animator::StringToHash("01_Objects_Enter");
  int flourPour = engine::Animator::StringToHash("03_Flour_Pour");
  int oilPour = engine::Animator::StringToHash("05_Oil_Pour");
  int addCheese = engine::Animator::StringToHash("07_Add_Cheese");
  int addSalt = engine::Animator::StringToHash("09_Add_Salt");
  int addEggOne = engine::Animator::StringToHash("11_Add_Egg_1");
  int addEggTwo = engine::Animator::StringToHash("13_Add_Egg_2");
  int waterPour = engine::Animator::StringToHash("15_Water_Pour");
  int objectsExit = engine::Animator::StringToHash("16_Objects_Exit");
  int doughMixing = engine::Animator::StringToHash("17_Dough_Mixing");
  int doughOnPlate = engine::Animator::StringToHash("20_Dough_On_Plate");
};
// Built on the first call and then shared, so the state names are hashed once.
const States& S() {
  static const States s;
  return s;
}

// Does nothing for a null item or one without a Draggable, so callers can pass an unset field.
void SetEntityColliders(engine::Transform* item, bool on) {
  if (!item) return;
  if (auto* d = item->GetComponent<Draggable>()) d->SetColliderActive(on);
}
}  // namespace

void BlueberryPieGameStepOne::Awake() {
  WakeStep([this] { Then(S().objectsEnter, [this] { SetupFlour(); }); });
}

void BlueberryPieGameStepOne::SetupFlour() {
  LoadDraggingStep(_flourAnim.get(), "Bowl", [this] { Then(S().flourPour, [this] { SetupOil(); }); },
                   [this] {
                     if (_itemSprite) _itemSprite->SetActive(true);
                   });
  // Pressing the flour hides the sprite; the callback passed above shows it again.
  if (auto* d = _flourAnim ? _flourAnim->GetComponent<Draggable>() : nullptr)
    d->onPointerDownEvent.AddListener(this, [this] {
      if (_itemSprite) _itemSprite->SetActive(false);
    });
}

void BlueberryPieGameStepOne::SetupOil() {
  if (_itemSprite) _itemSprite->SetActive(true);
  LoadDraggingStep(_oilAnim.get(), "Bowl", [this] { Then(S().oilPour, [this] { SetupCheese(); }); }, nullptr);
}

void BlueberryPieGameStepOne::SetupCheese() {
  LoadDraggingStep(_cheeseAnim.get(), "Bowl", [this] { Then(S().addCheese, [this] { SetupSalt(); }); }, nullptr);
}

void BlueberryPieGameStepOne::SetupSalt() {
  LoadDraggingStep(_saltAnim.get(), "Bowl", [this] { Then(S().addSalt, [this] { SetupEggOne(); }); }, nullptr);
}

void BlueberryPieGameStepOne::SetupEggOne() {
  // The second egg waits for the first.
  SetEntityColliders(_eggTwoAnim.get(), false);
  LoadDraggingStep(_eggOneAnim.get(), "Bowl", [this] { Then(S().addEggOne, [this] { SetupEggTwo(); }); }, nullptr);
}

void BlueberryPieGameStepOne::SetupEggTwo() {
  // Undoes the lock set in SetupEggOne; the collider would otherwise still be off when this egg's
  // turn comes.
  SetEntityColliders(_eggTwoAnim.get(), true);
  LoadDraggingStep(_eggTwoAnim.get(), "Bowl", [this] { Then(S().addEggTwo, [this] { SetupWater(); }); }, nullptr);
}

void BlueberryPieGameStepOne::SetupWater() {
  LoadDraggingStep(_waterAnim.get(), "Bowl", [this] {
    // The exit state is requested from inside the pour's callback, so the mixer is set up after
    // both.
    Then(S().waterPour, [this] { Then(S().objectsExit, [this] { SetupMixer(); }); });
  }, nullptr);
}

void BlueberryPieGameStepOne::SetupMixer() {
  HoldToActTool tool;
  tool.tool = _mixerToolAnim.get();
  tool.tag = "Bowl";
  tool.stateHash = S().doughMixing;
  tool.threshold = MixerThreshold;
  tool.loopAudio = _mixerToolAudioSource.get();
  tool.hasInput = &_hasInput;
  tool.pausedAtSetup = true;
  tool.useParticles = true;
  // Progress decides the way on: 0.6 is below 0.75 and returns false with nothing set up, while
  // 0.8 sets up the dough and returns true.
  tool.onExit = [this](float t) {
    if (t < MixerThreshold) return false;
    SetupDough();
    return true;
  };
  LoadHoldToActTool(std::move(tool));
}

void BlueberryPieGameStepOne::SetupDough() {
  // The dough is also dropped on the tag "Bowl", so the mixing bowl has to stop accepting first.
  // The plate, which the scene builder gives the same tag, is then the target that remains.
  if (auto* bowl = _bowlAnim ? _bowlAnim->GetComponent<Container>() : nullptr) {
    bowl->acceptObjects = false;
    bowl->SetColliderActive(false);
  }
  LoadDraggingStep(_doughAnim.get(), "Bowl", [this] {
    Then(S().doughOnPlate, [this] {
      if (MiniGame) MiniGame->EndGame(2);
    });
  }, nullptr);
}

}  // namespace game::BlueberryPieGame
