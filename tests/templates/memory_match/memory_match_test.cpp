// The memory cards played with taps on the screen: a small grid, pictures by sprite name.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "minigame/touch/Tappable.h"
#include "templates/memory_match/InititalCardFlip.h"
#include "templates/memory_match/MemoryCard.h"
#include "templates/memory_match/MemoryMatchManager.h"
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
namespace MM = game::MavoBase::GameTemplates::MemoryMatch::Scripts;
using game::Scripts::MiniGames::MemoryCardGame::InititalCardFlip;

namespace {

// Builds one card for the template the manager deals from: a root with the collider and the card
// component, and a child renderer for each face. The collider is 1 x 1 and the table spaces cards
// 1.5 apart, so neighbours leave a gap of 0.5 and a tap at a card's centre reaches only that card.
GameObject* Card() {
  auto* g = GameObject::Create("Card");
  g->AddComponent<BoxCollider2D>()->set_size({1, 1});
  auto* back = GameObject::Create("Back", g->transform())->AddComponent<SpriteRenderer>();
  auto* front = GameObject::Create("Front", g->transform())->AddComponent<SpriteRenderer>();
  auto* card = g->AddComponent<MM::MemoryCard>();
  card->_backFace = back;
  card->_frontFace = front;
  card->_hideBackFaceOnFlip = true;
  return g;
}

// Sets up a whole playable scene: camera with raycaster, event system, board and manager. It keeps
// the harness by reference, so the harness must be created first and outlive it. The listeners
// capture this table's address, so it must not be copied or moved once built.
struct Table {
  explicit Table(test::Harness& h, int x, int y, std::vector<std::string> pictures) : pointer(h), h(h) {
    Screen::SetResolution(1280, 720);
    test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* g = GameObject::Create("Memory");
    // The object stays inactive until the template, grid, pictures and listeners are set, so the
    // manager starts with all of them when it is activated below.
    g->SetActive(false);
    board = GameObject::Create("Board", g->transform());
    manager = g->AddComponent<MM::MemoryMatchManager>();
    manager->_cardTemplate = Prefab("Card", &Card);
    manager->_cardBoardTransform = board->transform();
    manager->_cardGridDimensions = {x, y};
    manager->_cardSpacing = 1.5f;
    for (auto& p : pictures) manager->_frontFaceSprites.push_back(Sprites::Placeholder(p));
    manager->OnPairComplete.AddListener(manager, [this] { ++pairEvents; });
    manager->OnGameComplete.AddListener(manager, [this] {
      ++completeEvents;
      // Raised before the last pair's punch: the cards are still at their own size.
      scaleAtComplete = Cards()[0]->transform()->localScale().x;
    });
    g->SetActive(true);
    // Gives the deal its frames to run before a test asks for the cards.
    h.Step(2);
  }

  // Unwraps the manager's references into plain pointers, in the manager's order. The list is
  // empty when nothing was dealt, so code that takes the first entry needs a dealt table.
  std::vector<MM::MemoryCard*> Cards() const {
    std::vector<MM::MemoryCard*> out;
    for (auto& c : manager->Cards()) out.push_back(c.get());
    return out;
  }
  // The number is the place in the deal, counted from 1, not a place on the grid. With enough
  // pictures 1 and 2 share one and 3 and 4 share the next, which lets tests choose right and wrong
  // pairs without knowing the shuffle. The result of Find is used at once, so n must be a dealt
  // card.
  MM::MemoryCard* Named(int n) const { return board->transform()->Find("Card " + std::to_string(n))->GetComponent<MM::MemoryCard>(); }
  // Goes through the pointer at the card's world position, so the raycaster and the event system
  // take part as they do in play.
  void Tap(MM::MemoryCard* c) { pointer.TapAt(c->transform()->position()); }
  // A turn is 0.75 s; a turn, a shake and a turn back 2 s.
  void Settle(double seconds = 2.2) { h.Advance(seconds); }

