/*
 * Builds the four cupcake steps under one sequence root. Each Build function creates a step, adds
 * its pictures, colliders and kit components, and stores references to them in the step, which
 * works through those references once it runs. The ingredients and mixing steps draw the same bowl
 * in the same place, and the decorate and icing steps the same cupcake, so the picture carries
 * over from one to the next. The decorations themselves pass between the last two steps through
 * the file named by kCupcakeFile.
 */
#include "games/bakery/CupcakeBakeryScene.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "minigame/bakery/BakerySceneParts.h"
#include "games/bakery/CupcakeSteps.h"
#include "minigame/bakery/DecorationGame.h"
#include "minigame/recipe/SceneParts.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_data.h"
#include "engine/input/event_system.h"
#include "engine/kits/paint/paint_manager.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"

namespace game::CupcakeBakery {

using namespace engine;
using Bakery::Direction;
using Bakery::ItemDragDrop;
using Bakery::Layer;
using Bakery::Picture;
using Bakery::TapButton;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameUtils::Scripts::Draggable;

namespace {

// Shared by the ingredients and mixing steps; moving the bowl here moves it, its work area and the
// pour points together.
const Vector2 kBowlAt{0, -2.3f};
const Vector2 kCupcakeAt{0, -0.6f};
// Decorating and icing both size the cupcake and its overlay from this, which keeps saved
// decorations lined up with the cake.
constexpr float kCupcakeHeight = 5.6f;
const Vector3 kButtonAt{7.0f, -3.2f, 0};

// Gives an empty reference when the sound is not packaged.
Ref<AudioClip> Clip(const char* name) {
  SoundsAsset* s = SoundsAsset::Packaged(name);
  return s ? s->audioClip : Ref<AudioClip>();
}

template <class S>
S* Step(const char* name, Transform* sequence, Vector2 work, float radius) {
  // One cupcake is made across the steps: the cheer comes once it is iced.
  return Bakery::StepObject<S>(name, sequence, work, radius, std::is_same_v<S, IcingStep>);
}

SpriteRenderer* Bowl(Transform* r) {
  auto* bowl = Picture("Bowl", r, "utensil.bowl", 3.4f, kBowlAt, 10);
  return bowl;
}

struct Ingredient {
  const char* name;
  const char* art;
  Vector2 at;
  Direction from;
  float delay;
  // Written relative to the bowl: BuildIngredients adds kBowlAt to it, so Flour's (-1.1, 1.9)
  // becomes (-1.1, -0.4).
  Vector2 pourAt;  // world point the part pours from
};

void BuildIngredients(Transform* sequence) {
  auto* step = Step<IngredientsStep>("Ingredients", sequence, kBowlAt, 2.0f);
  Transform* r = step->transform();
  auto* bowl = Bowl(r);
  RecipeKit::Target(bowl->gameObject(), {4.0f, 3.2f}, "Bowl");
  step->_bowl = bowl->transform();
  auto* batter = Picture("Batter", bowl->transform(), "bakery.batter", 0.9f, {0, 0.55f}, 11);
  // Hidden and small until the first pour; IngredientsStep then shows it and grows it from this
  // 0.4 to full size, the size at which the mixing step draws it.
  batter->transform()->set_localScale({0.4f, 0.4f, 1});
  batter->gameObject()->SetActive(false);
  step->_batter = batter->transform();

  // On the counter either side of the bowl; each pours from above the bowl's rim.
  const Ingredient list[] = {{"Flour", "ingredient.flour", {-6.3f, -0.9f}, Direction::Left, 0.0f, {-1.1f, 1.9f}},
                             {"Sugar", "ingredient.sugar", {-3.6f, -0.9f}, Direction::Top, 0.3f, {-1.0f, 2.0f}},
                             {"Eggs", "ingredient.eggs", {3.6f, -0.9f}, Direction::Top, 0.6f, {1.0f, 2.0f}},
                             {"Milk", "ingredient.milk", {6.3f, -0.9f}, Direction::Right, 0.9f, {1.1f, 1.9f}}};
  auto pour = AnimatorData::Load("Animators/CupcakeBakery/Pour");
  std::vector<Ref<ItemDragDrop>> items;
  for (const Ingredient& in : list) {
    auto* root = GameObject::Create(in.name, r);
    // Inactive while its parts and fields are put in place, so that no ingredient runs half wired;
    // the SetActive(true) at the end of the loop brings it in whole.
    root->SetActive(false);
    root->transform()->set_localPosition({in.at, 0});
    auto* part = Picture("Part", root->transform(), in.art, 2.3f, {0, 0}, 20);
    part->gameObject()->AddComponent<BoxCollider2D>()->set_size({2.2f, 2.3f});
    auto* drag = part->gameObject()->AddComponent<Draggable>();
    // The same word is given to RecipeKit::Target for the bowl above, so the two must change
    // together.
    drag->tagToCompare = "Bowl";
    drag->dragDelay = 0.08f;
    // Starts locked. Later the step locks the whole group when a part is dropped correctly and
    // unlocks it when that item has left.
    drag->isDraggable = false;
    auto* animator = part->gameObject()->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(pour);
    // Must sit on the same object as the Draggable, because IngredientsStep finds it with
    // GetComponent on the drag.
    part->gameObject()->AddComponent<PourRelay>()->_step = step;
    auto* item = root->AddComponent<ItemDragDrop>();
    item->_animator = animator;
    item->_entryType = ItemDragDrop::EntryExitAnimationType::Move;
    item->_entryDirection = in.from;
    item->_enterDelay = in.delay;
    item->_enterSound = Clip("Whoosh");
    item->_idleJumpSound = Clip("Pop");
    item->_correctStateName = "Pour";
    // Turns the pour point into an offset from the item's root. For Flour, (-1.1, 1.9) + (0, -2.3)
    // - (-6.3, -0.9) gives (5.2, 0.5): right towards the bowl and slightly up.
    item->_moveToPosition = Vector3(in.pourAt + kBowlAt - in.at, 0);
    item->_exitType = ItemDragDrop::EntryExitAnimationType::Move;
    item->_exitDirection = Direction::Top;
    item->_exitDelay = 0.1f;
    item->_exitSound = Clip("Whoosh");
    root->SetActive(true);
    items.emplace_back(item);
  }
  // The step, the group and the idle handler are given the same items in the same order. The step
  // compares its counts with the size of this list to know when all have entered or left.
  step->_items = items;
  auto* group = r->gameObject()->AddComponent<Bakery::ItemDragDropGroup>();
  group->_allItems = items;
  step->_group = group;
  auto* idle = r->gameObject()->AddComponent<Bakery::IdleAnimationHandler>();
  idle->_allItems = items;
  step->_idle = idle;
}

void BuildMixing(Transform* sequence) {
  auto* step = Step<MixingStep>("Mixing", sequence, kBowlAt, 2.2f);
  Transform* r = step->transform();
  auto* bowl = Bowl(r);
  auto* batter = Picture("Batter", bowl->transform(), "bakery.batter", 0.9f, {0, 0.55f}, 11);
  auto mix = AnimatorData::Load("Animators/CupcakeBakery/Mix");
  auto* batterAnim = batter->gameObject()->AddComponent<Animator>();
  batterAnim->set_runtimeAnimatorController(mix);
  // The pivot lies near the picture's lower end, so the whisk's position marks its tip in the bowl
  // and not its middle.
  auto* whisk = Picture("Whisk", r, "bakery.whisk", 3.8f, kBowlAt + Vector2(0.2f, 0.2f), 12, {0.5f, 0.05f});
  auto* box = whisk->gameObject()->AddComponent<BoxCollider2D>();
  box->set_size({1.8f, 3.8f});
  // Lifts the box from the pivot to the middle of the picture: (0.5 - 0.05) * 3.8 is about 1.7.
  // The work centre below repeats this sum, 0.2 + 1.7 = 1.9 above the bowl's centre, so a change
  // to the whisk's height, pivot or place affects both.
  box->set_offset({0, 1.7f});
  auto* whiskAnim = whisk->gameObject()->AddComponent<Animator>();
  whiskAnim->set_runtimeAnimatorController(mix);
  auto* mixing = r->gameObject()->AddComponent<Bakery::MixingStyleGameSetup>();
  mixing->_toolTransform = whisk->transform();
  // Both animators share the Mix data but play different states from it, so the state names must
  // exist there.
  mixing->_mixingAnimations = {{batterAnim, "Mixing"}, {whiskAnim, "Whisking"}};
  mixing->_mixingDuration = 3.0f;
  step->_mixing = mixing;
  // The whisk is the work here: a press beside it on the table is the wrong place.
  step->_workCentre = kBowlAt + Vector2(0.2f, 1.9f);
}

void BuildDecorate(Transform* sequence) {
  auto* step = Step<DecorateStep>("Decorate", sequence, kCupcakeAt, kCupcakeHeight * 0.45f);
  Transform* r = step->transform();
  auto* cupcake = Picture("Cupcake", r, "food.cupcake", kCupcakeHeight, kCupcakeAt, 10);
  // Narrower and lower than the picture: 4.2 by 5.04 for a height of 5.6.
  cupcake->gameObject()->AddComponent<BoxCollider2D>()->set_size({kCupcakeHeight * 0.75f, kCupcakeHeight * 0.9f});
  // Uses the cupcake's own art and height, one sorting order above it. BuildIcing makes its layer
  // with the same values, so what is painted here lands in the same place there.
  auto* layer = Layer("DecorationLayer", cupcake->transform(), "food.cupcake", kCupcakeHeight, 11);
  auto* paint = cupcake->gameObject()->AddComponent<paint::PaintManager>();
  paint->ObjectForPainting = layer->gameObject();
  auto* spawner = cupcake->gameObject()->AddComponent<Bakery::DecorationSpawner>();
  step->_spawner = spawner;
  auto* save = r->gameObject()->AddComponent<Bakery::SaveLoadSprite>();
  // BuildIcing names the same file. Here the component works with the paint manager, there with a
  // sprite renderer that shows the picture.
  save->_fileName = kCupcakeFile;
  save->_paintManager = paint;
  step->_save = save;

  auto* game = r->gameObject()->AddComponent<Bakery::DecorationGame>();
  game->_decorationSpawner = spawner;
  step->_palette = Bakery::BuildPalette(
      "DecorationPalette", game,
      {{"Sprinkles", "bakery.sprinkle_1", {"bakery.sprinkle_1", "bakery.sprinkle_2", "bakery.sprinkle_3", "bakery.sprinkle_4"}, 0.8f},
       {"Hearts", "bakery.heart", {"bakery.heart"}, 0.7f},
       {"Candies", "bakery.candy", {"bakery.candy"}, 0.6f},
       {"Stars", "icon.star", {"icon.star"}, 0.7f}});
  step->_throwSound = "Sprinkle";
  // The button holds a Ref and not the raw pointer, so a tap after the step is gone does nothing.
  Ref<DecorateStep> ref(step);
  step->_doneButton = TapButton("DoneButton", r, "button.next", kButtonAt, [ref] {
    if (ref) ref->OnDoneTapped();
  });
}

void BuildIcing(Transform* sequence) {
  auto* step = Step<IcingStep>("Icing", sequence, kCupcakeAt, kCupcakeHeight * 0.45f);
  Transform* r = step->transform();
  auto* cupcake = Picture("Cupcake", r, "food.cupcake", kCupcakeHeight, kCupcakeAt, 10);
  auto* decorations = r->gameObject()->AddComponent<Bakery::SaveLoadSprite>();
  decorations->_fileName = kCupcakeFile;
  decorations->_spriteRenderer = Layer("Decorations", cupcake->transform(), "food.cupcake", kCupcakeHeight, 11);
  step->_decorations = decorations;
  auto* animator = r->gameObject()->AddComponent<Animator>();
  animator->set_runtimeAnimatorController(AnimatorData::Load("Animators/CupcakeBakery/Shine"));
  // Paused until the icing is traced.
  animator->set_enabled(false);
  // Works out to (0, 0.7), on the upper part of the cupcake. The tracing game and the finished
  // icing picture both use it and must stay together.
  const Vector2 heartAt = kCupcakeAt + Vector2(0, 1.3f);
  // The 0.55 here is repeated in the finished icing's height below, 4 * 0.55 = 2.2; change both or
  // the icing jumps in size when the tracing game is put away.
  auto* trace = RecipeKit::TracingGame("IcingTrace", r, "PieHeart", heartAt, 0, 0.55f, "icon.star", "bakery.icing");
  // The traced icing stays on the cupcake once the tracing game is put away: the shine shows it.
  Picture("Icing", r, "bakery.icing", 4 * 0.55f, heartAt, 12)->gameObject()->SetActive(false);
  auto* handler = r->gameObject()->AddComponent<Bakery::TracingGameHandler>();
  handler->_animator = animator;
  // Holds a single game, the one at index 0 that IcingStep loads and listens to.
  handler->_tracingGames = {trace->GetComponent<MavoBase::Core::GameTemplates::Tracing::TracingGameManager>()};
  step->_handler = handler;
  // Without a child of this name _brush stays empty, and the icing step then gives no hint.
  if (Transform* brush = trace->transform()->Find("Brush")) step->_brush = brush;
  Picture("Chef", r, "character.chef", 4.6f, {6.6f, -2.2f}, 20);
}

}  // namespace

void BuildCupcakeBakeryScene(Scene&) {
  // The count matches the four steps built below. Icing follows Decorate because it shows the
  // decorations made there.
  Transform* root = Bakery::BuildSequenceRoot("CupcakeBakery", 4);
  BuildIngredients(root);
  BuildMixing(root);
  BuildDecorate(root);
  BuildIcing(root);
}

}  // namespace game::CupcakeBakery
