// The topping step on a small board: two kinds, three spots of pumpkin and one of ghost, each
// piece waiting on its own place so that a finger finds the one it means.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/halloween_pizza/HalloweenPizzaToppingGame.h"
#include "tests/minigame/touch/touch_fixture.h"
#include "engine/testing/harness.h"

using namespace touchkit;
using game::HalloweenPizzaToppingGame;

namespace {

// Builds a topping step in code and plays it with a simulated finger. The constructor fills the
// data of both kinds while the root is inactive, then activates it and steps once so the game
// starts with everything in place. Tests drag pieces through Drop, or press and release by hand
// when they need to look at the board in mid-drag. What they read back is the state of the pieces,
// spots and buttons, and the count of game-over events.
struct Board {
  engine::test::Harness h;
  TouchScene scene{h};
  HalloweenPizzaToppingGame* game = nullptr;
  std::vector<Draggable*> pumpkins, ghosts;
  std::vector<Container*> pumpkinSpots, ghostSpots;
  engine::GameObject* pumpkinButton = nullptr;
  engine::GameObject* ghostButton = nullptr;
  engine::GameObject* ghostMark = nullptr;
  int gameOver = 0;

  Board() {
    auto* root = engine::GameObject::Create("Toppings");
    // The root stays inactive while the game's data is put together; an active one could start
    // with no kinds in it.
    root->SetActive(false);
    game = root->AddComponent<HalloweenPizzaToppingGame>();
    pumpkinButton = engine::GameObject::Create("PumpkinButton");
    ghostButton = engine::GameObject::Create("GhostButton");
    HalloweenPizzaToppingGame::ToppingData pumpkin, ghost;
    pumpkin.ToppingButton = pumpkinButton;
    ghost.ToppingButton = ghostButton;
    for (int i = 0; i < 3; ++i) {
      // Pieces stand 2 units apart in a column at x 5, at y 2.5, 0.5 and -1.5, so a press at one
      // piece's centre does not land on its neighbour.
      pumpkins.push_back(TouchScene::MakeDraggable("Pumpkin" + std::to_string(i), {5, 2.5f - 2.0f * i}, ""));
      // The spots run along y 2 at x -5, -2.5 and 0. Their tag is left empty, as is that of the
      // pieces, because the game hands out the keys itself.
      pumpkinSpots.push_back(TouchScene::MakeContainer("PumpkinSpot" + std::to_string(i), {-5 + 2.5f * i, 2}, "", {1.5f, 1.5f}));
    }
    ghosts.push_back(TouchScene::MakeDraggable("Ghost", {2, -2.5f}, ""));
    ghostSpots.push_back(TouchScene::MakeContainer("GhostSpot", {-2.5f, -1.5f}, "", {1.5f, 1.5f}));
    // The mark is a child of the ghost's spot, so hiding it leaves the spot itself active.
    ghostMark = engine::GameObject::Create("Mark", ghostSpots[0]->transform());
    for (auto* p : pumpkins) pumpkin.ToppingDraggables.emplace_back(p);
    for (auto* s : pumpkinSpots) pumpkin.ToppingContainers.emplace_back(s);
    ghost.ToppingDraggables.emplace_back(ghosts[0]);
    ghost.ToppingContainers.emplace_back(ghostSpots[0]);
    // Holding a pumpkin hides the ghost's mark; holding the ghost, the pumpkin spots.
    pumpkin.UnlikeContainers.emplace_back(ghostMark);
    for (auto* s : pumpkinSpots) ghost.UnlikeContainers.emplace_back(s->gameObject());
    // The list takes copies of both structs, so they must be complete by now. Later reads of
    // Counter have to go through game->_toppingData and not through these locals.
    game->_toppingData = {pumpkin, ghost};
    game->OnGameOverEvent.AddPersistentListener([this] { ++gameOver; });
    root->SetActive(true);
    h.Step();
  }

