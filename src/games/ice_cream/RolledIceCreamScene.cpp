/*
 * Builds the sequence's four steps: choosing cream and fruit, rolling, filling a bowl with
 * sprinkles, and serving. Each step gets its own IceCreamRollManager, and the builders fill its
 * lists with the variants it will switch. Since the picks are static and shared by those managers,
 * number i has to mean the same cream, fruit, bowl or sprinkle in every step, so choices and
 * variants are all made in the order of the tables below. Cream, fruit and sprinkle variants start
 * hidden until a pick is shown.
 */
#include <string>

#include "games/ice_cream/RolledIceCreamSteps.h"
#include "minigame/recipe/RecipeSequence.h"
#include "minigame/recipe/SceneParts.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"

namespace game::RolledIceCream {

using namespace engine;
using namespace RecipeKit;

namespace {

// Colours and names are matched by position. The loops below count to a literal 3, so a longer
// table also needs those changed.
const Color kCreams[] = {Color(1.0f, 0.95f, 0.82f, 1), Color(1.0f, 0.62f, 0.74f, 1), Color(0.62f, 0.42f, 0.3f, 1)};
const char* const kCreamNames[] = {"Vanilla", "Strawberry", "Chocolate"};
const char* const kFruits[] = {"ingredient.berries", "ingredient.banana", "ingredient.orange"};
const Color kSprinkles[] = {Color(1.0f, 0.4f, 0.6f, 1), Color(0.35f, 0.7f, 1.0f, 1), Color(1.0f, 0.85f, 0.25f, 1)};
const char* const kBowls[] = {"container.cone", "container.cup", "utensil.bowl"};
const Vector2 kPlate{0, -1.4f};

// S must offer _audioClipDictionary and _holder, which are filled here so that the builders can
// rely on them.
template <class S>
S* NewStep(const char* name, Transform* sequence) {
  auto* step = StandardStep<S>(name, sequence, "");
  auto& d = step->_audioClipDictionary;
  for (const char* key : {"Pour", "Pop", "Whoosh", "Chop", "Sprinkle", "Ding"}) {
    std::string file = key;
    // The key keeps its capital while the file name loses it: "Pour" loads "Audio/Cooking/pour".
    file[0] = static_cast<char>(std::tolower(file[0]));
    d.Add(key, AudioClip::Load("Audio/Cooking/" + file));
  }
  // Added apart from the loop because its file isn't named after its key.
  d.Add("Scrape", AudioClip::Load("Audio/Cooking/rolling_loop"));
  auto* holder = step->gameObject()->template AddComponent<IceCreamRollManager>();
  step->_holder = holder;
  return step;
}

// The cold plate with a cream variant per cream and a fruit variant per fruit on it.
GameObject* ColdPlate(Transform* r, IceCreamRollManager* holder, GameObject** creamOut, GameObject** piecesOut) {
  auto* plate = Picture("Plate", r, "ice_cream.cold_plate", 4.2f, kPlate, Table);
  auto* cream = GameObject::Create("Cream", plate->transform());
  cream->transform()->set_localPosition({0, 0.25f, 0});
  // Made in table order, so cream i is child i, which is what SetActiveCreamObject compares with
  // the pick.
  for (int i = 0; i < 3; ++i)
    Picture(std::string("Cream") + kCreamNames[i], cream->transform(), "ice_cream.cream_puddle", 2.4f, {0, 0}, Table + 1, kCreams[i])
        ->SetActive(false);
  auto* pieces = GameObject::Create("FruitPieces", plate->transform());
  pieces->transform()->set_localPosition({0, 0.25f, 0});
  const Vector2 spots[] = {{-1.5f, 0.2f}, {-0.6f, -0.4f}, {0.3f, 0.35f}, {1.2f, -0.2f}, {0.9f, 0.6f}, {-1.0f, 0.65f}};
  for (int f = 0; f < 3; ++f) {
    auto* variant = GameObject::Create(std::string("Fruit") + std::to_string(f), pieces->transform());
    for (size_t p = 0; p < std::size(spots); ++p) {
      auto* piece = Picture("Piece", variant->transform(), kFruits[f], 0.55f, spots[p], Table + 2);
      // Each piece is turned 40 degrees further, from 0 to 200 over the six, so that equal
      // pictures don't look stamped.
      piece->transform()->set_localEulerAngles({0, 0, 40.0f * static_cast<float>(p)});
    }
    variant->SetActive(false);
  }
  // The parents are registered, not the variants, because the holder's select calls go through the
  // children of each entry.
  holder->creamSprite.emplace_back(cream->transform());
  holder->fruitCutPieceParent.emplace_back(pieces->transform());
  // Only the rolling step needs these two; the first step passes null for both.
  if (creamOut) *creamOut = cream;
  if (piecesOut) *piecesOut = pieces;
  return plate;
}

void BuildCreamAndFruit(Transform* sequence) {
  auto* step = NewStep<CreamAndFruit>("CreamAndFruit", sequence);
  Transform* r = step->transform();
  auto* plate = ColdPlate(r, step->_holder.get(), nullptr, nullptr);
  Target(plate, {6.0f, 3.0f}, "Plate");
  step->_plate = plate->transform();
  for (int i = 0; i < 3; ++i) {
    // The cups stand at x -4.5, 0 and 4.5, and cup i offers cream i.
    auto* cup = Picture(std::string("CreamCup") + kCreamNames[i], r, "ice_cream.cream_cup", 2.2f, {-4.5f + 4.5f * i, 3.0f}, Item,
                        kCreams[i]);
    MakeTappable(cup, {2.0f, 2.2f});
    step->_cups.emplace_back(cup->transform());
  }
  for (int i = 0; i < 3; ++i) {
    auto* fruit = DragItem(std::string("Fruit") + std::to_string(i), r, kFruits[i], 1.8f, {6.8f, 2.6f - 2.6f * i}, Item + 2,
                           {{0, 0.4f, 0}, {0, 0, 0}, {0.8f, 0.8f, 1}});
    // The fruits start hidden, while the cups can be seen from the beginning.
    fruit->SetActive(false);
    step->_fruits.emplace_back(fruit->transform());
  }
}

// The rolls of every cream: one variant per cream, the rolls side by side on the plate's left.
void Rolls(Transform* parent, IceCreamRollManager* holder, std::vector<Ref<Transform>>* variants, float height, Vector2 at,
           float gap, int order) {
  auto* rolls = GameObject::Create("Rolls", parent);
  rolls->transform()->set_localPosition({at, 0});
  for (int c = 0; c < 3; ++c) {
    auto* variant = GameObject::Create(std::string("Rolls") + kCreamNames[c], rolls->transform());
    // Roll 1 sits in the middle: with a gap of 1.3, rolls 0, 1 and 2 are at x -1.3, 0 and 1.3.
    for (int k = 0; k < Rolling::kRolls; ++k)
      Picture("Roll" + std::to_string(k), variant->transform(), "ice_cream.roll", height, {gap * (k - 1.0f), 0}, order, kCreams[c]);
    variant->SetActive(false);
    if (variants) variants->emplace_back(variant->transform());
  }
  // Goes into the same list as the puddles, so in the rolling step one SetActiveCreamObject call
  // picks the matching cream for both.
  holder->creamSprite.emplace_back(rolls->transform());
}

void BuildRolling(Transform* sequence) {
  auto* step = NewStep<Rolling>("Rolling", sequence);
  Transform* r = step->transform();
  GameObject *cream = nullptr, *pieces = nullptr;
  auto* plate = ColdPlate(r, step->_holder.get(), &cream, &pieces);
  step->_cream = cream->transform();
  step->_pieces = pieces->transform();
  Rolls(plate->transform(), step->_holder.get(), &step->_rollVariants, 1.6f, {-0.2f, 0.6f}, 1.3f, Item);
  step->_spatula = Picture("Spatula", r, "ice_cream.spatula", 3.2f, {4.6f, -0.8f}, Front)->transform();
  auto* swipes = step->gameObject()->AddComponent<CookingSwipeSetup>();
  swipes->_useSingleSwipeEvents = true;
  // Built switched off, so it stays idle until something enables it through _swipes.
  swipes->set_enabled(false);
  step->_swipes = swipes;
  // While the rolls wait: a stroke from the scraper across the plate.
  auto* hint = step->gameObject()->AddComponent<Common::Scripts::IdleHint>();
  // The lambda is kept by the hint, so it holds a Ref and tests it before each use.
  Ref<Rolling> self(step);
  hint->gesture = [self]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    if (!self || !self->_waiting || !self->gameObject()->activeInHierarchy()) return std::nullopt;
    // Read on every call, so the stroke starts wherever the spatula is then. From x 4.6 it would
    // end at -1.9.
    const Vector3 from = self->_spatula->position();
    return Common::Scripts::IdleHint::Gesture{from, from + Vector3(-6.5f, 0, 0)};
  };
  step->_hint = hint;
}

void BuildBowlAndSprinkles(Transform* sequence) {
  auto* step = NewStep<BowlAndSprinkles>("BowlAndSprinkles", sequence);
  Transform* r = step->transform();
  IceCreamRollManager* holder = step->_holder.get();
  // The ice cream being built: the picked bowl, the rolls in it and the sprinkles on them.
  auto* ice = GameObject::Create("IceCream", r);
  ice->transform()->set_localPosition({0, -1.6f, 0});
  // Backs and shines get separate parents so that number i is child i in both. Under one parent
  // the shines would count from 3 and GetActiveBowlObject would miss them.
  auto* backs = GameObject::Create("Bowls", ice->transform());
  auto* fronts = GameObject::Create("BowlFronts", ice->transform());
  for (int i = 0; i < 3; ++i) {
    auto* b = Picture(std::string("Bowl") + std::to_string(i), backs->transform(), kBowls[i], 3.2f, {0, -0.8f}, Item);
    holder->bowlBGSprite.emplace_back(b->transform());
    // A shine on the bowl's front, over the rolls' feet.
    auto* f = Picture(std::string("Shine") + std::to_string(i), fronts->transform(), "icon.sparkle", 0.5f, {-0.7f, -0.5f}, Item + 6,
                      Color(1, 1, 1, 0.8f));
    holder->bowlFGSprite.emplace_back(f->transform());
  }
  // Their feet behind the bowl's front.
  Rolls(ice->transform(), holder, nullptr, 1.3f, {0, 0.75f}, 0.8f, Item - 1);
  // Drawing order from back to front is rolls at Item - 1, bowl at Item, sprinkles at Item + 5 and
  // shine at Item + 6.
  auto* sprinkles = GameObject::Create("Sprinkles", ice->transform());
  sprinkles->transform()->set_localPosition({0, 1.35f, 0});
  const Vector2 spots[] = {{-0.9f, 0.1f}, {-0.4f, 0.35f}, {0.1f, 0.05f}, {0.6f, 0.3f}, {0.95f, 0.0f},
                           {-0.65f, -0.2f}, {0.3f, -0.25f}, {-0.1f, 0.45f}};
  for (int s = 0; s < 3; ++s) {
    auto* variant = GameObject::Create("Sprinkles" + std::to_string(s), sprinkles->transform());
    for (size_t p = 0; p < std::size(spots); ++p) {
      auto* piece = Picture("Piece", variant->transform(), "ice_cream.sprinkle", 0.14f, spots[p], Item + 5, kSprinkles[s]);
      piece->transform()->set_localEulerAngles({0, 0, 55.0f * static_cast<float>(p)});
    }
    variant->SetActive(false);
  }
  holder->sprinkleSprite.emplace_back(sprinkles->transform());
  // Hidden as a whole, since its bowls aren't hidden one by one and all three would show before a
  // pick.
  ice->SetActive(false);
  // This is the object SaveIcingObject puts in the pool, with bowl, rolls and sprinkles as its
  // children.
  holder->TargetObject = ice;
  step->_iceCream = ice->transform();

  for (int i = 0; i < 3; ++i) {
    // Separate from the bowls inside the ice cream: these are the ones to tap, at x -5, 0 and 5,
    // in the same order.
    auto* bowl = Picture(std::string("BowlChoice") + std::to_string(i), r, kBowls[i], 2.6f, {-5.0f + 5.0f * i, 2.2f}, Item);
    MakeTappable(bowl, {2.4f, 2.6f});
    step->_bowls.emplace_back(bowl->transform());
  }
  auto* shaker = GameObject::Create("Shaker", r);
  shaker->transform()->set_localPosition({1.6f, 2.2f, 0});
  shaker->transform()->set_localEulerAngles({0, 0, 150});
  // All three bottles lie on one spot and are active inside the hidden shaker.
  // SetActiveSprinkleBottles should run before the shaker is shown, or they overlap.
  for (int i = 0; i < 3; ++i)
    holder->sprinkleBottle.emplace_back(
        Picture("Bottle" + std::to_string(i), shaker->transform(), "ingredient.sprinkles", 2.2f, {0, 0}, Front, kSprinkles[i])->transform());
  shaker->SetActive(false);
  step->_shaker = shaker->transform();
  for (int i = 0; i < 3; ++i) {
    // The bottles to choose from stand in a column at y 2.8, 0.1 and -2.6, hidden at first.
    auto* bottle = Picture("SprinkleBottle" + std::to_string(i), r, "ingredient.sprinkles", 2.2f, {6.6f, 2.8f - 2.7f * i}, Item,
                           kSprinkles[i]);
    MakeTappable(bottle, {1.6f, 2.2f});
    bottle->SetActive(false);
    step->_bottles.emplace_back(bottle->transform());
  }
}

void BuildServe(Transform* sequence) {
  auto* step = NewStep<Serve>("Serve", sequence);
  Transform* r = step->transform();
  auto* stand = Picture("Stand", r, "ice_cream.stand", 1.6f, {0, -3.4f}, Table);
  MakeTappable(stand, {5.0f, 6.5f});
  // Raises the tap area to cover the ice cream above the stand: 6.5 high around 2.6, it runs from
  // -0.65 to 5.85. MakeTappable has to come first, as the collider is fetched here without a test.
  stand->GetComponent<BoxCollider2D>()->set_offset({0, 2.6f});
  auto* place = GameObject::Create("IceCreamPlace", stand->transform());
  place->transform()->set_localPosition({0, 2.4f, 0});
  // Here the target is an empty place, which LoadIcing uses as the parent of the stored ice cream.
  step->_holder->TargetObject = place;
  step->_stand = stand->transform();
  auto* sparkles = GameObject::Create("Sparkles", stand->transform());
  sparkles->transform()->set_localPosition({0, 3.2f, 0});
  for (int i = 0; i < 6; ++i) {
    // 1.047 is about a third of pi, so the six stars stand 60 degrees apart on an ellipse: star 0
    // at x 3.2, star 3 opposite at about -3.2.
    const float a = 1.047f * static_cast<float>(i);
    Picture("Star" + std::to_string(i), sparkles->transform(), "icon.star", 0.7f, {3.2f * std::cos(a), 2.4f * std::sin(a)}, Front);
  }
  sparkles->SetActive(false);
  step->_sparkles = sparkles->transform();
}

}  // namespace

void BuildRolledIceCreamScene(Scene&) {
  BuildSequence("RolledIceCreamSequence", [](Transform* t) {
    // Serving is added after the bowl step because its holder can only load an ice cream that was
    // stored before.
    BuildCreamAndFruit(t);
    BuildRolling(t);
    BuildBowlAndSprinkles(t);
    BuildServe(t);
  });
}

}  // namespace game::RolledIceCream
