// The ice-cream truck: the colouring step's referee over a real painter, the three different
// ice creams drawn for the orders, the serving buttons' tags and the painted truck carried on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "games/ice_cream/truck/IcecreamTruckManager.h"
#include "minigame/touch/Draggable.h"
#include "engine/anim/animator.h"
#include "engine/ui/graphic.h"
#include "tests/drawing/coloring/coloring_fixture.h"

using namespace game;
using game::IcecreamTruck::IcecreamTruckManager;
using game::MavoBase::Core::Hand_Tutorial::Scripts::HandTutorialHandler;
using game::MavoBase::GameTemplates::Coloring::ColoringMultipleSprites;
using engine::GameObject;

namespace {

// Five regions side by side in a frame of lines, each 5 texels wide: x 1..5, 7..11, ... 25..29.
std::vector<std::string> FiveRooms() {
  // A line stands at each multiple of 6 from x 0 to 30, so neighbouring rooms share one line: room
  // 0 ends at 5, the line is 6, room 1 begins at 7.
  std::vector<std::string> rows(12, "#.....#.....#.....#.....#.....#");
  // The solid first and last rows close the rooms above and below, which leaves each one 5 wide
  // and 10 high.
  rows.front() = rows.back() = std::string(31, '#');
  return rows;
}

// The constructor builds the hand tutorial, a five-room picture with its painter, and the referee
// that links them; SetUp then waits for the painter. The tests press rooms through Press and read
// the result from over, the brush colour and the hand.
struct TruckColouring : coloringtest::Screen2D, ::testing::Test {
  TruckColouring() {
    // The scope lives until the constructor returns, so the fields set below, such as
    // _coloringManger and handTutorialHandler, are filled while it is still open.
    engine::BuildScope build;
    auto* tutorial = GameObject::Create("HandTutorial");
    auto* rig = GameObject::Create("Rig", tutorial->transform());
    hand = GameObject::Create("Hand", rig->transform());
    hand->AddComponent<engine::Animator>();
    auto* handler = tutorial->AddComponent<HandTutorialHandler>();
    handler->touchPanel = GameObject::Create("TouchPanel");

    auto* pictureObj = Picture(coloringtest::DrawPicture(FiveRooms()), "Truck");
    painter = pictureObj->AddComponent<ColoringMultipleSprites>();
    painter->UniqueId = "TruckTest";
    painter->set_IsBucketColoring(true);
    referee = GameObject::Create("Referee")->AddComponent<IcecreamTruckColoringGameManager>();
    referee->_coloringManger = painter;
    referee->handTutorialHandler = handler;
    // A count and not a flag, because the tests must tell a second end of the step from the first.
    referee->ColoringGameOver.AddListener(referee, [this] { ++over; });
    // Stands in for a paint button. Its blue differs from the white the brush starts with, so the
    // change of brush colour can be seen.
    swatch = engine::RectTransform::Create("Swatch")->gameObject()->AddComponent<engine::Image>();
    swatch->color = engine::Color(0.2f, 0.6f, 1.0f, 1);
  }
  // Pressing before the painter has loaded would test nothing, and a failed ASSERT in SetUp keeps
  // the test body from running.
  void SetUp() override { ASSERT_TRUE(h.StepUntil([this] { return painter->Loaded(); })); }
  void Press(int room) {
    // Aims at the middle of a room in a picture of 31 by 12 texels: room 0 gives x 3, room 4 gives
    // x 27.
    pointer.Tap(Texel(3 + 6 * room, 6, 31, 12));
    h.Step(2);
  }

