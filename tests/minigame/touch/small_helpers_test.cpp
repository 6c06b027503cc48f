// The pointing hand, the camera's visible area and the tag-matched
// trigger relays.
#include <gtest/gtest.h>

#include "minigame/touch/HandTutorial.h"
#include "minigame/touch/SmallHelpers.h"
#include "engine/physics2d/rigidbody2d.h"
#include "touch_fixture.h"

using engine::Vector2;
using engine::Vector3;
using game::Common::Scripts::HandTutorial;

namespace {

// --- the pointing hand ---------------------------------------------------------------------

class HandTest : public ::testing::Test {
 protected:
  // The root is switched off while the child and the component go on and switched on last, so the
  // component first becomes active with the hand already below it. The hand starts hidden, and the
  // tests read its activeSelf as the sign that a gesture is showing.
  void SetUp() override {
    auto* root = engine::GameObject::Create("HandTutorial");
    root->SetActive(false);
    hand = engine::GameObject::Create("Hand");
    hand->transform()->SetParent(root->transform());
    hand->SetActive(false);
    tutorial = root->AddComponent<HandTutorial>();
    root->SetActive(true);
  }
  engine::test::Harness h;
  engine::GameObject* hand = nullptr;
  HandTutorial* tutorial = nullptr;
};

// The expected durations fit a pace of 4 units per second with a floor of one second: 2 units
// would take 0.5 s and are raised to 1, 8 units take 2.
TEST_F(HandTest, DragLoopsFromTheStartAtAtLeastOneSecond) {
  EXPECT_FLOAT_EQ(HandTutorial::DragDuration({0, 0, 0}, {2, 0, 0}), 1.0f);
  EXPECT_FLOAT_EQ(HandTutorial::DragDuration({0, 0, 0}, {0, 8, 0}), 2.0f);
  EXPECT_FLOAT_EQ(HandTutorial::DragDuration({0, 0, 0}, {0, 8, 30}), 2.0f) << "depth does not count";

  // Nothing in the setup assigns _hand, so the component has found the child by itself.
  EXPECT_EQ(tutorial->_hand.get(), hand);
  HandTutorial::Drag({0, 0, 0}, {0, 8, 0});
  EXPECT_TRUE(hand->activeSelf());
  // Halfway through the 2 s drag the hand is about 4 units up; the tolerance of 0.2 units is 0.05
  // s of travel at 4 units per second.
  h.Advance(1.0);
  EXPECT_NEAR(hand->transform()->position().y, 4.0f, 0.2f);
  h.Advance(1.2);  // past the end of the path, in the 0.5 s pause
  EXPECT_FALSE(hand->activeSelf());
  h.Advance(0.5);  // the loop starts again from the start
  EXPECT_TRUE(hand->activeSelf());
  // By now 2.7 s have passed. The 2 s path and the 0.5 s pause leave 0.2 s of the second round,
  // about 0.8 units at an even pace.
  EXPECT_LT(hand->transform()->position().y, 2.0f);

  // A second drag replaces the first loop.
  HandTutorial::Drag({5, 0, 0}, {5, 2, 0});
  // The new path is 2 units long, so it takes the minimum of 1 s, and 2 s reach into its second
  // round. A first loop still running would pull x back towards 0.
  h.Advance(2.0);
  EXPECT_NEAR(hand->transform()->position().x, 5.0f, 1e-4f);

  HandTutorial::Hide();
  EXPECT_FALSE(hand->activeSelf());
  // This is longer than a whole round of 1 s plus the pause, so a loop that survived Hide would
  // have switched the hand on again.
  h.Advance(2.0);
  EXPECT_FALSE(hand->activeSelf()) << "no loop left to show it again";
}

// The hand stands one unit right of the point and 0.3087255 below it, and the depth of the point
// is dropped: (2, 3, -7) gives (3, 2.6912745, 0).
TEST_F(HandTest, ClickPutsTheHandBesideThePointAtDepthZero) {
  HandTutorial::Click({2, 3, -7});
  EXPECT_TRUE(hand->activeSelf());
  Vector3 at = hand->transform()->position();
  EXPECT_FLOAT_EQ(at.x, 3.0f);
  EXPECT_FLOAT_EQ(at.y, 3.0f - 0.3087255f);
  EXPECT_FLOAT_EQ(at.z, 0.0f);
}

// --- the camera's visible area ------------------------------------------------------------

TEST(ScreenBounds, WithoutAMainCameraTheDefaultSizeIsUsedOnceForTheRun) {
  engine::test::Harness h;
  engine::Screen::SetResolution(1280, 720);
  // The first size read sticks, so the test clears it before its first read and again at its end,
  // leaving nothing behind for a later test.
  game::ScreenBoundsManager::ResetForTests();
  EXPECT_FLOAT_EQ(game::ScreenBoundsManager::GetScreenHalfHeight(), 5.76f);
  // The width follows from the height and the shape of the screen: 5.76 * 1280 / 720 = 10.24. The
  // full sizes are twice the halves, 11.52 and 20.48.
  EXPECT_FLOAT_EQ(game::ScreenBoundsManager::GetScreenHalfWidth(), 5.76f * 1280 / 720);
  EXPECT_FLOAT_EQ(game::ScreenBoundsManager::GetScreenHeight(), 11.52f);
  EXPECT_FLOAT_EQ(game::ScreenBoundsManager::GetScreenWidth(), 2 * 5.76f * 1280 / 720);
  // A camera made later is not seen.
  touchkit::TouchScene scene(h);
  EXPECT_FLOAT_EQ(game::ScreenBoundsManager::GetScreenHalfHeight(), 5.76f);
  game::ScreenBoundsManager::ResetForTests();
  // After the reset the size is read afresh, this time from the scene's camera, which was made
  // with 3.6.
  EXPECT_FLOAT_EQ(game::ScreenBoundsManager::GetScreenHalfHeight(), 3.6f);
  game::ScreenBoundsManager::ResetForTests();
}

// --- trigger relays ------------------------------------------------------------------------

class Relays : public ::testing::Test {
 protected:
  // Builds a 1x1 trigger box with a relay that compares against `tag`. Only the object that moves
  // in the test is given a body, a kinematic one, so it is moved by its transform alone. Each
  // report is stored as "receiver<other", which shows both who reported and whom.
  game::Rigidbody2DTriggers* Relay(const std::string& name, Vector2 at, std::string tag, bool body) {
    auto* g = engine::GameObject::Create(name);
    g->transform()->set_position({at, 0});
    auto* c = g->AddComponent<engine::BoxCollider2D>();
    c->set_size({1, 1});
    c->set_isTrigger(true);
    if (body) g->AddComponent<engine::Rigidbody2D>()->set_bodyType(engine::RigidbodyType2D::Kinematic);
    auto* r = g->AddComponent<game::Rigidbody2DTriggers>();
    r->_tagToCompare = std::move(tag);
    r->OnTriggerEnter.AddListener(r, [this, name](engine::Collider2D* other) { entered.push_back(name + "<" + other->gameObject()->name()); });
    return r;
  }
  engine::test::Harness h;
  std::vector<std::string> entered;
};

TEST_F(Relays, OnlyPartnersOfTheSameTagAreReported) {
  auto* mover = Relay("Spoon", {-5, 0}, "bowl", true);
  Relay("Bowl", {0, 0}, "bowl", false);
  // Bowl and Cup stand 3 units apart and the boxes are 1 unit wide, so the spoon overlaps only one
  // of them at a time.
  Relay("Cup", {0, 3}, "cup", false);
  mover->transform()->set_position({0, 0, 0});
  h.Advance(0.1);
  // Both relays report the one contact, the moving side first. The whole list is compared, so a
  // repeated report or another order fails too.
  EXPECT_EQ(entered, (std::vector<std::string>{"Spoon<Bowl", "Bowl<Spoon"}));

  entered.clear();
  mover->transform()->set_position({0, 3, 0});
  h.Advance(0.1);
  EXPECT_TRUE(entered.empty()) << "different tags pass each other silently";

  // An entry is reported when an overlap begins, so the spoon goes clear of both boxes before it
  // approaches again.
  mover->transform()->set_position({-5, 0, 0});
  h.Advance(0.1);
  mover->RandomizeTagToCompare();
  // A randomised tag has 15 characters, an underscore and at least one character more. The length
  // is tested first, so index 15 is read only where it exists.
  EXPECT_EQ(mover->_tagToCompare.size() > 16 && mover->_tagToCompare[15] == '_', true) << mover->_tagToCompare;
  mover->transform()->set_position({0, 0, 0});
  h.Advance(0.1);
  EXPECT_TRUE(entered.empty()) << "a randomised tag matches nothing";
  // The matching tag is back, so from here on only the switched-off component can account for the
  // silence.
  mover->UpdateTagToCompare("bowl");
  mover->SetEnabled(false);
  mover->transform()->set_position({-5, 0, 0});
  h.Advance(0.1);
  mover->transform()->set_position({0, 0, 0});
  h.Advance(0.1);
  EXPECT_EQ(entered, (std::vector<std::string>{}))
      << "a switched-off relay is no partner either";
}

TEST(RelayNames, RandomStringsDrawFromTheSixtyThreeCharacters) {
  engine::test::Harness h;
  std::string all;
  // 200 strings of 15 characters make 3000 draws. If the 63 characters are equally likely, the
  // chance that a given one never turns up is about (62/63)^3000, far below one in a billion, so
  // the three searches below do not fail by bad luck.
  for (int i = 0; i < 200; ++i) all += game::Rigidbody2DTriggers::RandomString(15);
  EXPECT_EQ(all.size(), 3000u);
  // std::isalnum is undefined for negative values, which a plain char can hold, hence the cast.
  for (char c : all) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == ' ') << c;
  EXPECT_NE(all.find(' '), std::string::npos);
  EXPECT_NE(all.find('z'), std::string::npos);
  EXPECT_NE(all.find('9'), std::string::npos);
}

