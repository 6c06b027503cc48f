// The pick holders of the ice-cream steps: variants shown by the child's earlier picks, and the
// built ice cream carried to a later step through the sequence's pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/ice_cream/IceCandy.h"
#include "games/ice_cream/IceCreamHolders.h"
#include "minigame/touch/basic/Container.h"
#include "engine/physics2d/collider2d.h"
#include "minigame/GameSequenceHandler.h"
#include "engine/testing/harness.h"

using namespace game;
using engine::GameObject;

namespace {

// A parent with `n` variant children, all inactive.
GameObject* Variants(const std::string& name, int n, GameObject* parent = nullptr) {
  // Without a parent the group stands at the top level. Children are named by number, such as
  // "Bowls0" and "Bowls1", and a child's index is the variant number that a pick refers to.
  auto* p = GameObject::Create(name, parent ? parent->transform() : nullptr);
  for (int i = 0; i < n; ++i) GameObject::Create(name + std::to_string(i), p->transform())->SetActive(false);
  return p;
}
// Gives one flag per child in sibling order, so a whole group can be compared at once. It reads a
// child's own flag, so an inactive parent does not matter.
std::vector<bool> Shown(GameObject* parent) {
  std::vector<bool> out;
  for (int i = 0; i < parent->transform()->childCount(); ++i)
    out.push_back(parent->transform()->GetChild(i)->gameObject()->activeSelf());
  return out;
}

// Shared base of the tests here. It clears the ice-cream roll picks, which are static and would
// carry a choice from one test into another.
class Holders : public ::testing::Test {
 protected:
  void SetUp() override {
    IceCreamRollManager::iceCreamRollCreamIndex = 0;
    IceCreamRollManager::iceCreamRollIndex = 0;
    IceCreamRollManager::iceCreamRollBowlIndex = 0;
    IceCreamRollManager::iceCreamRollSprinkleIndex = 0;
  }
  engine::test::Harness h;
};

TEST_F(Holders, SelectBySiblingShowsOnlyThePickAndNothingPastTheLastVariant) {
  auto* holder = GameObject::Create("Holder")->AddComponent<IceCreamRollManager>();
  auto* creamA = Variants("CreamA", 3);
  auto* creamB = Variants("CreamB", 3);
  holder->creamSprite = {creamA->transform(), creamB->transform()};
  // One variant is switched on beforehand, so the first case also proves that a variant shown
  // earlier is turned off.
  creamA->transform()->GetChild(0)->gameObject()->SetActive(true);
  struct Case {
    int pick;
    std::vector<bool> shown;
  };
  // The indices run from 0 to 2, so a pick of 3 is one past the end: it hides all the variants
  // instead of keeping the last one shown.
  for (const Case& c : {Case{2, {false, false, true}}, Case{1, {false, true, false}}, Case{3, {false, false, false}}}) {
    IceCreamRollManager::iceCreamRollCreamIndex = c.pick;
    holder->SetActiveCreamObject();
    EXPECT_EQ(Shown(creamA), c.shown) << c.pick;
    EXPECT_EQ(Shown(creamB), c.shown) << c.pick;
  }

  // The bowls are the variants themselves: their own child index is their number.
  auto* bowls = Variants("Bowls", 3);
  auto* fronts = Variants("Fronts", 3);
  for (int i = 0; i < 3; ++i) {
    // The lists hold the variants and not their parent, unlike creamSprite above. With a pick of 1
    // the second child of both groups is the one that shows.
    holder->bowlBGSprite.emplace_back(bowls->transform()->GetChild(i));
    holder->bowlFGSprite.emplace_back(fronts->transform()->GetChild(i));
  }
  IceCreamRollManager::iceCreamRollBowlIndex = 1;
  holder->GetActiveBowlObject();
  EXPECT_EQ(Shown(bowls), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Shown(fronts), (std::vector<bool>{false, true, false}));
}

TEST_F(Holders, SprinklesOfEveryVariantFadeInWhileOnlyThePickShows) {
  auto* holder = GameObject::Create("Holder")->AddComponent<IceCreamRollManager>();
  auto* sprinkles = Variants("Sprinkles", 2);
  std::vector<engine::SpriteRenderer*> pieces;
  // Both variants get pieces, including variant 0, which stays hidden, because the fade is
  // expected on all four.
  for (int v = 0; v < 2; ++v)
    for (int p = 0; p < 2; ++p)
      pieces.push_back(GameObject::Create("Piece", sprinkles->transform()->GetChild(v))->AddComponent<engine::SpriteRenderer>());
  holder->sprinkleSprite = {sprinkles->transform()};
  IceCreamRollManager::iceCreamRollSprinkleIndex = 1;
  holder->SetActiveSprinkles(1.0f);
  EXPECT_EQ(Shown(sprinkles), (std::vector<bool>{false, true}));
  // Transparency is set at once by the call, before any time has passed, so the pieces do not
  // flash at full strength.
  for (auto* p : pieces) EXPECT_FLOAT_EQ(p->color().a, 0.0f);
  h.Advance(0.5);
  // Halfway through the one-second fade the limits are loose, from 0.2 to 0.9, so the test does
  // not depend on the exact curve.
  for (auto* p : pieces) EXPECT_GT(p->color().a, 0.2f);
  for (auto* p : pieces) EXPECT_LT(p->color().a, 0.9f);
  // Together with the first wait this makes 1.2 s, past the end of the fade, so alpha must be
  // exactly 1.
  h.Advance(0.7);
  for (auto* p : pieces) EXPECT_FLOAT_EQ(p->color().a, 1.0f);
}

// "Sequence" > "Build" (holder, cone) and "Show" (holder, place); the pool is the sequence's.
class Carry : public Holders {
 protected:
  // The base SetUp has to be called by hand because this one overrides it; without the call the
  // static picks would not be cleared.
  void SetUp() override {
    Holders::SetUp();
    engine::BuildScope build;
    sequence = GameObject::Create("Sequence")->AddComponent<MavoBase::Core::Scripts::GameSequenceHandler>();
    builder = Step("Build");
    cone = GameObject::Create("Cone", builder->transform());
    // A scale other than 1 makes it visible that loading resets it.
    cone->transform()->set_localScale({2, 2, 1});
    builder->TargetObject = cone;
    shower = Step("Show");
    place = GameObject::Create("Place", shower->transform());
    // The place is moved off the origin, so a cone that was not brought to it would fail the
    // position check.
    place->transform()->set_position({3, 1, 0});
    shower->TargetObject = place;
  }
  // Steps are created as children of the sequence, and that is how a holder comes by its
  // gameSequenceHandler; one made outside has none.
  IceCreamRollManager* Step(const char* name) {
    return GameObject::Create(name, sequence->transform())->AddComponent<IceCreamRollManager>();
  }
  MavoBase::Core::Scripts::GameSequenceHandler* sequence = nullptr;
  IceCreamRollManager *builder = nullptr, *shower = nullptr;
  GameObject *cone = nullptr, *place = nullptr;
};

TEST_F(Carry, TheBuiltConeTravelsToTheLaterStepOnceAndALoadBeforeAnySaveChangesNothing) {
  ASSERT_EQ(builder->gameSequenceHandler.get(), sequence);
  // Loading from an empty pool must be harmless, since a step can be reached before anything was
  // saved.
  shower->LoadIcing();
  EXPECT_EQ(place->transform()->childCount(), 0) << "nothing was kept yet";

  builder->SaveIcingObject();
  EXPECT_FALSE(cone->activeSelf());
  EXPECT_EQ(cone->transform()->parent(), sequence->objectPool->transform()) << "kept under the pool while steps change";
  // The step that built the cone is switched off, as when the sequence moves on. The cone can be
  // active in the hierarchy below only if it has really left that step.
  builder->gameObject()->SetActive(false);

  shower->LoadIcing();
  EXPECT_EQ(cone->transform()->parent(), place->transform());
  EXPECT_TRUE(cone->activeInHierarchy());
  EXPECT_EQ(cone->transform()->position(), place->transform()->position());
  // The saved cone had a local scale of 2, so this shows that loading sets it to 1 under its new
  // parent.
  EXPECT_EQ(cone->transform()->localScale(), engine::Vector3(1, 1, 1));

  auto* other = Step("Other");
  other->TargetObject = GameObject::Create("OtherPlace", other->transform());
  // The first load took the cone out of the pool, so a later step asking again gets nothing and
  // its place stays empty.
  other->LoadIcing();
  EXPECT_EQ(other->TargetObject->transform()->childCount(), 0) << "a second load finds nothing";
}

TEST_F(Carry, ASecondSaveKeepsTheFirstConeAndOutsideASequenceNothingMoves) {
  builder->SaveIcingObject();
  auto* second = GameObject::Create("SecondCone", builder->transform());
  builder->TargetObject = second;
  // The pool already holds a cone, so this save is refused as a whole: the second cone is neither
  // moved nor hidden.
  builder->SaveIcingObject();
  EXPECT_EQ(second->transform()->parent(), builder->transform()) << "the second stays in its own step";
  EXPECT_TRUE(second->activeSelf());
  shower->LoadIcing();
  EXPECT_EQ(cone->transform()->parent(), place->transform());

  // A holder at the top level finds no sequence and so has no pool. Saving and loading must then
  // leave its object where it is, still active.
  auto* alone = GameObject::Create("Alone")->AddComponent<IceCreamRollManager>();
  auto* kept = GameObject::Create("Kept", alone->transform());
  alone->TargetObject = kept;
  EXPECT_EQ(alone->gameSequenceHandler.get(), nullptr);
  alone->SaveIcingObject();
  alone->LoadIcing();
  EXPECT_EQ(kept->transform()->parent(), alone->transform());
  EXPECT_TRUE(kept->activeSelf());
}

TEST_F(Holders, SandwichDefaultsShowBiscuitsTwoOneThreeAndTheStackTakesItsSavedColours) {
  using IcecreamSandwich::IcecreamSandwichManager;
  auto* m = GameObject::Create("Sandwich")->AddComponent<IcecreamSandwichManager>();
  std::vector<engine::SpriteRenderer*> dips;
  // Four biscuits but three choices: biscuit 0 is picked by none of the methods and serves as the
  // control.
  for (int i = 0; i < 4; ++i) {
    auto* b = GameObject::Create("Biscuit" + std::to_string(i));
    b->AddComponent<engine::SpriteRenderer>();
    auto* dip = GameObject::Create("Dip", b->transform())->AddComponent<engine::SpriteRenderer>();
    dips.push_back(dip);
    m->DipObjects.emplace_back(dip);
    m->Biscuits.emplace_back(b);
  }
  // Pairs a show method with the index of the one biscuit it is expected to leave active.
  struct Case {
    void (IcecreamSandwichManager::*show)();
    int biscuit;
  };
  for (const Case& c : {Case{&IcecreamSandwichManager::ActiveFirstSandwichObject, 2},
                        Case{&IcecreamSandwichManager::ActiveSecondSandwichObject, 1},
                        Case{&IcecreamSandwichManager::ActiveThirdSandwichObject, 3}}) {
    (m->*c.show)();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m->Biscuits[static_cast<size_t>(i)]->activeSelf(), i == c.biscuit) << c.biscuit;
  }