  ColoringMultipleSprites* painter = nullptr;
  IcecreamTruckColoringGameManager* referee = nullptr;
  engine::Image* swatch = nullptr;
  GameObject* hand = nullptr;
  int over = 0;
};

TEST_F(TruckColouring, TheStepEndsAtThePressThatLeavesEveryRegionPressedAndAgainAtEveryLaterPress) {
  ASSERT_EQ(referee->_coloringParts.size(), 5u);
  EXPECT_EQ(painter->CurrentBrushData.BrushColor, engine::Color(1, 1, 1, 1)) << "white until a paint is chosen";
  // Five presses equal the number of regions, so a referee that merely counted presses would end
  // the step here.
  for (int i = 0; i < 5; ++i) Press(0);
  EXPECT_EQ(over, 0) << "one region pressed five times";
  for (int room = 1; room < 4; ++room) Press(room);
  EXPECT_EQ(over, 0);
  Press(4);
  EXPECT_EQ(over, 1);
  // Room 2 was pressed before, yet the event is raised again. Whoever listens to ColoringGameOver
  // must cope with repeated calls.
  Press(2);
  EXPECT_EQ(over, 2);
}

TEST_F(TruckColouring, PressesBeforeAPaintLeaveTheHandAndAPaintedPressHidesIt) {
  // Switched on by hand, so that finding it off later can be put down to the painted press.
  hand->SetActive(true);
  Press(0);
  Press(1);
  EXPECT_TRUE(hand->activeSelf());
  referee->SetCurrentSelectedcolor(swatch);
  EXPECT_EQ(painter->CurrentBrushData.BrushColor, swatch->color);
  Press(2);
  EXPECT_FALSE(hand->activeSelf());
}

TEST_F(TruckColouring, TheTickEndsTheStepAndStopsEveryFurtherPress) {
  Press(0);
  // One room of five is pressed, so this end does not depend on the picture being complete.
  referee->DisableColoringOnGameOver();
  EXPECT_EQ(over, 1);
  Press(1);
  EXPECT_EQ(over, 1) << "no region takes presses any more";
  // The part's own value shows that the press never reached it; the unchanged count alone could
  // also mean that a press was taken without raising the event.
  EXPECT_EQ(referee->_coloringParts[1]->currValue, 0);
}

// The three picks and SelectedTruckIndex are static and outlive a test, so each test that depends
// on them sets them first. The harness must stay declared above manager: members are initialised
// in order, and manager's initialiser already creates an object.
struct Truck : ::testing::Test {
  engine::test::Harness h;
  IcecreamTruckManager* manager = GameObject::Create("Truck")->AddComponent<IcecreamTruckManager>();
  std::vector<std::shared_ptr<engine::Sprite>> Sprites(int n) {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    for (int i = 0; i < n; ++i)
      out.push_back(engine::Sprite::Create(engine::Texture2D::Create(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f}, 100.0f));
    return out;
  }
};

TEST_F(Truck, ThreeDrawsFromThreeSpritesAreAPermutationAndFewerSpritesAreRefused) {
  manager->IcecreamSprites = Sprites(3);
  // The draw is random and one run proves little: three independent draws would still give a
  // permutation in 6 of 27 cases. Twenty good runs in a row leave practically no room for that.
  for (int run = 0; run < 20; ++run) {
    manager->SelectRandomNumber();
    // The set drops duplicates, so draws of 1, 1 and 2 would give {1, 2} and fail the comparison.
    std::set<int> drawn{IcecreamTruckManager::_firstIcecream, IcecreamTruckManager::_secondIcecream,
                        IcecreamTruckManager::_thirdIcecream};
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
  }
  manager->IcecreamSprites = Sprites(2);
  manager->SelectRandomNumber();
  EXPECT_TRUE(h.LogContains("three are needed"));
  // The last good run left picks adding up to 3, so a sum of 0 shows that the refusal put them
  // back to 0 and did not keep the old ones.
  EXPECT_EQ(IcecreamTruckManager::_firstIcecream + IcecreamTruckManager::_secondIcecream + IcecreamTruckManager::_thirdIcecream, 0);
}

TEST_F(Truck, OrderedButtonsTakeTheirOrdersTagAndOthersKeepTheirs) {
  manager->IcecreamSprites = Sprites(5);
  // Button i carries sprite i, so a pick names both. Orders 3, 0, 4 give button 3 the tag "1",
  // button 0 the tag "2" and button 4 the tag "3"; buttons 1 and 2 are not ordered.
  IcecreamTruckManager::_firstIcecream = 3;
  IcecreamTruckManager::_secondIcecream = 0;
  IcecreamTruckManager::_thirdIcecream = 4;
  std::vector<MavoBase::GameUtils::Scripts::Draggable*> buttons;
  for (int i = 0; i < 5; ++i) {
    auto* g = GameObject::Create("Button" + std::to_string(i));
    auto* sr = g->AddComponent<engine::SpriteRenderer>();
    sr->set_sprite(manager->IcecreamSprites[static_cast<size_t>(i)]);
    g->AddComponent<engine::BoxCollider2D>();
    auto* d = g->AddComponent<MavoBase::GameUtils::Scripts::Draggable>();
    // A starting tag outside "1" to "3" makes the untouched buttons recognisable.
    d->tagToCompare = "0";
    buttons.push_back(d);
    manager->ButtonSprites.emplace_back(sr);
  }
  for (int i = 0; i < 3; ++i) manager->AssignedIcecreamSpriteObject.emplace_back(GameObject::Create("Order")->AddComponent<engine::SpriteRenderer>());
  manager->AddTagToSprite();
  manager->AssignSprites();
  std::vector<std::string> tags;
  for (auto* b : buttons) tags.push_back(b->tagToCompare);
  EXPECT_EQ(tags, (std::vector<std::string>{"2", "0", "0", "1", "3"}));
  EXPECT_EQ(manager->AssignedIcecreamSpriteObject[0]->sprite(), manager->IcecreamSprites[3]);
  EXPECT_EQ(manager->AssignedIcecreamSpriteObject[2]->sprite(), manager->IcecreamSprites[4]);
}

TEST_F(Truck, EachDesignPlacesTheObjectAtItsOwnSpot) {
  auto* obj = GameObject::Create("Orders");
  struct Case {
    int design;
    engine::Vector3 at;
  };
  // One object goes through the designs in turn, so the position must be replaced and not added
  // to: design 1 expects zero right after design 0 left y at -0.85.
  for (const Case& c : {Case{0, {0, -0.85f, 0}}, Case{1, {0, 0, 0}}, Case{2, {-0.4f, -0.7f, 0}}}) {
    IcecreamTruckManager::SelectedTruckIndex = c.design;
    manager->IntializeContainerPosition(obj);
    EXPECT_EQ(obj->transform()->localPosition(), c.at) << c.design;
  }
}

TEST_F(Truck, ThePaintedTruckTravelsToTheServingStepAndAMissingOneLeavesItUnchanged) {
  IcecreamTruckManager *painting = nullptr, *serving = nullptr;
  GameObject *painted = nullptr, *place = nullptr;
  {
    // Two steps of one sequence, each with its own manager. TruckObject is the painted truck in
    // the first and the place that receives it in the second.
    engine::BuildScope build;
    auto* sequence = GameObject::Create("Sequence")->AddComponent<MavoBase::Core::Scripts::GameSequenceHandler>();
    painting = GameObject::Create("Painting", sequence->transform())->AddComponent<IcecreamTruckManager>();
    serving = GameObject::Create("Serving", sequence->transform())->AddComponent<IcecreamTruckManager>();
    painted = GameObject::Create("Painted", painting->transform());
    painting->TruckObject = painted;
    place = GameObject::Create("Place", serving->transform());
    serving->TruckObject = place;
  }
  // Loading before anything was saved must leave the place without a child.
  serving->LoadIcing();
  EXPECT_EQ(place->transform()->childCount(), 0);
  painting->SaveIcingObject();
  serving->LoadIcing();
  // The same object is moved under the place, not a copy of it, so it is no longer a child of the
  // painting step.
  EXPECT_EQ(painted->transform()->parent(), place->transform());
  EXPECT_TRUE(painted->activeInHierarchy());
  EXPECT_EQ(IcecreamTruckManager::Instance.get(), serving) << "the last one woken";
}

}  // namespace