// --- stickers ------------------------------------------------------------------------------

TEST(Stickers, EveryStickerShrinksAwayAndNothingElse) {
  engine::test::Harness h;
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  std::vector<engine::Ref<engine::GameObject>> stickers;
  for (int i = 0; i < 3; ++i) {
    auto* s = engine::GameObject::Create("Sticker" + std::to_string(i));
    s->set_tag("Sticker");
    stickers.push_back(s);
  }
  engine::Ref<engine::GameObject> other = engine::GameObject::Create("Plate");
  engine::GameObject::Create("Sweeper")->AddComponent<game::DestroyAllObjects>()->DeleteStickers();
  h.Advance(0.1);
  // At 0.1 s the shrinking is under way and the object still exists; by 0.3 s all three are gone.
  EXPECT_TRUE(stickers[0]);
  EXPECT_LT(stickers[0]->transform()->localScale().x, 1.0f);
  h.Advance(0.2);
  for (auto& s : stickers) EXPECT_FALSE(s);
  EXPECT_TRUE(other);
}

TEST(AnimatorKeys, TheFirstActiveHolderTakesTheKeysAndAnUnknownKeyIsLogged) {
  engine::test::Harness h;
  auto* parent = engine::GameObject::Create("Characters");
  auto* hidden = engine::GameObject::Create("Hidden");
  hidden->transform()->SetParent(parent->transform());
  hidden->AddComponent<game::AnimDataHolder>();
  // This holder comes first among the children, so it would be chosen if the search ignored the
  // active state.
  hidden->SetActive(false);
  auto* shown = engine::GameObject::Create("Shown");
  shown->transform()->SetParent(parent->transform());
  auto* holder = shown->AddComponent<game::AnimDataHolder>();
  holder->AnimationStates = {{"happy", "Jump"}};
  auto* control = engine::GameObject::Create("Control")->AddComponent<game::ActiveAnimatorControl>();
  control->_parentTransform = parent->transform();
  control->GetActiveAnimator();
  EXPECT_EQ(control->_activeAnimData.get(), holder);
  // Only "happy" is in the map. A key without an entry ends in a log line, not in an exception.
  control->PlayAnimationWithKey("sad");
  EXPECT_TRUE(h.LogContains("no animation state for the key \"sad\""));
}

}  // namespace