  // One child per layer of the stack; the slot's index is the position in the sandwich, not the
  // number of the biscuit.
  auto* upper = GameObject::Create("Upper");
  for (int i = 0; i < 3; ++i) GameObject::Create("Slot" + std::to_string(i), upper->transform());
  m->UpperObjectPositions = upper;
  const engine::Color pink(1, 0.5f, 0.7f, 1), brown(0.5f, 0.3f, 0.1f, 1), white(1, 1, 1, 1);
  m->colors = {pink, brown};
  // ChangeColor sets the current colour and SaveColor stores it under the given layer, so the
  // order matters: layer 0 keeps pink and layer 1 brown.
  m->ChangeColor(0);
  m->SaveColor(0);
  m->ChangeColor(1);
  m->SaveColor(1);
  m->ChangeColor(7);  // no such colour: nothing changes
  EXPECT_EQ(dips[0]->color(), brown);
  // The third layer is written straight into the static array, standing for a colour saved by an
  // earlier step.
  IcecreamSandwichManager::SavedColors[2] = white;
  m->GetSavedColor();
  // Layers 0, 1 and 2 take biscuits 2, 1 and 3, the same order as the show methods. So pink, saved
  // for layer 0, ends up on the dip of biscuit 2, and white from layer 2 on that of biscuit 3.
  EXPECT_EQ(m->Biscuits[2]->transform()->parent(), upper->transform()->GetChild(0));
  EXPECT_EQ(m->Biscuits[1]->transform()->parent(), upper->transform()->GetChild(1));
  EXPECT_EQ(m->Biscuits[3]->transform()->parent(), upper->transform()->GetChild(2));
  EXPECT_EQ(dips[2]->color(), pink);
  EXPECT_EQ(dips[1]->color(), brown);
  EXPECT_EQ(dips[3]->color(), white);
  EXPECT_EQ(dips[0]->color(), brown) << "a biscuit nobody picked keeps its colour";
  EXPECT_FALSE(m->Biscuits[0]->activeSelf());
}

