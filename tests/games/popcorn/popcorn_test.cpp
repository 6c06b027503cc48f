// The 2D popcorn step's parts on the touch fixture's screen (100 pixels a unit), with real 2D
// physics for the pieces, the scoop and the bag.
#include <gtest/gtest.h>

#include "games/popcorn/OpenFlapEvent.h"
#include "games/popcorn/Popcorn.h"
#include "games/popcorn/PopcornGameManager.h"
#include "games/popcorn/PopcornPaperBag.h"
#include "games/popcorn/PopcornPaperBagCounter.h"
#include "games/popcorn/PopcornScoop.h"
#include "games/popcorn/RotateScoopEvent.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/testing/harness.h"
#include "tests/minigame/touch/touch_fixture.h"

using namespace engine;
using engine::test::Harness;
using touchkit::ExpectNear;
using touchkit::TouchScene;

namespace {

// Each test builds its few objects by hand, so a popcorn part runs without the full game scene.
// Input comes in two ways: finger presses go through the scene's pointer at screen points, while
// the counter, the flap and the pour zone get their trigger calls straight from the test. The
// harness then advances time, and the checks read positions, angles, counts and listener tallies.
// Time has to be advanced between an action and its check wherever the result is a movement or a
// delayed change.
struct PopcornTest : ::testing::Test {
  Harness h;
  TouchScene scene{h};
  // The pointer works in screen points, so world positions pass through here before a press, move
  // or release.
  Vector2 At(Vector2 w) { return TouchScene::Screen(w); }

  // A kinematic body with a box, as the scoop and the bag are.
  static Rigidbody2D* Body(const char* name, Vector2 at, Vector2 size) {
    auto* g = GameObject::Create(name);
    g->transform()->set_position({at, 0});
    auto* body = g->AddComponent<Rigidbody2D>();
    // Gravity and contacts do not move a kinematic body, so a changed position comes from the
    // component under test. A dynamic body would fall away while the finger rests.
    body->set_bodyType(RigidbodyType2D::Kinematic);
    g->AddComponent<BoxCollider2D>()->set_size(size);
    return body;
  }
};

}  // namespace

TEST_F(PopcornTest, PouringIgnoresASecondCallAndTheScoopSlidesInOnlyAfterTheFirstPour) {
  auto* cooker = GameObject::Create("Cooker")->transform();
  auto* scoop = GameObject::Create("Scoop")->transform();
  // Starting at zero scale makes the later check for a scale of one prove that the scoop grew in.
  scoop->set_localScale({0, 0, 0});
  auto* manager = GameObject::Create("Manager")->AddComponent<game::PopcornGameManager>();
  manager->_popcornCooker = cooker;
  manager->_popcornScoop = scoop;
  // The piece is a bare object with no body or collider, since this test counts the cooker's
  // children and nothing has to fall.
  manager->_popcornTemplates = {Prefab("Piece", [] { return GameObject::Create("Piece"); })};
  int shown = 0;
  manager->OnScoopShown.AddListener([&] { ++shown; });
  h.Step();
  EXPECT_TRUE(manager->Spawning()) << "it pours as it starts";
  h.Advance(5.0);
  // This call lands 5 s into the pour. Had it started a second pour or restarted the first, the
  // cooker would not hold exactly 50 children at 10.1 s.
  manager->SpawnPopcorn();
  h.Advance(5.1);
  EXPECT_EQ(cooker->childCount(), 50) << "the call while pouring changed nothing";
  EXPECT_FALSE(manager->ScoopVisible());
  // The scoop comes after the last piece: still hidden at 10.1 s, at full size by 10.7 s.
  h.Advance(0.6);
  EXPECT_TRUE(manager->ScoopVisible());
  EXPECT_EQ(shown, 1);
  ExpectNear(scoop->localScale(), {1, 1, 1});
  EXPECT_FALSE(manager->Spawning());

  // A call after the pour has ended is accepted and adds another 50 pieces to those already in the
  // cooker, but OnScoopShown is not raised again.
  manager->SpawnPopcorn();
  h.Advance(10.5);
  EXPECT_EQ(cooker->childCount(), 100);
  EXPECT_EQ(shown, 1) << "the scoop is left as it is";
  EXPECT_FALSE(manager->Spawning());
}

