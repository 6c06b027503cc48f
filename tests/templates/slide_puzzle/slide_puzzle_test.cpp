// The three-strip slide puzzle played with drags on the screen: starts, moves and the end.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "minigame/MiniGame.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "minigame/touch/basic/Container.h"
#include "templates/slide_puzzle/SlidePuzzleManager.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::MavoBase::Core::GameTemplates::SlidePuzzle::SlidePuzzleManager;
using game::MavoBase::Core::Scripts::MiniGame;
using game::MavoBase::GameUtils::Scripts::Draggable;
using game::MavoBase::GameUtils::Scripts::SpriteRendererGroup;
using game::MavoBase::GameUtils::Scripts::Basic::Container;
using Order = SlidePuzzleManager::Order;

namespace {

constexpr float kSpacing = 2.0f;

struct Puzzle {
  Puzzle(test::Harness& h, Order start) : pointer(h), h(h) {
    Screen::SetResolution(1280, 720);
    test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>()->eventMask =
        ~LayerMask::GetMask({"Interaction Layer"});
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    root = GameObject::Create("Slide");
    root->SetActive(false);
    auto* board = GameObject::Create("Board", root->transform());
    manager = root->AddComponent<SlidePuzzleManager>();
    manager->_positions = {{{-kSpacing, 0, 0}, {0, 0, 0}, {kSpacing, 0, 0}}};
    manager->_sprite = Sprites::Placeholder("picture", 60, 30);
    for (int i = 0; i < 3; ++i) {
      auto* place = GameObject::Create("Place" + std::to_string(i), board->transform());
      place->transform()->set_position(manager->_positions[static_cast<size_t>(i)]);
      place->AddComponent<BoxCollider2D>()->set_size({0.2f, 2});
      auto* c = place->AddComponent<Container>();
      c->tagToCompare = "Strip";
      c->onHandleInteraction.AddPersistentListener(
          manager, std::function<void(SlidePuzzleManager&, Transform*)>([i](SlidePuzzleManager& m, Transform*) {
            m.Container_OnHandle(i);
          }));
      manager->_containers[static_cast<size_t>(i)] = place;
    }
    for (int i = 0; i < 3; ++i) {
      auto* strip = GameObject::Create("Strip" + std::to_string(i), board->transform());
      GameObject::Create("Picture", strip->transform())->AddComponent<SpriteRenderer>();
      // The strip's card: drawn, so its touches come before the place's under it.
      strip->AddComponent<SpriteRenderer>()->sortingOrder = 1;
      strip->AddComponent<BoxCollider2D>()->set_size({kSpacing, 3});
      strip->AddComponent<SpriteRendererGroup>()->populateOnStart = true;
      auto* d = strip->AddComponent<Draggable>();
      d->tagToCompare = "Strip";
      d->dragDelay = 0.05f;
      d->onIncorrectHandle = Draggable::ObjectResetType::ResetPosition;
      d->onPointerDownEvent.AddPersistentListener(
          manager, std::function<void(SlidePuzzleManager&)>([i](SlidePuzzleManager& m) { m.Draggable_OnPointerDown(i); }));
      manager->_draggables[static_cast<size_t>(i)] = strip;
    }
    for (int p = 0; p < 3; ++p)
      manager->_draggables[static_cast<size_t>(start[static_cast<size_t>(p)])]->transform()->set_position(
          manager->_positions[static_cast<size_t>(p)]);
    final = GameObject::Create("FinalImage", root->transform());
    final->AddComponent<SpriteRenderer>();
    final->SetActive(false);
    sparkle = GameObject::Create("Sparkle", root->transform());
    sparkle->SetActive(false);
    manager->_finalImage = final;
    manager->_sparkleEffect = sparkle;
    miniGame = root->AddComponent<MiniGame>();
    miniGame->onGameComplete.AddListener(miniGame, [this] { ++ended; });
    root->SetActive(true);
    h.Step(2);
  }

  Vector3 PositionOf(int strip) const { return manager->_draggables[static_cast<size_t>(strip)]->transform()->position(); }
  Vector3 Place(int p) const { return manager->_positions[static_cast<size_t>(p)]; }
  // Drags the strip on place `from` to `to` (a point) and lets go there.
  void Drag(int from, Vector3 to) { pointer.DragWorld(Place(from) + Vector3{0, 0.5f, 0}, to + Vector3{0, 0.5f, 0}); }
  void Move(int from, int to) {
    Drag(from, Place(to));
    h.Advance(0.6);
  }