TEST_F(Holders, AnInvalidSliceIsLoggedAndKeepsEveryRelish) {
  using SushiGameTwo::SushiGameTwoManager;
  auto* m = GameObject::Create("Sushi")->AddComponent<SushiGameTwoManager>();
  // The four picks are static, so they are cleared first; otherwise an old value could hide a
  // wrong write or break the sum below.
  SushiGameTwoManager::SliceOneRelishIndex = SushiGameTwoManager::SliceTwoRelishIndex = 0;
  SushiGameTwoManager::SliceThreeRelishIndex = SushiGameTwoManager::SliceFourRelishIndex = 0;
  m->TempIndex = 2;
  // Slices are counted from 1, so 3 stores TempIndex in the third slice's pick. The 5 after it
  // matches no slice and just logs.
  m->SetRelish(3);
  m->SetRelish(5);
  EXPECT_TRUE(h.LogContains("INVALID INDEX"));
  EXPECT_EQ(SushiGameTwoManager::SliceThreeRelishIndex, 2);
  EXPECT_EQ(SushiGameTwoManager::SliceOneRelishIndex + SushiGameTwoManager::SliceTwoRelishIndex +
                SushiGameTwoManager::SliceFourRelishIndex,
            0);
  auto* relishes = Variants("Relish", 3);
  for (int i = 0; i < 3; ++i) m->_sliceThreeRelishes.emplace_back(relishes->transform()->GetChild(i)->gameObject());
  // The stored pick of 2 is used as a list index, which shows the last of the three relishes.
  m->EnableSliceThreeRelish();
  EXPECT_EQ(Shown(relishes), (std::vector<bool>{false, false, true}));
}

