// The pizza merger board: the levels a board lays out, the levels merges make, kinds that do not
// merge, and the clear that lays out a fresh board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/pizza_merger/PizzaMerger.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::PizzaMergerHandler;
using game::PizzaMergerObject;
using game::SetPositionForSpawnObjects;

namespace {

// Tests the pizza merger on a board of eleven piece factories and six points in a row. SetUp only
// wires the board; the tests that need pieces step once so that it lays them out, then move pieces
// onto each other or hand them to a clearing handler. Pieces and Find look only among the board's
// children, so a piece moved under another parent no longer counts.
class Board : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildScope build;
    test::MainCamera(5.0f);
    auto* g = GameObject::Create("Board");
    board = g->AddComponent<SetPositionForSpawnObjects>();
    // The board calls these factories later, after the loop has ended, so each one captures its
    // level by value. The tag repeats the level's name, and the tests tell pieces apart by it.
    for (int level = 0; level < 11; ++level)
      board->mergeObjects.emplace_back("L" + std::to_string(level), [level] {
        auto* piece = GameObject::Create("L" + std::to_string(level));
        piece->AddComponent<CircleCollider2D>()->set_radius(0.5f);
        // As triggers without gravity, the pieces report contact but neither push each other nor
        // fall from their points.
        piece->GetComponent<CircleCollider2D>()->set_isTrigger(true);
        piece->AddComponent<Rigidbody2D>()->set_gravityScale(0.0f);
        piece->AddComponent<PizzaMergerObject>()->tag = "L" + std::to_string(level);
        return piece;
      });
    for (int i = 0; i < 6; ++i) {
      auto* spot = GameObject::Create("Spot" + std::to_string(i));
      // The points run from x = -5 to 5 in steps of 2. With a radius of 0.5 neighbours stay 1 unit
      // apart, so nothing merges until a test moves a piece.
      spot->transform()->set_position({-5.0f + 2.0f * static_cast<float>(i), 0, 0});
      board->position.emplace_back(spot->transform());
    }
  }
  std::vector<std::string> Pieces() const {
    std::vector<std::string> names;
    for (auto* p : board->GetComponentsInChildren<PizzaMergerObject>()) names.push_back(p->tag);
    return names;
  }
  // nth is lowered only when the tag matches, because the tag is tested first: Find("L0", 1)
  // passes over the first L0 and returns the second.
  PizzaMergerObject* Find(const std::string& tag, int nth = 0) const {
    for (auto* p : board->GetComponentsInChildren<PizzaMergerObject>())
      if (p->tag == tag && nth-- == 0) return p;
    return nullptr;
  }

  test::Harness h;
  SetPositionForSpawnObjects* board = nullptr;
};

TEST_F(Board, LaysOutTheFirstLevelsAndTheFirstAgainOnTheLastPoint) {
  h.Step();
  // Six points but five levels: the repeated L0 gives a fresh board one pair that can merge.
  EXPECT_EQ(Pieces(), (std::vector<std::string>{"L0", "L1", "L2", "L3", "L4", "L0"}));
  EXPECT_EQ(SetPositionForSpawnObjects::Instance(), board);
}

TEST_F(Board, MergesMakeLevelsOneToNineThenTheSpecialPieces) {
  // Merge k (1-based) makes: 1..9, then a special one every tenth: 7, 8, 9, 10, 10, 10.
  std::vector<int> made;
  // Each call moves the board's merge count on, so sixty calls stand for sixty merges and no
  // pieces are needed.
  for (int k = 1; k <= 60; ++k) made.push_back(board->NextMergeLevel());
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(made[static_cast<size_t>(k - 1)], k) << "merge " << k;
  std::vector<int> specials;
  for (int k = 10; k <= 60; k += 10) specials.push_back(made[static_cast<size_t>(k - 1)]);
  EXPECT_EQ(specials, (std::vector<int>{7, 8, 9, 10, 10, 10}));
  // Index 10 is the eleventh merge: after a special piece the levels start from 1 again.
  EXPECT_EQ(made[10], 1);
}

TEST_F(Board, TwoOfAKindTouchingMergeOnceAndOtherKindsDoNothing) {
  h.Step();
  int merges = 0;
  board->onMerged.AddListener([&](GameObject*) { ++merges; });
  // L1 onto L2: different kinds.
  Find("L1")->transform()->set_position(Find("L2")->transform()->position());
  // A few frames, so that an unwanted merge would have had time to happen.
  h.Step(3);
  EXPECT_EQ(merges, 0);
  EXPECT_EQ(Pieces().size(), 6u);
  // The two L0 pieces.
  PizzaMergerObject* second = Find("L0", 1);
  // Copied before the merge, because both L0 pieces are gone after it and the pointer must not be
  // used then.
  const Vector3 at = second->transform()->position();
  Find("L0")->transform()->set_position(at);
  h.Step(3);
  EXPECT_EQ(merges, 1);
  std::vector<std::string> now = Pieces();
  EXPECT_EQ(std::count(now.begin(), now.end(), "L0"), 0);
  EXPECT_EQ(std::count(now.begin(), now.end(), "L1"), 2);
  // One L1 was laid out and one was just made; the new one comes later among the children, so it
  // is the second match.
  PizzaMergerObject* made = Find("L1", 1);
  ASSERT_NE(made, nullptr);
  EXPECT_LT(Vec3::Distance(made->transform()->position(), at), 1e-4f);
}

TEST_F(Board, TheHandlerClearsItsObjectThenTheBoardLaysOutAgain) {
  h.Step();
  auto* tray = GameObject::Create("Tray");
  auto* handler = tray->AddComponent<PizzaMergerHandler>();
  // Under the tray the pieces are no longer the board's, so any that Pieces finds later must be
  // newly laid out.
  for (auto* p : board->GetComponentsInChildren<PizzaMergerObject>()) p->transform()->SetParent(tray->transform());
  // A Ref tests false once its object is destroyed, while the raw pointer would still look valid.
  Ref<GameObject> trayRef = tray;
  h.Step();
  handler->PizzaMergerHandle();
  // Stops halfway through the slide: the tray is more than one unit to the left but still exists,
  // and the board is still empty.
  h.Advance(handler->delay + handler->moveDuration * 0.5);
  ASSERT_TRUE(trayRef);
  EXPECT_LT(tray->transform()->localPosition().x, -1.0f);
  EXPECT_TRUE(Pieces().empty());
  // The other half of the slide plus a tenth of a second, for the tray to be destroyed and the
  // board to be filled again.
  h.Advance(handler->moveDuration * 0.5 + 0.1);
  EXPECT_FALSE(trayRef);
  EXPECT_EQ(Pieces().size(), 6u);
}

}  // namespace