  test::Pointer pointer;
  test::Harness& h;
  GameObject* root = nullptr;
  GameObject* final = nullptr;
  GameObject* sparkle = nullptr;
  SlidePuzzleManager* manager = nullptr;
  MiniGame* miniGame = nullptr;
  int ended = 0;
};

// The moves of the puzzle on orders: the strip on place `from` taken to place `to`.
Order Moved(Order o, int from, int to) {
  const int strip = o[static_cast<size_t>(from)];
  const int d = to > from ? 1 : -1;
  for (int p = from; p != to; p += d) o[static_cast<size_t>(p)] = o[static_cast<size_t>(p + d)];
  o[static_cast<size_t>(to)] = strip;
  return o;
}

// Fewest moves from `start` to the order, by breadth-first search.
std::vector<std::pair<int, int>> Solve(Order start) {
  std::map<Order, std::pair<Order, std::pair<int, int>>> came;
  std::deque<Order> open{start};
  came[start] = {start, {-1, -1}};
  const Order goal{0, 1, 2};
  while (!open.empty()) {
    Order o = open.front();
    open.pop_front();
    if (o == goal) break;
    for (int f = 0; f < 3; ++f)
      for (int t = 0; t < 3; ++t) {
        if (f == t) continue;
        Order n = Moved(o, f, t);
        if (came.count(n)) continue;
        came[n] = {o, {f, t}};
        open.push_back(n);
      }
  }
  std::vector<std::pair<int, int>> moves;
  for (Order o = goal; o != start; o = came[o].first) moves.insert(moves.begin(), came[o].second);
  return moves;
}

}  // namespace

