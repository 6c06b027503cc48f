/*
 * Builds the apple pie sequence from shared blueberry steps and one mini-game of its own, which
 * holds the filling step and the pan step under a single manager. The builder hands that manager
 * its animators, step roots, tracing games and drag steps, and the animator hooks later pick the
 * sub-games by index. Named places and resting poses come from the PiePlaces table. The pan step
 * is built inactive and waits for the manager to switch it on.
 */
#include "games/pies/apple_pie/ApplePieScene.h"

#include <string>

#include "games/pies/apple_pie/ApplePieGameManager.h"
#include "games/pies/BlueberryPieScene.h"
#include "games/pies/PiePlaces.h"
#include "minigame/recipe/RecipeSequence.h"
#include "minigame/recipe/SceneParts.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/basic/Trigger.h"
#include "engine/anim/animator_data.h"
#include "minigame/cooking/CookingDragSetup.h"
#include "minigame/cooking/CookingHoldSetup.h"

namespace game {

using namespace engine;
using namespace RecipeKit;
using BlueberryPieGame::PiePlaces::Built;
using BlueberryPieGame::PiePlaces::Entered;
using BlueberryPieGame::PiePlaces::Settled;

namespace {
const Color kApple(0.95f, 0.76f, 0.31f, 1);
// Read in parallel with kPanNames: index 1 gives the art key container.pan_rectangle and the
// object PanRectangle.
const char* const kPanShapes[] = {"heart", "rectangle", "circle"};
const char* const kPanNames[] = {"Heart", "Rectangle", "Circle"};

Animator* AnimatorOn(GameObject* g, const char* data) {
  auto* a = g->AddComponent<Animator>();
  a->set_runtimeAnimatorController(AnimatorData::Load(data));
  return a;
}

// One ingredient dropped into the bowl by the kit's drag step, which then plays `state`.
CookingDragSetup* DragStep(Transform* holder, const std::string& name, Animator* animator, Transform* item,
                           Transform* target, const char* tag, const char* state, const Pose& pose) {
  // The drag component gets an object of its own, apart from the item to be dragged.
  auto* g = GameObject::Create("Drag" + name, holder);
  auto* d = g->AddComponent<CookingDragSetup>();
  d->Animator = animator;
  d->Tag = tag;
  d->AnimationStateName = state;
  d->DraggableTransform = item;
  // The resting pose once dropped, which comes from the table's pose rows and not from where the
  // item was built.
  d->LocalPosition = pose.position;
  d->LocalEulerAngles = pose.eulerAngles;
  d->LocalScale = pose.scale;
  d->ContainerTransform = target;
  d->DisableDraggableOnComplete = true;
  d->PointerDownClip = AudioClip::Load("Audio/button_click");
  d->PointerUpClip = AudioClip::Load("Audio/button_click");
  d->CorrectFeedbackClip = AudioClip::Load("Audio/right_feedback");
  d->IncorrectFeedbackClip = AudioClip::Load("Audio/wrong_feedback");
  return d;
}

// The filling and the pan step: one mini-game whose manager loads their sub-games.
void BuildApplePieGame(Transform* seq) {
  auto* game = GameObject::Create("ApplePieGame", seq);
  game->SetActive(false);
  game->AddComponent<MavoBase::Core::Scripts::MiniGame>();
  auto* manager = game->AddComponent<ApplePieGameManager>();

  // The filling: two apples cut on the board, sugar, lemon and flour into the bowl, stirring.
  auto* three = GameObject::Create("StepThree", game->transform());
  Transform* s3 = three->transform();
  auto* bowl = Picture("Bowl", s3, "utensil.bowl", 3.0f, Built("AppleStepThree", "Bowl"), Item);
  bowl->AddComponent<BoxCollider2D>()->set_size({3.4f, 2.2f});
  auto* contents = Picture("Contents", bowl->transform(), "pie.filling_circle", 2.6f, {0, 0.4f}, Item + 1, kApple);
  // Scaled to nothing, so the bowl starts out empty; at scale 1 the filling is 2.6 high.
  contents->transform()->set_localScale({0, 0, 1});
  // Alpha 0 keeps the puff unseen at the start.
  Picture("Puff", bowl->transform(), "icon.bubble", 1.4f, {0, 1.6f}, Item + 2, Color(1, 1, 1, 0));
  Picture("Board", s3, "utensil.board", 3.0f, Built("AppleStepThree", "Board"), Table);
  // Both apples are built on the same spot, and only the names tell them and their pieces apart.
  for (const char* apple : {"AppleOne", "AppleTwo"}) {
    auto* a = Picture(apple, s3, "ingredient.apples", 1.7f, Built("AppleStepThree", "Apple"), Item + 2);
    for (int c = 0; c < 2; ++c) {
      auto* cut = Picture(c ? "CutB" : "CutA", a->transform(), "pie.strip", 0.08f, {0, 0}, Item + 3, Color(1, 0.95f, 0.8f, 1));
      // The strip is 0.08 high, and WidthOf gives its width at that height, so this x scale
      // stretches it to 1.7, the height of the apple. A strip 0.34 wide would get a scale of 5.
      cut->transform()->set_localScale({1.7f / WidthOf("pie.strip", 0.08f), 1, 1});
      // CutA stays level and CutB is turned upright, so the two cross on the apple.
      cut->transform()->set_localEulerAngles({0, 0, c ? 90.0f : 0.0f});
      cut->SetActive(false);
    }
    // The pieces hang under the step and not under the apple, so hiding the apple does not hide
    // them. They start stacked at the point given to the tracing games below.
    for (int p = 0; p < 4; ++p) {
      auto* piece = Picture(std::string(apple) + "Piece" + std::to_string(p + 1), s3, "ingredient.apples", 0.8f, {-5.0f, -1.3f}, Item + 3);
      piece->SetActive(false);
    }
  }
  // The order is the index that AppleCut passes to LoadTracing: 0 opens AppleCutOne and 1 opens
  // AppleCutTwo.
  for (int i = 0; i < 2; ++i)
    manager->_tracingGames.emplace_back(
        TracingGame(i ? "AppleCutTwo" : "AppleCutOne", s3, "PieCut", {-5.0f, -1.3f}, 0, 0.45f, "utensil.knife", "pie.filling_circle"));
  auto* s3Animator = AnimatorOn(three, "Animators/ApplePie/StepThree");
  manager->_stepThreeAnimator = s3Animator;
  manager->_stepThree = three;
  struct Ingredient {
    const char* name;
    const char* key;
    float height;
    const char* state;
  };
  // The order is the index that AppleDragging passes to LoadDragging: sugar 0, lemon 1, flour 2.
  // It also decides which ingredient leads on to the stirring.
  const Ingredient ingredients[] = {
      {"Sugar", "ingredient.sugar", 1.5f, "07_Sugar_Pour"},
      {"Lemon", "ingredient.lemon", 1.2f, "09_Lemon_Squeeze"},
      {"Flour", "ingredient.flour", 2.0f, "11_Flour_Pour"},
  };
  CookingDragSetup* last = nullptr;
  for (const Ingredient& i : ingredients) {
    auto* item = Picture(i.name, s3, i.key, i.height, Built("AppleStepThree", i.name), Item + 4);
    // The touch area covers the whole picture, its width following the art's proportions at the
    // given height.
    item->AddComponent<BoxCollider2D>()->set_size({WidthOf(i.key, i.height), i.height});
    last = DragStep(game->transform(), i.name, s3Animator, item->transform(), bowl->transform(), "Bowl", i.state,
                    Settled("AppleStepThree", i.name));
    manager->_draggingGames.emplace_back(last);
  }
  auto* spoon = HoldTool("Spoon", s3, "utensil.spoon", 2.8f, Built("AppleStepThree", "Spoon"), Front, "Audio/Pie/spoon_loop");
  // The kit's hold step listens to the trigger from the start.
  spoon->GetComponent<MavoBase::GameUtils::Scripts::Basic::Trigger>()->set_enabled(true);
  auto* stir = spoon->AddComponent<CookingHoldSetup>();
  stir->_tagToCompare = "Bowl";
  stir->_toolTransform = spoon->transform();
  stir->_animator = s3Animator;
  stir->_animationName = "12_Spoon_Rotate";
  // After the loop `last` is the flour's drag step, so the stirring is set up once the flour's
  // animation is over. A new ingredient added at the end of the list would take over this role.
  if (last) last->AfterAnimationEvent.AddPersistentListener(stir, &CookingHoldSetup::Initialize);

  // The pan step: the chosen pan enters and the mixture is dropped into it.
  auto* four = GameObject::Create("StepFour", game->transform());
  four->SetActive(false);
  Transform* s4 = four->transform();
  // All three pans are built on the same spot. LoadStepFour plays the entry state that belongs to
  // the chosen type.
  for (int i = 0; i < 3; ++i) {
    const std::string shape = kPanShapes[i];
    auto* pan = Picture(std::string("Pan") + kPanNames[i], s4, "container.pan_" + shape, 3.4f, Built("AppleStepFour", "Pan"), Table);
    Picture("Lining", pan->transform(), "pie.lining_" + shape, 3.4f, {0, 0}, Table + 1);
    // Has the apple colour but alpha 0, so the pan starts without visible filling.
    Picture("Filling", pan->transform(), "pie.filling_" + shape, 3.4f, {0, 0}, Table + 2, Color(kApple.r, kApple.g, kApple.b, 0));
  }
  auto* target = GameObject::Create("PanTarget", s4);
  // The drop target stands where the pan ends up after entering, not where it is built, and one
  // collider serves all three shapes.
  target->transform()->set_localPosition({Entered("AppleStepFour", "Pan"), 0});
  target->AddComponent<BoxCollider2D>()->set_size({3.2f, 3.0f});
  auto* mixture = Picture("MixtureBowl", s4, "utensil.bowl", 2.6f, Built("AppleStepFour", "MixtureBowl"), Item);
  auto* mix = Picture("Contents", mixture->transform(), "pie.filling_circle", 2.2f, {0, 0.8f}, Item + 1, kApple);
  // Flattens the filling to 30 % of its height, from 2.2 to 0.66, while the width stays.
  mix->transform()->set_localScale({1, 0.3f, 1});
  mixture->AddComponent<BoxCollider2D>()->set_size({3.0f, 2.4f});
  auto* s4Animator = AnimatorOn(four, "Animators/ApplePie/StepFour");
  manager->_stepFourAnimator = s4Animator;
  manager->_stepFour = four;
  // The heart state is only a starting value, which LoadStepFour replaces to suit the chosen pan.
  // The drag object hangs under the game, outside the inactive StepFour.
  manager->_stepFourDraggingGame = DragStep(game->transform(), "Mixture", s4Animator, mixture->transform(), target->transform(), "Pan",
                                            "2ApplePie_mixture_drop_Heart", Settled("AppleStepFour", "MixtureBowl"));
}
}  // namespace

void BuildApplePieScene(Scene&) {
  BuildSequence("ApplePieSequence", [](Transform* seq) {
    BlueberryPieGame::BuildStepOne(seq);
    BlueberryPieGame::BuildStepTwo(seq);
    // Takes the place of the blueberry pie's step three and brings both the filling and the extra
    // pan step.
    BuildApplePieGame(seq);
    BlueberryPieGame::BuildStepFour(seq, true);
    BlueberryPieGame::BuildStepFive(seq, true);
  });
}

}  // namespace game