TEST_F(PopcornTest, TheScoopFollowsAHeldFingerNeverLeftOfItsBoundary) {
  Rigidbody2D* body = Body("Scoop", {0, 0}, {2, 0.4f});
  auto* scoop = body->gameObject()->AddComponent<game::PopcornScoop>();
  scoop->_rigidbody2D = body;
  scoop->_leftBoundary = -1.0f;
  h.Step();
  // A quick tap is a finger that comes down and goes: it moves nothing.
  scene.pointer.Tap(At({0.5f, 0}));
  // The wait gives a wrongly started follow time to show, as a check right after the tap would
  // pass even if the scoop were about to move.
  h.Advance(0.3);
  ExpectNear(body->transform()->position(), {0, 0, 0}, 1e-3f);
  scene.pointer.Press(At({0.5f, 0}));
  EXPECT_TRUE(scoop->Held());
  h.Advance(0.2);
  ExpectNear(body->transform()->position(), {0.5f, 0, 0}, 0.02f);  // a resting finger is followed
  // The finger ends at (-3, 1.5), two units past the boundary. The scoop's x stops at -1 while its
  // y still reaches 1.5, so the limit holds back one axis and does not end the drag.
  for (int i = 1; i <= 20; ++i) scene.pointer.Move(At({-3.0f * i / 20, 1.5f * i / 20}));
  h.Advance(0.5);
  ExpectNear(body->transform()->position(), {-1.0f, 1.5f, 0}, 0.02f);
  scene.pointer.Release(At({-3, 1.5f}));
  h.Step();
  EXPECT_FALSE(scoop->Held());
  // A finger that starts beside the scoop does not take it.
  scene.pointer.Press(At({3, -2}));
  // The press at (3, -2) is well clear of the scoop, which is 2 wide and rests at (-1, 1.5). Where
  // the finger goes down decides whether it holds the scoop.
  for (int i = 0; i < 10; ++i) scene.pointer.Move(At({3, -2.0f + 0.1f * i}));
  h.Advance(0.5);
  ExpectNear(body->transform()->position(), {-1.0f, 1.5f, 0}, 0.02f);
}

TEST_F(PopcornTest, TheBagCountsPopcornAndOnceSentAwayCannotBeDragged) {
  Rigidbody2D* body = Body("Bag", {2, 0}, {1.6f, 2});
  auto* inside = GameObject::Create("Inside", body->transform());
  inside->AddComponent<BoxCollider2D>()->set_isTrigger(true);
  auto* counter = inside->AddComponent<game::PopcornPaperBagCounter>();
  counter->_paperBagRigidBody = body;
  // A limit of two lets the second piece fill the bag.
  counter->_maxPopcorn = 2;
  int full = 0;
  counter->OnFull.AddListener([&] { ++full; });
  auto* bag = body->gameObject()->AddComponent<game::PopcornPaperBag>();
  bag->_paperBagRigidbody = body;
  bag->_popcornPaperBagCounter = counter;
  auto piece = [] {
    auto* g = GameObject::Create("Popcorn");
    auto* c = g->AddComponent<CircleCollider2D>();
    g->AddComponent<game::Popcorn>();
    return c;
  };
  auto* a = piece();
  auto* b = piece();
  auto* stone = GameObject::Create("Stone")->AddComponent<CircleCollider2D>();
  // Calling the handlers directly fixes the order of entries and exits, which falling pieces would
  // leave to the physics.
  counter->OnTriggerEnter2D(a);
  counter->OnTriggerEnter2D(stone);
  EXPECT_EQ(counter->Count(), 1.0f) << "only popcorn counts";
  // An exit takes the piece off the count, so the count runs 1, 0, 1, 2 and the bag is full just
  // once, when b enters.
  counter->OnTriggerExit2D(a);
  counter->OnTriggerEnter2D(a);
  counter->OnTriggerEnter2D(b);
  EXPECT_EQ(counter->Count(), 2.0f);
  EXPECT_EQ(full, 1);
  // The count drops to 1 and climbs back to 2, reaching the limit a second time without another
  // OnFull.
  counter->OnTriggerExit2D(b);
  counter->OnTriggerEnter2D(b);
  EXPECT_EQ(full, 1) << "full is told once";

  counter->ResetPaperBag();
  // The repeated call comes while the bag is already being sent away and must not upset that move,
  // which still ends at (-10, -4.3).
  counter->ResetPaperBag();
  EXPECT_TRUE(counter->Resetting());
  h.Advance(1.5);
  ExpectNear(body->transform()->position(), {-10, -4.3f, 0}, 0.02f);
  // Held again, it stays where it was sent.
  scene.pointer.Press(At({-10, -4.3f}));
  // These moves would carry a held bag to about x -7 and y -3, far outside the 0.02 tolerance of
  // the check.
  for (int i = 0; i < 10; ++i) scene.pointer.Move(At({-9.0f + 0.2f * i, -3.0f}));
  h.Advance(0.5);
  ExpectNear(body->transform()->position(), {-10, -4.3f, 0}, 0.02f);
}

