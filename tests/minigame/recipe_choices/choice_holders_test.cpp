// The recipe choice holders: the picks' defaults, the ways a later step shows a pick (and what
// a pick off its list does), the holders whose show follows rules of their own, and a
// potato-chips fruit pick reaching the slicing step's spawner.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "minigame/MiniGameEvents.h"
#include "minigame/recipe_choices/ChristmasCupcakeGameManager.h"
#include "minigame/recipe_choices/PotatoChipsGameManager.h"
#include "minigame/recipe_choices/RecipeChoiceHolders.h"
#include "minigame/recipe_choices/SmoothieGameManager.h"
#include "minigame/touch/SmallHelpers.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::RecipeChoices::ObjectList;

namespace {

// Puts a static pick back as it was when the test ends: the picks live for the whole run.
template <class T>
class Keep {
 public:
  // Takes a reference to the static and a copy of its value, so declare it before the test writes
  // a pick. The destructor restores the copy even when a failed ASSERT leaves the test early.
  explicit Keep(T& value) : ref_(value), old_(value) {}
  ~Keep() { ref_ = old_; }
  Keep(const Keep&) = delete;
  Keep& operator=(const Keep&) = delete;

 private:
  T& ref_;
  T old_;
};

class Holders : public ::testing::Test {
 protected:
  // `n` variants, all inactive (or all active).
  ObjectList Variants(const std::string& name, int n, bool active = false) {
    // Objects are named with their index, so Variants("Cap", 5) makes Cap0 to Cap4 in list order.
    // That order is what the picks index into.
    ObjectList list;
    for (int i = 0; i < n; ++i) {
      auto* g = GameObject::Create(name + std::to_string(i));
      g->SetActive(active);
      list.emplace_back(g);
    }
    return list;
  }
  // Which variants are active, as a string of 0 and 1.
  static std::string Shown(const ObjectList& list) {
    // The first character stands for index 0, so "010" means that just the second of three
    // variants is active. An empty reference counts as 0 instead of being dereferenced.
    std::string s;
    for (const auto& g : list) s += g && g->activeSelf() ? '1' : '0';
    return s;
  }
  template <class H>
  H* Holder() {
    return GameObject::Create("Holder")->AddComponent<H>();
  }