TEST_F(Holders, ActivateByIndexAddsThePickAndTheFinalCreamKeepsItsAlpha) {
  auto* scoops = GameObject::Create("Scoops")->AddComponent<ScoopeManager>();
  auto* parent = Variants("Scoop", 3);
  // The first child is already on and has to stay on: EnableScoop1 adds the pick to what is
  // visible, unlike the roll holder, which shows the pick alone.
  parent->transform()->GetChild(0)->gameObject()->SetActive(true);
  ScoopeManager::scoopColor1 = 2;
  scoops->EnableScoop1(parent);
  EXPECT_EQ(Shown(parent), (std::vector<bool>{true, false, true})) << "nothing is deactivated";
  // Neither an index past the three children nor a call without a parent may change the group, so
  // the flags are the same as before.
  ScoopeManager::scoopColor1 = 9;
  scoops->EnableScoop1(parent);
  scoops->EnableScoop1();
  EXPECT_EQ(Shown(parent), (std::vector<bool>{true, false, true}));

  auto* deco = GameObject::Create("Deco")->AddComponent<FinalDecorationManager>();
  auto* cream = GameObject::Create("Cream");
  auto* sr = cream->AddComponent<engine::SpriteRenderer>();
  // The alpha of 0.4 differs from the bottle colour's 1, so the final check can tell whether
  // SetColor takes red, green and blue but leaves alpha alone.
  sr->set_color(engine::Color(1, 1, 1, 0.4f));
  deco->cream = cream;
  deco->bottleColor = {engine::Color(0.2f, 0.6f, 0.9f, 1)};
  FinalDecorationManager::colorNo = 0;
  deco->SetColor();
  EXPECT_EQ(sr->color(), engine::Color(0.2f, 0.6f, 0.9f, 0.4f));
}