TEST_F(PopcornTest, TheFlapOpensForTheScoopAndClosesTwoSecondsAfterItsLastExit) {
  auto* flap = GameObject::Create("Flap")->transform();
  auto* scoop = GameObject::Create("Scoop")->AddComponent<BoxCollider2D>();
  auto* other = GameObject::Create("Popcorn")->AddComponent<CircleCollider2D>();
  auto* opener = GameObject::Create("Trigger")->AddComponent<game::OpenFlapEvent>();
  opener->_popcornScoop = scoop;
  opener->_flapPivot = flap;
  h.Step();
  opener->OnTriggerEnter2D(other);
  h.Advance(0.6);
  EXPECT_NEAR(flap->eulerAngles().z, 0.0f, 1e-3f) << "only the scoop opens it";
  opener->OnTriggerEnter2D(scoop);
  h.Advance(0.6);
  // DeltaAngle compares angles around the full circle, so -45 and 315 count as the same. A plain
  // difference would fail by 360.
  EXPECT_NEAR(Mathf::DeltaAngle(flap->eulerAngles().z, -45.0f), 0.0f, 0.1f);
  opener->OnTriggerExit2D(scoop);
  h.Advance(1.5);
  // Coming back 1.5 s after the first exit has to cancel the pending close. If it stayed pending,
  // it would fire 0.4 s into the 1.9 s wait below and the flap would be seen moving.
  opener->OnTriggerEnter2D(scoop);
  h.Advance(0.1);
  EXPECT_NEAR(Mathf::DeltaAngle(flap->eulerAngles().z, -45.0f), 0.0f, 0.1f) << "back within 2 s: still open";
  opener->OnTriggerExit2D(scoop);
  h.Advance(1.9);
  EXPECT_NEAR(Mathf::DeltaAngle(flap->eulerAngles().z, -45.0f), 0.0f, 0.1f) << "the close waits 2 s after the last exit";
  // This makes 2.6 s since the last exit: the 2 s wait, then 0.6 s for the flap to swing shut.
  h.Advance(0.7);
  EXPECT_NEAR(Mathf::DeltaAngle(flap->eulerAngles().z, 0.0f), 0.0f, 0.1f);
}

TEST_F(PopcornTest, TheScoopTipsOverTheBagAndAPieceGoesOnlyOnTheFloorBelowThePlayArea) {
  auto* scoop = GameObject::Create("Scoop")->AddComponent<BoxCollider2D>();
  auto* tilt = GameObject::Create("PourZone")->AddComponent<game::RotateScoopEvent>();
  tilt->_popcornScoop = scoop;
  tilt->_zAngle = 50;
  h.Step();
  tilt->OnTriggerEnter2D(scoop);
  h.Advance(0.6);
  EXPECT_NEAR(scoop->transform()->eulerAngles().z, 50.0f, 0.1f);
  tilt->OnTriggerExit2D(scoop);
  h.Advance(0.6);
  EXPECT_NEAR(Mathf::DeltaAngle(scoop->transform()->eulerAngles().z, 0.0f), 0.0f, 0.1f);

  auto* border = GameObject::Create("BottomBorder");
  border->transform()->set_position({-2, -3, 0});
  auto* floor = border->AddComponent<BoxCollider2D>();
  // The floor's top is at -2.75, so a piece of radius 0.2 dropped from y 0 touches it after
  // falling 2.55 units, within the 2 s allowed.
  floor->set_size({2, 0.5f});
  auto* shelf = GameObject::Create("Shelf");
  shelf->transform()->set_position({2, -3, 0});
  shelf->AddComponent<BoxCollider2D>()->set_size({2, 0.5f});
  auto drop = [&](float x) {
    auto* g = GameObject::Create("Popcorn");
    g->transform()->set_position({x, 0, 0});
    g->AddComponent<CircleCollider2D>()->set_radius(0.2f);
    g->AddComponent<Rigidbody2D>();
    // Both pieces are given the same floor, so the object they land on is the one thing that sets
    // them apart.
    g->AddComponent<game::Popcorn>()->_bottomBorder = floor;
    // A Ref tests false once its object is destroyed, which the check on the lost piece depends
    // on. A raw pointer would be left dangling.
    return Ref<GameObject>(g);
  };
  Ref<GameObject> lost = drop(-2), kept = drop(2);
  h.Advance(2.0);
  EXPECT_FALSE(lost) << "gone once it reached the floor below";
  EXPECT_TRUE(kept) << "one landing on anything else stays";
}