  test::Pointer pointer;
  test::Harness& h;
  GameObject* board = nullptr;
  MM::MemoryMatchManager* manager = nullptr;
  int pairEvents = 0, completeEvents = 0;
  float scaleAtComplete = 0;
};

TEST(MemoryCards, DealsEveryGridPointOnceWithPicturesInPairs) {
  test::Harness h;
  Random::InitState(11);
  Table t(h, 3, 2, {"apple", "pear", "plum"});
  auto cards = t.Cards();
  ASSERT_EQ(cards.size(), 6u);
  // A set, so two cards on one point would leave fewer than six entries and fail the comparison
  // below.
  std::set<std::pair<float, float>> points;
  std::map<std::string, int> pictures;
  for (auto* c : cards) {
    Vector3 p = c->transform()->position();
    points.insert({p.x, p.y});
    ++pictures[c->TagToCompare];
    EXPECT_FALSE(c->IsFaceUp()) << "dealt face down";
  }
  // A 3 x 2 grid 1.5 apart round the origin: x in -1.5, 0, 1.5 and y in -0.75, 0.75, exactly.
  std::set<std::pair<float, float>> grid = {{-1.5f, -0.75f}, {0, -0.75f}, {1.5f, -0.75f},
                                             {-1.5f, 0.75f}, {0, 0.75f}, {1.5f, 0.75f}};
  // Exact comparison of floats works here because 0.75 and 1.5 have exact binary forms.
  EXPECT_EQ(points, grid);
  EXPECT_EQ(pictures, (std::map<std::string, int>{{"apple", 2}, {"pear", 2}, {"plum", 2}}));
  EXPECT_EQ(t.Named(1)->TagToCompare, t.Named(2)->TagToCompare) << "cards 1 and 2 of the deal are a pair";
}

TEST(MemoryCards, AWrongPairShakesAndTurnsBackARightPairLocks) {
  test::Harness h;
  Table t(h, 2, 2, {"apple", "pear"});
  auto *a1 = t.Named(1), *a2 = t.Named(2), *p1 = t.Named(3), *p2 = t.Named(4);
  int wrong = 0, right = 0;
  // Both cards of a compared pair raise their own event, so one comparison adds 2 to a counter
  // here, while pairEvents goes up by 1 per pair.
  for (auto* c : {a1, a2, p1, p2}) {
    c->OnIncorrectEvent.AddListener(c, [&wrong] { ++wrong; });
    c->OnCorrectEvent.AddListener(c, [&right] { ++right; });
  }

  t.Tap(a1);
  // One second outlasts the 0.75 s turn, so a1 is up and held before its partner is tapped.
  t.Settle(1.0);
  EXPECT_TRUE(a1->IsFaceUp());
  EXPECT_EQ(t.manager->_heldCard.get(), a1);
  t.Tap(p1);
  t.Settle();
  EXPECT_EQ(wrong, 2);
  EXPECT_FALSE(a1->IsFaceUp());
  EXPECT_FALSE(p1->IsFaceUp());
  // The hold must be cleared after a wrong pair, or the next tap would be compared with a card
  // that is face down again.
  EXPECT_EQ(t.manager->_heldCard.get(), nullptr);

  t.Tap(a1);
  t.Settle(1.0);
  t.Tap(a2);
  t.Settle();
  EXPECT_EQ(right, 2);
  EXPECT_TRUE(a1->HasLockedIn && a2->HasLockedIn);
  EXPECT_TRUE(a1->IsFaceUp() && a2->IsFaceUp());
  EXPECT_EQ(t.pairEvents, 1);

  // A locked card answers a tap with its tap event only.
  int taps = 0;
  a1->OnTapEvent.AddListener(a1, [&taps] { ++taps; });
  t.Tap(a1);
  t.Settle(1.0);
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(a1->IsFaceUp());
  // A locked card must not become the held one, or the tap on p1 below would be compared with it.
  EXPECT_EQ(t.manager->_heldCard.get(), nullptr);

  t.Tap(p1);
  t.Settle(1.0);
  t.Tap(p2);
  t.Settle();
  EXPECT_EQ(t.completeEvents, 1);
  EXPECT_FLOAT_EQ(t.scaleAtComplete, 1.0f);
}

TEST(MemoryCards, TapsWhileACardTurnsAreIgnoredAndTheHeldCardTurnsBackFree) {
  test::Harness h;
  Table t(h, 2, 2, {"apple", "pear"});
  auto *a1 = t.Named(1), *p1 = t.Named(3), *p2 = t.Named(4);
  t.Tap(a1);
  // 0.1 s is well inside the 0.75 s turn.
  h.Advance(0.1);
  t.Tap(a1);  // mid-turn: nothing
  t.Settle(1.0);
  EXPECT_TRUE(a1->IsFaceUp());
  EXPECT_EQ(t.manager->_heldCard.get(), a1);

  // Tapped again once up: down again and no longer held.
  t.Tap(a1);
  t.Settle(1.0);
  EXPECT_FALSE(a1->IsFaceUp());
  EXPECT_EQ(t.manager->_heldCard.get(), nullptr);

  // The held card tapped again while its partner turns: the partner is held, not compared.
  t.Tap(p1);
  t.Settle(1.0);
  t.Tap(a1);
  // At 0.3 s a1 is still turning, so no comparison has been made yet, while p1 is fully up and can
  // take the tap.
  h.Advance(0.3);
  t.Tap(p1);
  t.Settle(1.0);
  EXPECT_EQ(t.manager->_heldCard.get(), a1);
  EXPECT_FALSE(p1->IsFaceUp());
  t.Tap(p2);
  t.Settle(1.0);
  // One second after its tap p2 is up and the wrong pair is still shaking. p1 has the same picture
  // as p2, but p2 is already spent on the comparison with a1, so p1 starts a new hold.
  t.Tap(p1);
  t.Settle();
  EXPECT_EQ(t.pairEvents, 0) << "a1 and p2 differ; p1 turned up while the others shook";
  EXPECT_EQ(t.manager->_heldCard.get(), p1);
}

TEST(MemoryCards, AnOddGridCompletesWithItsPairsAndFewerPicturesPairAnyTwo) {
  test::Harness h;
  // Three cards hold 3 / 2 = 1 whole pair, so one match ends the game. Cards 1 and 3 are tapped to
  // show that the picture decides a match, not the neighbours in the deal.
  Table t(h, 3, 1, {"apple"});
  // Three apples: any two are a pair; the third is left over.
  t.Tap(t.Named(1));
  t.Settle(1.0);
  t.Tap(t.Named(3));
  t.Settle();
  EXPECT_EQ(t.completeEvents, 1);
  EXPECT_TRUE(t.Named(1)->HasLockedIn && t.Named(3)->HasLockedIn);
  EXPECT_FALSE(t.Named(2)->HasLockedIn);
}

TEST(MemoryCards, ThePreviewShowsEveryCardAndTakesNoTapsUntilTheyAreDown) {
  test::Harness h;
  Table t(h, 2, 2, {"apple", "pear"});
  auto* preview = t.manager->gameObject()->AddComponent<InititalCardFlip>();
  preview->_cardObjectParent = t.board;
  preview->FlipAllCards();
  t.Settle(1.0);
  for (auto* c : t.Cards()) EXPECT_TRUE(c->IsFaceUp());
  // This tap falls while the cards are shown. Had it counted, card 1 would be held at the check
  // below.
  t.Tap(t.Named(1));
  t.Settle(2.5);
  for (auto* c : t.Cards()) EXPECT_FALSE(c->IsFaceUp()) << c->name();
  EXPECT_FALSE(preview->Previewing());
  EXPECT_EQ(t.manager->_heldCard.get(), nullptr);
  t.Tap(t.Named(1));
  t.Settle(1.0);
  EXPECT_TRUE(t.Named(1)->IsFaceUp()) << "playable after the preview";
}

TEST(MemoryCards, NoGridOrNoPicturesDealsNothingAndSaysSo) {
  test::Harness h;
  // One zero side is enough: 0 x 4 gives no grid points, although there is a picture to deal.
  Table t(h, 0, 4, {"apple"});
  EXPECT_TRUE(t.Cards().empty());
  EXPECT_TRUE(h.LogContains("no grid or no pictures"));
}

}  // namespace