TEST_F(Holders, IceCandyTargetsTakeTheFruitsInPickOrderAndServeThemLastPickFirst) {
  auto* setter = GameObject::Create("Targets")->AddComponent<SetFruitSprite>();
  // Called before any picture or target has been set, to check that this ends in a log line and
  // not in a crash.
  setter->SetImage("Kiwi", "0");
  EXPECT_TRUE(h.LogContains("FruitImages or SpritesObject is NULL"));
  std::vector<MavoBase::GameUtils::Scripts::Basic::Container*> targets;
  for (int i = 0; i < 3; ++i) {
    auto* g = GameObject::Create("Target" + std::to_string(i));
    g->AddComponent<engine::SpriteRenderer>();
    g->AddComponent<engine::BoxCollider2D>();
    targets.push_back(g->AddComponent<MavoBase::GameUtils::Scripts::Basic::Container>());
    setter->SpritesObject.emplace_back(g);
  }
  // Every call creates a new sprite, so comparing sprites tells the fruits apart though the
  // pictures are alike.
  auto picture = [] { return engine::Sprite::Create(engine::Texture2D::Create(2, 2), {0, 0, 2, 2}); };
  setter->FruitImages = {{"Mango", picture()}, {"Kiwi", picture()}, {"Lime", picture()}};
  // An unknown fruit must not use up a target: the index stays at 0 and the Kiwi after it still
  // gets the first one.
  setter->SetImage("Plum", "0");
  EXPECT_EQ(setter->_objectIndex, 0) << "no picture of that fruit";
  setter->SetImage("Kiwi", "0");
  setter->SetImage("Lime", "1");
  setter->SetImage("Mango", "2");
  // Targets fill in the order of the calls and not of the picture list, so target 0 shows Kiwi,
  // which is entry 1 there. The second argument becomes the target's tag.
  EXPECT_EQ(targets[0]->GetComponent<engine::SpriteRenderer>()->sprite(), setter->FruitImages[1].FruitImage);
  EXPECT_EQ(targets[2]->tagToCompare, "2");
  // Three targets are taken by now, so a fourth fruit has nowhere to go and is logged.
  setter->SetImage("Kiwi", "3");
  EXPECT_TRUE(h.LogContains("SpritesObject index out of range"));
  std::vector<int> shown;
  for (int round = 0; round < 4; ++round) {
    setter->ActivateNewSpriteObject();
    // Stays -1 when no target is active and turns to 9 when a second one is found, so both
    // mistakes differ from a valid index of 0 to 2.
    int on = -1;
    for (int i = 0; i < 3; ++i)
      if (setter->SpritesObject[static_cast<size_t>(i)]->activeSelf()) on = on == -1 ? i : 9;
    shown.push_back(on);
  }
  // Serving runs back from the last target filled: 2, then 1, then 0. The fourth call has nothing
  // further to serve and leaves target 0 active.
  EXPECT_EQ(shown, (std::vector<int>{2, 1, 0, 0})) << "one target at a time; nothing left after the first";
}

TEST_F(Holders, JuiceColoursFillTheirSlotsInTheOrderTheJuicesAreMade) {
  auto* manager = GameObject::Create("Candy")->AddComponent<IcecreamCandyManager>();
  // Both slots start black, which is neither of the juice colours, so a slot that was not filled
  // would be noticed.
  manager->Colors.assign(2, engine::Color(0, 0, 0, 1));
  auto* steps = GameObject::Create("Steps")->AddComponent<StepsHandler>();
  const engine::Color orange(1, 0.6f, 0.1f, 1), green(0.3f, 0.9f, 0.3f, 1);
  steps->FruitJuiceColors = {{"Orange", orange}, {"Kiwi", green}};
  auto* juice = GameObject::Create("Juice")->AddComponent<engine::SpriteRenderer>();
  steps->ChangeJuiceSpriteColor = {{"Kiwi", {juice}}};
  steps->GetFirstFruitName("Kiwi");
  // The slots follow the order of these calls, not that of FruitJuiceColors: Kiwi's green goes to
  // slot 0 and Orange's to slot 1. Plum has no colour, so it takes no slot and _index stays at 2.
  steps->ActivateAnimationObjects("Kiwi");
  steps->ActivateAnimationObjects("Orange");
  steps->ActivateAnimationObjects("Plum");
  EXPECT_EQ(manager->Colors, (std::vector<engine::Color>{green, orange}));
  EXPECT_EQ(steps->_index, 2);
  // The name selects which renderers to paint, not the colour: Kiwi's group turns orange because
  // Orange was the last valid choice.
  steps->ChangeJuiceColor("Kiwi");
  EXPECT_EQ(juice->color(), orange) << "the colour last chosen";
  steps->GetColor();
  EXPECT_EQ(juice->color(), green) << "slot 0 belongs to the first renderer group";
  EXPECT_EQ(manager->_firstFruit, "Kiwi");
}

}  // namespace