  test::Harness h;
};

// First in the file: nothing has written a pick yet.
TEST_F(Holders, PicksNotMadeShowTheirDefaults) {
  // The lists start fully active, so the result shows both which variant the default keeps and
  // that the others are switched off. The defaults here are index 3 for the cap, 1 for the icing
  // and 2 for the straw.
  auto* boba = Holder<game::BobaTeaGameManager>();
  boba->_caps = Variants("Cap", 5, true);
  boba->_icings = Variants("Icing", 3, true);
  boba->_straws = Variants("Straw", 3, true);
  boba->EnableCap();
  boba->EnableIcing();
  boba->EnableStraw();
  EXPECT_EQ(Shown(boba->_caps), "00010");
  EXPECT_EQ(Shown(boba->_icings), "010");
  EXPECT_EQ(Shown(boba->_straws), "001");

  // These lists start inactive, so each 1 below was switched on by the call. With no pick made,
  // the fruit is the peach, with both its objects shown, and the glass is index 4, the last of
  // five.
  auto* smoothie = Holder<game::SmoothieGameManager>();
  smoothie->_peachObjects = Variants("Peach", 2);
  smoothie->_strawberryObjects = Variants("Strawberry", 2);
  smoothie->_glassObjects = Variants("Glass", 5);
  smoothie->EnableFruitObjects();
  smoothie->EnableGlass();
  EXPECT_EQ(Shown(smoothie->_peachObjects), "11");
  EXPECT_EQ(Shown(smoothie->_strawberryObjects), "00");
  EXPECT_EQ(Shown(smoothie->_glassObjects), "00001");

  auto* pasta = Holder<game::PastaGameManager>();
  pasta->_pastaOne = Variants("One", 2);
  pasta->EnablePasta();
  EXPECT_EQ(Shown(pasta->_pastaOne), "11");

  // Colours not picked stay opaque white.
  auto* cupcake = Holder<game::ChristmasCupcakeGameManager>();
  auto* juice = GameObject::Create("Juice")->AddComponent<SpriteRenderer>();
  // A tinted, half transparent start makes the check real: a renderer that was already white would
  // pass even if nothing were applied.
  juice->set_color(Color(0.2f, 0.3f, 0.4f, 0.5f));
  cupcake->_juiceSpriteRenderers.emplace_back(juice);
  cupcake->ApplyJuiceColor();
  EXPECT_EQ(juice->color(), Color::white());
  EXPECT_EQ(game::WaffleGameManager::SyrupColor, Color::white());
  EXPECT_EQ(game::PotatoChipsGameManager::JuiceColor, Color::white());
  EXPECT_EQ(game::DonutGameManager::DonutShapeName, "Circle");
}

TEST_F(Holders, SelectShowsOnlyThePickActivateAddsItAndAPickOffTheListShowsNothingNew) {
  // Both statics are written in the loop below, so each needs its own guard.
  Keep a(game::BurgerGameManager::TikkiIndex);
  Keep b(game::PancakeGameManager::CreamIndex);
  auto* burger = Holder<game::BurgerGameManager>();
  burger->_patties = Variants("Patty", 3, true);
  auto* pancake = Holder<game::PancakeGameManager>();
  pancake->_creams = Variants("Cream", 3);
  // One cream is on before any pick. It tells the two rules apart: selecting would switch it off,
  // while activating leaves it on.
  pancake->_creams[0]->SetActive(true);
  struct Case {
    int pick;
    const char* selected;
    const char* activated;
  };
  // The cases run on the same objects, so the creams add up: pick 1 gives "110", then pick 2 gives
  // "111" because cream 1 is still on. Picks 3 and -1 lie on either side of the list 0 to 2: the
  // patties all go off and the creams stay as they were.
  for (const Case& c : {Case{1, "010", "110"}, Case{2, "001", "111"}, Case{3, "000", "111"}, Case{-1, "000", "111"}}) {
    game::BurgerGameManager::TikkiIndex = c.pick;
    game::PancakeGameManager::CreamIndex = c.pick;
    burger->EnableTikki();
    pancake->EnableCream();
    EXPECT_EQ(Shown(burger->_patties), c.selected) << "pick " << c.pick;
    EXPECT_EQ(Shown(pancake->_creams), c.activated) << "pick " << c.pick;
  }
}

TEST_F(Holders, PastaShowsTheChosenListAndNeverSwitchesOneOff) {
  Keep k(game::PastaGameManager::PastaIndex);
  auto* pasta = Holder<game::PastaGameManager>();
  pasta->_pastaOne = Variants("One", 2);
  pasta->_pastaFour = Variants("Four", 2);
  // No list belongs to 7, and the first list is shown instead.
  game::PastaGameManager::PastaIndex = 7;
  pasta->EnablePasta();
  EXPECT_EQ(Shown(pasta->_pastaOne), "11");
  game::PastaGameManager::PastaIndex = 4;
  pasta->EnablePasta();
  EXPECT_EQ(Shown(pasta->_pastaFour), "11");
  EXPECT_EQ(Shown(pasta->_pastaOne), "11") << "the list shown before stays";
}

TEST_F(Holders, ShapesByNameShowTheirRecordAndAnUnknownNameHidesThemAll) {
  Keep k(game::DonutGameManager::DonutShapeName);
  auto* donut = Holder<game::DonutGameManager>();
  // Both records start active, so a 0 in the joined string means EnableDonut switched that object
  // off. The first two digits are the circle's objects, the last two the heart's.
  donut->_donuts = {{"Circle", Variants("Ring", 2, true)}, {"Heart", Variants("Heart", 2, true)}};
  donut->SetDonutShape("Heart");
  donut->EnableDonut();
  EXPECT_EQ(Shown(donut->_donuts[0].ShapeObjects) + Shown(donut->_donuts[1].ShapeObjects), "0011");
  // The match is by exact letters: "heart" is not "Heart". With no matching record every object is
  // hidden, and there is no fallback to the circle.
  donut->SetDonutShape("heart");
  donut->EnableDonut();
  EXPECT_EQ(Shown(donut->_donuts[0].ShapeObjects) + Shown(donut->_donuts[1].ShapeObjects), "0000");
}

TEST_F(Holders, NamedListsFallBackToTheirFirstWithTheErrorLine) {
  Keep a(game::PotatoChipsGameManager::ChipsType);
  Keep b(game::PotatoChipsGameManager::Fruit);
  Keep c(game::WaffleGameManager::Waffle);
  auto* chips = Holder<game::PotatoChipsGameManager>();
  // The first list of each kind, circle chips, strawberries and yellow waffles, is the one an
  // unknown name falls back to. The good names below pick the other list, so a fallback cannot
  // pass for a match.
  chips->_circleChips = Variants("Circle", 2);
  chips->_zigzagCircleChips = Variants("Zigzag", 2);
  chips->_strawberries = Variants("Strawberry", 1);
  chips->_pears = Variants("Pear", 1);
  auto* waffle = Holder<game::WaffleGameManager>();
  waffle->_yellowWaffles = Variants("Yellow", 1);
  waffle->_blueWaffles = Variants("Blue", 1);

  game::PotatoChipsGameManager::ChipsType = "ZigzagCircle";
  game::PotatoChipsGameManager::Fruit = "Pear";
  game::WaffleGameManager::Waffle = "BlueWaffle";
  chips->EnableChips();
  chips->EnableFruit();
  waffle->EnableWaffle();
  EXPECT_EQ(Shown(chips->_zigzagCircleChips) + Shown(chips->_circleChips), "1100");
  EXPECT_EQ(Shown(chips->_pears) + Shown(chips->_strawberries), "10");
  EXPECT_EQ(Shown(waffle->_blueWaffles) + Shown(waffle->_yellowWaffles), "10");
  // Checked before the bad names are tried, because those do write "Invalid" lines to the same
  // log.
  EXPECT_FALSE(h.LogContains("Invalid"));

  // The lower-case z is enough to miss "ZigzagCircle", so the circle chips are shown and the error
  // line is logged.
  game::PotatoChipsGameManager::ChipsType = "zigzagCircle";
  game::PotatoChipsGameManager::Fruit = "Kiwi";
  game::WaffleGameManager::Waffle = "";
  chips->EnableChips();
  chips->EnableFruit();
  waffle->EnableWaffle();
  EXPECT_EQ(Shown(chips->_circleChips), "11");
  EXPECT_EQ(Shown(chips->_strawberries), "1");
  EXPECT_EQ(Shown(waffle->_yellowWaffles), "1");
  EXPECT_TRUE(h.LogContains("Invalid Chips Type"));
  EXPECT_TRUE(h.LogContains("Invalid Fruit Type"));
  EXPECT_TRUE(h.LogContains("Invalid Waffle"));
}

TEST_F(Holders, AColourPickedFromASwatchReachesEveryRendererOfALaterStep) {
  Keep k(game::WaffleGameManager::SyrupColor);
  const Color pink(1, 0.4f, 0.7f, 1);
  auto* swatch = GameObject::Create("Swatch")->AddComponent<SpriteRenderer>();
  swatch->set_color(pink);
  // The holder that takes the colour and the one that applies it are two separate objects. The
  // colour passes between them through the static SyrupColor, which is how a pick outlives the
  // step that made it.
  Holder<game::WaffleGameManager>()->SetSyrupColor(swatch);
  auto* later = Holder<game::WaffleGameManager>();
  for (int i = 0; i < 2; ++i) later->_syrupRenderers.emplace_back(GameObject::Create("Syrup")->AddComponent<SpriteRenderer>());
  later->ApplySyrupColor();
  for (const auto& r : later->_syrupRenderers) EXPECT_EQ(r->color(), pink);
}

TEST_F(Holders, MaskSwitchesAndTheGemButtonsOpeningInTurn) {
  auto* holder = Holder<game::DonutGameManager>();
  auto* r = GameObject::Create("Dough")->AddComponent<SpriteRenderer>();
  holder->EnableMaskInteraction(r);
  EXPECT_EQ(r->maskInteraction, SpriteMaskInteraction::VisibleOutsideMask);
  holder->DisableMaskInteraction(r);
  EXPECT_EQ(r->maskInteraction, SpriteMaskInteraction::None);
  // The same renderer goes through both holders: the donut's switch shows it outside the mask, the
  // boba tea's inside. Its mask was set back to None in between, so the last check depends on the
  // boba call alone.
  auto* boba = Holder<game::BobaTeaGameManager>();
  boba->_doughSR = r;
  boba->SetMaskInteraction();
  EXPECT_EQ(r->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);

  for (int i = 0; i < 3; ++i) {
    auto* b = GameObject::Create("Gem" + std::to_string(i))->AddComponent<Button>();
    // All buttons start closed, so an open one was opened by EnableGemButton.
    b->set_interactable(false);
    holder->_gemButtons.emplace_back(b);
  }
  holder->EnableGemButton(0);
  // The first argument is the button to open and the second the used one to close: button 1 opens,
  // button 0 closes, and button 2 stays as it was.
  holder->EnableGemButton(1, 0);
  EXPECT_FALSE(holder->_gemButtons[0]->interactable());
  EXPECT_TRUE(holder->_gemButtons[1]->interactable());
  EXPECT_FALSE(holder->_gemButtons[2]->interactable());
  holder->EnableGemButton(5, 1);  // off the list: only the used one closes
  EXPECT_FALSE(holder->_gemButtons[1]->interactable());
}

TEST_F(Holders, SmoothieDryFruitCyclesThroughItsSlotsAndDropsReusedPiecesAgain) {
  Keep k(game::SmoothieGameManager::FruitIndex);
  auto* smoothie = Holder<game::SmoothieGameManager>();
  auto* parent = GameObject::Create("DryFruits");
  smoothie->_dryFruitsParent = parent->transform();
  int raised = 0;
  // The tree is DryFruits, then three slots, two variants in each slot, a Pieces object in each
  // variant and one piece with a rigidbody in that. The holder finds its objects by their place in
  // this tree, so the order of creation matters.
  for (int s = 0; s < 3; ++s) {
    auto* slot = GameObject::Create("Slot" + std::to_string(s), parent->transform());
    for (int v = 0; v < 2; ++v) {
      auto* variant = GameObject::Create("Variant" + std::to_string(v), slot->transform());
      variant->SetActive(false);
      // One counter serves all six variants, so `raised` gives the number of drops and not which
      // variant was dropped.
      variant->AddComponent<game::GameEvent>()->Event.AddListener(variant, [&raised] { ++raised; });
      auto* pieces = GameObject::Create("Pieces", variant->transform());
      auto* piece = GameObject::Create("Piece", pieces->transform());
      piece->AddComponent<Rigidbody2D>();
    }
  }
  // The last two GetChild(0) calls step through Pieces to its single piece.
  auto piece = [&](int slot, int variant) {
    return parent->transform()->GetChild(slot)->GetChild(variant)->GetChild(0)->GetChild(0);
  };
  // The argument is the variant, while the slot moves on by one with each call: variant 1 goes to
  // slot 0, variant 0 to slot 1 and variant 1 to slot 2. The fourth call below therefore comes
  // round to slot 0 again.
  smoothie->EnableDryFruit(1);
  smoothie->EnableDryFruit(0);
  smoothie->EnableDryFruit(1);
  EXPECT_EQ(raised, 3);
  EXPECT_TRUE(parent->transform()->GetChild(0)->GetChild(1)->gameObject()->activeSelf());
  EXPECT_TRUE(parent->transform()->GetChild(1)->GetChild(0)->gameObject()->activeSelf());
  // The first slot's piece has fallen; the fourth drop puts the other variant there and its
  // piece back at its start.
  piece(0, 0)->set_localPosition({0.5f, -3, 0});
  // Together with the moved position this gives the piece something to lose. Were the velocity
  // left at (1, -4), a reused piece would shoot off from its start instead of dropping afresh.
  piece(0, 0)->GetComponent<Rigidbody2D>()->set_velocity({1, -4});
  smoothie->EnableDryFruit(0);
  EXPECT_TRUE(parent->transform()->GetChild(0)->GetChild(0)->gameObject()->activeSelf());
  // The slot showed variant 1 from the first drop, so reusing it has to hide that one as well as
  // show variant 0.
  EXPECT_FALSE(parent->transform()->GetChild(0)->GetChild(1)->gameObject()->activeSelf());
  EXPECT_EQ(piece(0, 0)->localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(piece(0, 0)->GetComponent<Rigidbody2D>()->velocity(), Vector2(0, 0));

  // DisableRigidbodies works from this array and not from the slot tree, so the body has to be
  // listed here for its simulation to stop.
  smoothie->_dryFruitRBArray.emplace_back(piece(0, 0)->GetComponent<Rigidbody2D>());
  smoothie->DisableRigidbodies();
  EXPECT_FALSE(piece(0, 0)->GetComponent<Rigidbody2D>()->simulated());

  // Index 0 selects the strawberries and also the first entry of `fruitColor`, so the drink's
  // colour and the fruit shown come from the same pick.
  game::SmoothieGameManager::FruitIndex = 0;
  smoothie->_strawberryObjects = Variants("Strawberry", 1);
  smoothie->fruitColor = {Color(1, 0, 0, 1)};
  smoothie->EnableFruitObjects();
  EXPECT_EQ(Shown(smoothie->_strawberryObjects), "1");
  auto* r = GameObject::Create("Drink")->AddComponent<SpriteRenderer>();
  smoothie->ChangeSpriteColor(r);
  EXPECT_EQ(r->color(), Color(1, 0, 0, 1));
}

TEST_F(Holders, CupcakeSprinklesFollowTheGemCountAndItsRandomPictureStaysForLaterSteps) {
  Keep k(game::ChristmasCupcakeGameManager::CupcakeSpriteIndex);
  auto* cupcake = Holder<game::ChristmasCupcakeGameManager>();
  auto* counter = GameObject::Create("Counter")->AddComponent<game::MavoBase::GameUtils::Scripts::Counter>();
  cupcake->_gemsDropCounter = counter;
  auto* sequence = GameObject::Create("Sprinkles")->AddComponent<game::MavoBase::Core::Scripts::EventSequence>();
  std::vector<int> played;
  sequence->events.resize(3);
  // `i` is captured by value because the listeners run after the loop has moved on, while `played`
  // is captured by reference to collect the results.
  for (int i = 0; i < 3; ++i) sequence->events[static_cast<size_t>(i)].AddListener(sequence, [&played, i] { played.push_back(i); });
  // The event played is the count less one: a count of 1 plays event 0 and a count of 3 plays
  // event 2. A count of 0 would give -1, which plays nothing.
  counter->currValue = 1;
  cupcake->PlaySprinkleGemsAnimation(sequence);
  counter->currValue = 3;
  cupcake->PlaySprinkleGemsAnimation(sequence);
  counter->currValue = 0;
  cupcake->PlaySprinkleGemsAnimation(sequence);  // before any drop: nothing to play
  EXPECT_EQ(played, (std::vector<int>{0, 2}));

  for (int i = 0; i < 4; ++i) cupcake->_cupcakeSprites.push_back(Sprite::Create(Texture2D::Create(2, 2), Rect(0, 0, 2, 2)));
  cupcake->SetRandomCupcakeSpriteIndex();
  const int picked = game::ChristmasCupcakeGameManager::CupcakeSpriteIndex;
  // The index has to be inside the list of four before it is used below to read a sprite, hence
  // ASSERT and not EXPECT.
  ASSERT_GE(picked, 0);
  ASSERT_LT(picked, 4);
  auto* later = Holder<game::ChristmasCupcakeGameManager>();
  // The index is what is kept between steps, not the sprite, so the later holder needs the same
  // list in the same order to show the same picture.
  later->_cupcakeSprites = cupcake->_cupcakeSprites;
  later->_cupcakeSpriteRenderer = GameObject::Create("Cupcake")->AddComponent<SpriteRenderer>();
  later->ApplyRandomCupcakeSprite();
  EXPECT_EQ(later->_cupcakeSpriteRenderer->sprite(), cupcake->_cupcakeSprites[static_cast<size_t>(picked)]);
}

TEST_F(Holders, TheChipsFruitPickBecomesTheSpawnersFirstFruit) {
  using game::MavoBase::GameTemplates::FruitSlash::FSFruitSpawner;
  Keep k(game::PotatoChipsGameManager::FruitIndex);
  auto* chips = Holder<game::PotatoChipsGameManager>();
  const Prefab kiwi("Kiwi", [] { return GameObject::Create("Kiwi"); });
  const Prefab mango("Mango", [] { return GameObject::Create("Mango"); });
  const Prefab lime("Lime", [] { return GameObject::Create("Lime"); });
  chips->_fruitTemplates = {kiwi, mango};
  auto* two = GameObject::Create("Two")->AddComponent<FSFruitSpawner>();
  // The lime in second place shows that the pick replaces the first fruit and leaves the rest of
  // the list alone.
  two->fruitTemplates = {kiwi, lime};
  auto* empty = GameObject::Create("Empty")->AddComponent<FSFruitSpawner>();
  chips->_fsFruitSpawners = {two, empty};
  game::PotatoChipsGameManager::FruitIndex = 1;
  // Pick 1 is the mango. It overwrites the kiwi in the first spawner, and in the empty one, which
  // has no first entry to overwrite, it becomes the single entry.
  chips->SetFSFruitTemplate();
  EXPECT_EQ(two->fruitTemplates, (std::vector<Prefab>{mango, lime}));
  EXPECT_EQ(empty->fruitTemplates, (std::vector<Prefab>{mango}));
  // There are two templates, so 5 is past the end and both spawners should keep what the last call
  // gave them. The first spawner stands for both here.
  game::PotatoChipsGameManager::FruitIndex = 5;
  chips->SetFSFruitTemplate();
  EXPECT_EQ(two->fruitTemplates, (std::vector<Prefab>{mango, lime})) << "a pick off the list changes nothing";
}

}  // namespace
