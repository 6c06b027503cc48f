// A scratch card of 4 x 3 pieces, half a unit each, over a picture at the origin; one more piece
// lies off the card. Scratched with a finger on the screen.
#include <gtest/gtest.h>

#include "templates/scratch_card/ScratchCardManager.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::MavoBase::GameTemplates::ScratchCard::Scripts::ScratchCardManager;

namespace {

// Builds the whole scene in its constructor and counts the manager's events. The root is inactive
// until all fields are set and then gets one frame, so a test can touch the card at once.
struct Card {
  // Both initialisers use the parameter h, which hides the member of that name. The finger is
  // declared first and so is built before the member reference is bound.
  explicit Card(test::Harness& h) : finger(h), h(h) {
    Screen::SetResolution(1280, 720);
    test::MainCamera();
    auto* root = GameObject::Create("Scratch");
    root->SetActive(false);
    picture = GameObject::Create("Picture", root->transform())->AddComponent<SpriteRenderer>();
    picture->set_sprite(Sprites::Placeholder("picture"));
    picture->set_color(Color(1, 1, 1, 0.5f));
    auto* cover = GameObject::Create("Cover", root->transform());
    // Piece centres run from -0.75 to 0.75 across and from -0.5 to 0.5 up. These twelve and the
    // one beyond the edge make the 13 pieces the tests count from.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) Piece(cover->transform(), {-0.75f + 0.5f * x, -0.5f + 0.5f * y});
    // Beyond the card's edge.
    Piece(cover->transform(), {1.6f, 0});
    // Something else over the pieces of the top row's left end.
    GameObject::Create("Sticker", root->transform())->AddComponent<BoxCollider2D>()->transform()->set_position({-0.75f, 0.5f, 0});
    hand = GameObject::Create("Hand", root->transform());
    manager = root->AddComponent<ScratchCardManager>();
    manager->_colliderParent = cover->transform();
    manager->_finalImageSpriteRenderer = picture;
    manager->_handTransform = hand;
    // Half of the 2 by 1.5 units the twelve pieces cover. The lone piece at x = 1.6 is outside,
    // while strokes starting at x = -0.9 are inside.
    manager->_cardSize = {1, 0.75f};
    manager->OnPointerDownEvent.AddListener(manager, [this] { ++downs; });
    manager->OnPointerUpEvent.AddListener(manager, [this] { ++ups; });
    manager->OnGameComplete.AddListener(manager, [this] { ++completes; });
    root->SetActive(true);
    h.Step();
  }
  static void Piece(Transform* parent, Vector2 at) {
    auto* p = GameObject::Create("Piece", parent);
    p->transform()->set_position({at, 0});
    // Smaller than the 0.5 spacing, which leaves a gap of 0.05 so that neighbouring pieces do not
    // overlap.
    p->AddComponent<BoxCollider2D>()->set_size({0.45f, 0.45f});
  }

  test::Pointer finger;
  test::Harness& h;
  SpriteRenderer* picture = nullptr;
  GameObject* hand = nullptr;
  ScratchCardManager* manager = nullptr;
  int downs = 0, ups = 0, completes = 0;
};

}  // namespace

TEST(ScratchCard, AStrokeClearsThePiecesAlongItEvenWhenQuickAndTheBarFollows) {
  test::Harness h;
  Card c(h);
  ASSERT_EQ(c.manager->PiecesLeft(), 13);
  EXPECT_FLOAT_EQ(c.manager->Progress(), 0);
  // Across the middle row in two frames: the pieces between are cleared too.
  c.finger.DragWorld({-0.9f, 0, 0}, {0.9f, 0, 0}, 1);
  h.Step();
  // One row of four is gone: 13 - 4 = 9. Progress is the share removed of all 13, the piece off
  // the card included.
  EXPECT_EQ(c.manager->PiecesLeft(), 9);
  EXPECT_NEAR(c.manager->Progress(), 4.0f / 13, 1e-5);
  EXPECT_EQ(c.downs, 1);
  EXPECT_EQ(c.ups, 1);
  EXPECT_FALSE(c.hand->activeSelf()) << "hidden by the first touch on the card";
  // The top row, whose left piece lies under another collider.
  c.finger.DragWorld({-0.75f, 0.5f, 0}, {0.75f, 0.5f, 0}, 6);
  h.Step();
  EXPECT_EQ(c.manager->PiecesLeft(), 5);
  EXPECT_EQ(c.downs, 2);
  EXPECT_FALSE(c.hand->activeSelf());
  // Nothing else brings the hand back: the second stroke left it hidden, and this call shows it
  // again.
  c.manager->InitializeHand();
  EXPECT_TRUE(c.hand->activeSelf());
}

TEST(ScratchCard, ATouchOffTheCardRemovesAPieceThereWithoutTheDownEvent) {
  test::Harness h;
  Card c(h);
  c.finger.TapAt({1.6f, 0, 0});
  h.Step();
  EXPECT_EQ(c.manager->PiecesLeft(), 12);
  EXPECT_EQ(c.downs, 0);
  EXPECT_TRUE(c.hand->activeSelf());
}

TEST(ScratchCard, TheLastPieceCompletesOnceInItsFrameAndThePictureComesToFullStrength) {
  test::Harness h;
  Card c(h);
  c.finger.TapAt({1.6f, 0, 0});
  // Four pieces in each of three rows after the single one off the card make all 13. No extra
  // frame is run before the checks, so completion must already have been raised by the last
  // stroke.
  for (float y : {-0.5f, 0.0f, 0.5f}) c.finger.DragWorld({-0.9f, y, 0}, {0.9f, y, 0}, 4);
  EXPECT_EQ(c.manager->PiecesLeft(), 0);
  EXPECT_EQ(c.completes, 1);
  EXPECT_TRUE(c.manager->Uncovered());
  EXPECT_FLOAT_EQ(c.manager->Progress(), 1);
  // The picture started at half alpha and fades up over time, so it is not yet full when the
  // completion is raised.
  EXPECT_LT(c.picture->color().a, 1);
  h.Advance(1.1);
  EXPECT_FLOAT_EQ(c.picture->color().a, 1);
  c.finger.DragWorld({-0.9f, 0, 0}, {0.9f, 0, 0}, 4);
  EXPECT_EQ(c.completes, 1);
}