  // The second after the drag gives the piece time to settle on its spot, or to vanish after a
  // refusal.
  void Drop(Draggable* piece, engine::Component* onto) {
    scene.pointer.Drag(At(piece), At(onto), 8);
    h.Advance(1.0);
  }
  static Vector2 At(engine::Component* c) { return TouchScene::Screen(c->transform()->position()); }
  // A hidden piece has its renderer disabled while its object may stay active, so activeSelf would
  // not tell.
  static bool Shown(engine::Component* c) { return c->GetComponent<engine::SpriteRenderer>()->enabled(); }
};



// The key is the kind's place in _toppingData written as text: pumpkins come first and get "0",
// the ghost gets "1". Pieces are already draggable while still invisible, so a finger can pick
// them up from where they wait.
TEST(HalloweenPizzaTopping, StartGivesEachKindItsKeyAndHidesThePieces) {
  Board b;
  for (auto* p : b.pumpkins) {
    EXPECT_EQ(p->tagToCompare, "0");
    EXPECT_TRUE(p->isDraggable);
    EXPECT_FALSE(Board::Shown(p));
  }
  EXPECT_EQ(b.ghosts[0]->tagToCompare, "1");
  EXPECT_EQ(b.ghostSpots[0]->tagToCompare, "1");
  EXPECT_EQ(b.pumpkinSpots[2]->storageParent.get(), b.pumpkinSpots[2]->transform());
}

// Either order of the kinds: each button goes with its kind's last spot, the end comes once.
TEST(HalloweenPizzaTopping, ButtonsGoWithTheirKindsLastSpotAndTheEndComesOnce) {
  for (bool ghostFirst : {false, true}) {
    SCOPED_TRACE(ghostFirst ? "ghost first" : "pumpkins first");
    // A new board for each order, since filled spots and the event count cannot be taken back.
    Board b;
    if (ghostFirst) {
      b.Drop(b.ghosts[0], b.ghostSpots[0]);
      EXPECT_FALSE(b.ghostButton->activeSelf());
      EXPECT_EQ(b.gameOver, 0);
    }
    for (int i = 0; i < 3; ++i) {
      // Checked before every drop: with one or two of the three spots filled the button must still
      // be there.
      EXPECT_TRUE(b.pumpkinButton->activeSelf()) << "before pumpkin " << i;
      b.Drop(b.pumpkins[i], b.pumpkinSpots[i]);
      engine::Transform* t = b.pumpkins[i]->transform();
      EXPECT_EQ(t->parent(), b.pumpkinSpots[i]->transform());
      ExpectNear(t->localPosition(), {0, 0, 0});
      EXPECT_TRUE(Board::Shown(b.pumpkins[i]));
      EXPECT_FALSE(b.pumpkins[i]->isDraggable);
      EXPECT_FALSE(b.pumpkinSpots[i]->acceptObjects);
    }
    EXPECT_FALSE(b.pumpkinButton->activeSelf());
    EXPECT_FLOAT_EQ(b.game->_toppingData[0].Counter, 3);
    // With the ghost placed first, the third pumpkin completes the board and the count is 1. With
    // pumpkins first it is still 0 here, and the ghost's drop below brings it to 1.
    EXPECT_EQ(b.gameOver, ghostFirst ? 1 : 0);
    if (!ghostFirst) b.Drop(b.ghosts[0], b.ghostSpots[0]);
    EXPECT_EQ(b.gameOver, 1);
  }
}

TEST(HalloweenPizzaTopping, AHeldPieceHidesTheOtherKindsAndItsOwnFilledSpots) {
  Board b;
  b.Drop(b.pumpkins[0], b.pumpkinSpots[0]);
  // Pressed and held over the board.
  b.scene.pointer.Press(Board::At(b.pumpkins[1]));
  // The finger stays down here, so the checks up to the release see the board as it is during a
  // drag.
  b.scene.pointer.Move(TouchScene::Screen(Vector2{0, 0}));
  EXPECT_TRUE(Board::Shown(b.pumpkins[1]));
  EXPECT_FALSE(b.ghostMark->activeSelf());
  // Spot 0 is hidden because it is filled, while spot 1 is of the same kind and still free, so it
  // has to stay visible as a target.
  EXPECT_FALSE(b.pumpkinSpots[0]->gameObject()->activeSelf());
  EXPECT_TRUE(b.pumpkinSpots[1]->gameObject()->activeSelf());
  // The middle of the board lies on no spot, so this drop places nothing and just ends the hold,
  // which brings the hidden objects back.
  b.scene.pointer.Release(TouchScene::Screen(Vector2{0, 0}));
  EXPECT_TRUE(b.ghostMark->activeSelf());
  EXPECT_TRUE(b.pumpkinSpots[0]->gameObject()->activeSelf());
  // The filled spot and the piece on it survive the round trip.
  EXPECT_EQ(b.pumpkins[0]->transform()->parent(), b.pumpkinSpots[0]->transform());
}

TEST(HalloweenPizzaTopping, APieceOnAnotherKindsSpotIsRefusedAndVanishesHalfASecondLater) {
  Board b;
  // The pumpkin carries key "0" and the ghost's spot "1", so they do not match and the spot must
  // remain open for its own piece.
  b.scene.pointer.Drag(Board::At(b.pumpkins[0]), Board::At(b.ghostSpots[0]), 8);
  EXPECT_NE(b.pumpkins[0]->transform()->parent(), b.ghostSpots[0]->transform());
  EXPECT_TRUE(b.ghostSpots[0]->acceptObjects);
  // The two waits sit on either side of the half second: at 0.35 s the piece is still visible, at
  // 0.65 s it is gone.
  b.h.Advance(0.35);
  EXPECT_TRUE(Board::Shown(b.pumpkins[0]));
  b.h.Advance(0.3);
  EXPECT_FALSE(Board::Shown(b.pumpkins[0]));
  EXPECT_FLOAT_EQ(b.game->_toppingData[0].Counter, 0);

}

TEST(HalloweenPizzaTopping, WithNoKindsTheStepIsOverAtOnce) {
  engine::test::Harness h;
  auto* game = engine::GameObject::Create("Toppings")->AddComponent<HalloweenPizzaToppingGame>();
  int over = 0;
  game->OnGameOverEvent.AddPersistentListener([&over] { ++over; });
  h.Step();
  // Starting up does not end the step by itself; the event comes from the explicit CheckGameOver,
  // which finds no kind left to finish.
  EXPECT_EQ(over, 0);
  game->CheckGameOver();
  EXPECT_EQ(over, 1);
}

}  // namespace