TEST(SlidePuzzle, OnlyStartsTheChildCanSolveAreDealt) {
  struct Case {
    Order order;
    bool solvable;
  };
  const Case cases[] = {{{1, 2, 0}, true}, {{2, 1, 0}, true}, {{0, 2, 1}, true}, {{0, 1, 2}, false},
                        {{0, 0, 2}, false}, {{-1, 1, 2}, false}, {{0, 1, 3}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(SlidePuzzleManager::IsSolvableStart(c.order), c.solvable) << c.order[0] << c.order[1] << c.order[2];

  std::set<Order> dealt;
  for (uint32_t seed = 0; seed < 200; ++seed) {
    Random::InitState(seed);
    const Order o = SlidePuzzleManager::ShuffledStart();
    EXPECT_TRUE(SlidePuzzleManager::IsSolvableStart(o));
    dealt.insert(o);
  }
  EXPECT_EQ(dealt.size(), 5u) << "every start but the solved one comes up";
}

TEST(SlidePuzzle, ASceneThatStartsSolvedOrStackedIsShuffledWithALogLine) {
  for (Order start : {Order{0, 1, 2}, Order{1, 1, 2}}) {
    test::Harness h;
    Random::InitState(3);
    // Two strips on one place: the fixture puts strip 1 on places 0 and 1, strip 0 stays at the origin.
    Puzzle p(h, start);
    EXPECT_TRUE(h.LogContains("Slide puzzle: the strips do not stand in a start the child can solve; shuffled"));
    EXPECT_TRUE(SlidePuzzleManager::IsSolvableStart(p.manager->CurrentOrder()));
  }
  test::Harness h;
  Puzzle p(h, {2, 0, 1});
  EXPECT_FALSE(h.LogContains("shuffled"));
  EXPECT_EQ(p.manager->CurrentOrder(), (Order{2, 0, 1}));
  EXPECT_EQ(p.manager->_draggables[0]->transform()->GetChild(0)->GetComponent<SpriteRenderer>()->sprite(),
            p.manager->_sprite)
      << "every strip shows the picture";
}

// Every start is played to the end with real drags, by the fewest moves.
TEST(SlidePuzzle, EveryDealtStartPlaysToTheEnd) {
  for (Order start : {Order{0, 2, 1}, Order{1, 0, 2}, Order{1, 2, 0}, Order{2, 0, 1}, Order{2, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << start[0] << start[1] << start[2]);
    test::Harness h;
    Puzzle p(h, start);
    Order now = start;
    for (auto [from, to] : Solve(start)) {
      EXPECT_FALSE(p.manager->IsGameOver());
      p.Move(from, to);
      now = Moved(now, from, to);
      EXPECT_EQ(p.manager->CurrentOrder(), now);
    }
    EXPECT_TRUE(p.manager->Solved());
    EXPECT_TRUE(p.sparkle->activeSelf());
    // The whole picture a third of a second after the strips settle, the end a second after.
    h.Advance(0.2);
    EXPECT_TRUE(p.final->activeSelf());
    EXPECT_EQ(p.ended, 0);
    h.Advance(0.6);
    EXPECT_EQ(p.ended, 1);
    for (auto& s : p.manager->_draggables) EXPECT_FALSE(s->GetComponent<Draggable>()->isDraggable);
  }
}

TEST(SlidePuzzle, StripsBetweenShiftOnePlaceTowardsWhereTheDroppedOneCameFrom) {
  struct Case {
    Order start;
    int from, to;
    Order after;
  };
  const Case cases[] = {
      {{0, 2, 1}, 0, 2, {2, 1, 0}},  // the left strip onto the right place: the others one place left
      {{1, 2, 0}, 2, 0, {0, 1, 2}},  // the right onto the left: the others one right
      {{1, 2, 0}, 1, 0, {2, 1, 0}},  // the middle onto an end swaps with that end
      {{1, 2, 0}, 1, 2, {1, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
    test::Harness h;
    Puzzle p(h, c.start);
    p.Drag(c.from, p.Place(c.to));
    EXPECT_TRUE(p.manager->Moving());
    // Taps and drags while the strips slide do nothing.
    p.Drag(c.to, p.Place(c.from));
    h.Advance(0.6);
    EXPECT_EQ(p.manager->CurrentOrder(), c.after);
    for (int s = 0; s < 3; ++s)
      EXPECT_NEAR(p.PositionOf(s).y, 0, 1e-4) << "strips stand on their places, not where the finger let go";
  }
}

// Let go right over the place's centre, the dropped strip is the nearest to it: it must not be
// taken for the one that makes room.
TEST(SlidePuzzle, AStripLetGoExactlyOnAPlaceStillShiftsTheOneStandingThere) {
  test::Harness h;
  Puzzle p(h, {1, 2, 0});
  // Strip 0 (right) onto place 1, where strip 2 stands; strip 0 comes first on a tie. The
  // calls are the scene wiring's, the strip put exactly where a finger may leave it.
  p.manager->Draggable_OnPointerDown(0);
  p.manager->_draggables[0]->transform()->set_position(p.Place(1));
  p.manager->Container_OnHandle(1);
  h.Advance(0.6);
  EXPECT_EQ(p.manager->CurrentOrder(), (Order{1, 0, 2}));
  EXPECT_NEAR(p.PositionOf(2).x, kSpacing, 1e-3);
}

TEST(SlidePuzzle, ADropOnNoPlaceOrItsOwnSendsTheStripBackAndMovesNothing) {
  test::Harness h;
  Puzzle p(h, {2, 0, 1});
  // A third of the way to the next place, over no place's slot.
  p.Drag(0, {-kSpacing * 0.65f, 0, 0});
  h.Advance(0.8);
  EXPECT_EQ(p.manager->CurrentOrder(), (Order{2, 0, 1}));
  // Let go where it came from: that place is shut while its strip is held.
  p.pointer.DragWorld(p.Place(1) + Vector3{0, 1, 0}, p.Place(1) + Vector3{0.1f, 0.2f, 0});
  h.Advance(0.8);
  EXPECT_EQ(p.manager->CurrentOrder(), (Order{2, 0, 1}));
  EXPECT_FALSE(p.manager->Moving());
  for (auto& s : p.manager->_draggables) EXPECT_TRUE(s->GetComponent<Draggable>()->isDraggable);
  // And the next move works.
  p.Move(0, 2);
  EXPECT_EQ(p.manager->CurrentOrder(), (Order{0, 1, 2}));
  EXPECT_TRUE(p.manager->Solved());
}
