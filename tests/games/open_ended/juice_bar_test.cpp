// The juice bar: the juice comparison, a whole round played with the finger (the last pick of
// each part is judged, done buttons only after a pick, a drink let go on the table comes back),
// the stars and the next customer.
#include <gtest/gtest.h>

#include "games/open_ended/JuiceGame.h"
#include "minigame/touch/IdleHint.h"
#include "tests/games/open_ended/fixture.h"

using namespace engine;
namespace J = game::DarazerIzod::OpenEndedGames::JuiceGame::Scripts;

namespace {

// The last pair differs by just 0.05 in blue and must still count as different, so any tolerance
// in SameJuice has to stay below that. The second pair differs in alpha alone and must match.
TEST(JuiceMatch, EveryChannelMustAgreeAndAlphaDoesNot) {
  struct Case {
    Color wish, poured;
    bool same;
  } cases[] = {
      {{1, 0, 0, 1}, {1, 0, 0, 1}, true},
      {{1, 0, 0, 1}, {1, 0, 0, 0.2f}, true},
      {{0.93f, 0.2f, 0.25f, 1}, {0.93f, 0.2f, 0.25f, 1}, true},
      // Orange is not strawberry, however alike the whole parts of their channels are.
      {{1, 0.5f, 0, 1}, {1, 0, 0, 1}, false},
      {{1, 1, 0, 1}, {1, 0, 0, 1}, false},
      {{0.35f, 0.4f, 0.95f, 1}, {0.35f, 0.4f, 0.9f, 1}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(J::SameJuice(c.wish, c.poured), c.same)
        << c.wish.r << "," << c.wish.g << "," << c.wish.b << " vs " << c.poured.r << "," << c.poured.g << "," << c.poured.b;
}

// The Wished helpers find the button that matches the current order, so the test can pick rightly
// or wrongly on purpose whatever the game asks for. They are of use once a round has set
// RequiredOrder.
class JuiceBar : public openended::GameFixture {
 protected:
  void SetUp() override {
    Load("JuiceBar");
    manager = FindObjectOfType<J::JuiceGameManager>();
    kitchen = FindObjectOfType<J::TheKitchen>();
    station = FindObjectOfType<J::TheOrderStation>();
    ASSERT_TRUE(manager && kitchen && station);
  }
  // Found by name, since the station holds a PreparedOrder of its own and the search could return
  // that one.
  J::PreparedOrder* KitchenGlass() {
    for (auto* p : FindObjectsOfType<J::PreparedOrder>())
      if (p->gameObject()->name() == "KitchenGlass") return p;
    return nullptr;
  }
  size_t WishedGlass() const {
    for (size_t i = 0; i < kitchen->_glassButtons.size(); ++i)
      if (kitchen->_glassButtons[i].Front->sprite() == J::JuiceGameManager::RequiredOrder().Glass.Front) return i;
    // Stands for "not found". It lies beyond the list, so callers check the result against the
    // list's size before using it as an index.
    return 99;
  }
  size_t WishedJuice() const {
    // Juices have no sprite to tell them apart here; the colour is compared with the same
    // SameJuice that the first test covers.
    for (size_t i = 0; i < kitchen->_juiceTappables.size(); ++i)
      if (J::SameJuice(kitchen->_juiceTappables[i]->GetComponent<SpriteRenderer>()->color(), J::JuiceGameManager::RequiredOrder().Juice))
        return i;
    return 99;
  }
  size_t WishedStraw() const {
    for (size_t i = 0; i < kitchen->_strawButtons.size(); ++i)
      if (kitchen->_strawButtons[i].Straw->sprite() == J::JuiceGameManager::RequiredOrder().Straw) return i;
    return 99;
  }
  void Tap(Component* c) { TapAt(c->transform()->position()); }
  // A missing reference counts as not tappable.
  bool Tappable(const Ref<game::MavoBase::GameUtils::Scripts::Tappable>& t) { return t && t->isTappable; }
  // Waits for a panel to have come up and stopped.
  bool PanelUp(const Ref<SpriteRenderer>& panel) {
    return h.StepUntil([&] { return std::abs(panel->transform()->localPosition().y - kitchen->_panelShownY) < 0.01f; }, 15);
  }
  J::JuiceGameManager* manager = nullptr;
  J::TheKitchen* kitchen = nullptr;
  J::TheOrderStation* station = nullptr;
};

// Follows one order through glass, juice, straw, delivery and stars. Each stage waits for the game
// to open the next one, because a tap that comes too early would be lost.
TEST_F(JuiceBar, ARoundJudgesTheLastPickOfEachPartAndTheNextCustomerComes) {
  EXPECT_EQ(manager->Rounds(), 1) << "the first round starts with the game";
  ASSERT_TRUE(PanelUp(kitchen->_glassesPanel)) << "customer, thought bubble, kitchen, glasses";
  J::PreparedOrder* glass = KitchenGlass();
  ASSERT_NE(glass, nullptr);
  EXPECT_FALSE(kitchen->_glassesDoneButton->gameObject()->activeSelf()) << "no done before a pick";
  EXPECT_FALSE(Tappable(kitchen->_juiceTappables[0])) << "the juices wait for their turn";

  size_t want = WishedGlass();
  ASSERT_LT(want, kitchen->_glassButtons.size());
  // The next button, wrapping round at the end, is a wrong one: with three buttons and 2 wished,
  // this gives 0.
  size_t other = (want + 1) % kitchen->_glassButtons.size();
  Tap(kitchen->_glassButtons[want].Button.get());
  Tap(kitchen->_glassButtons[other].Button.get());
  // The right glass was tapped first, so 0 shows that a later pick replaces the earlier verdict
  // and does not add to it.
  EXPECT_EQ(glass->_correctGlass, 0);
  EXPECT_EQ(glass->_glassFront->sprite(), kitchen->_glassButtons[other].Front->sprite());
  Tap(kitchen->_glassButtons[want].Button.get());
  EXPECT_EQ(glass->_correctGlass, 1) << "the last glass tapped is the one judged";
  ASSERT_TRUE(kitchen->_glassesDoneButton->gameObject()->activeSelf());
  Tap(kitchen->_glassesDoneButton.get());
  // The juices becoming tappable is the sign that the glasses' stage is over.
  ASSERT_TRUE(h.StepUntil([&] { return Tappable(kitchen->_juiceTappables[0]); }, 5));
  EXPECT_FALSE(Tappable(kitchen->_glassButtons[want].Button)) << "glasses are put away";

  size_t juice = WishedJuice();
  ASSERT_LT(juice, kitchen->_juiceTappables.size());
  Tap(kitchen->_juiceTappables[(juice + 1) % kitchen->_juiceTappables.size()].get());
  EXPECT_EQ(glass->_correctJuice, 0);
  Tap(kitchen->_juiceTappables[juice].get());
  EXPECT_EQ(glass->_correctJuice, 1) << "each tap pours again";
  // The juice rises over time, so its height is read after the pouring has had time to end.
  h.Advance(1.5);
  EXPECT_NEAR(glass->_juice->transform()->localPosition().y, glass->_fullY, 0.01f) << "the glass fills";
  Tap(kitchen->_juicesDoneButton.get());
  ASSERT_TRUE(PanelUp(kitchen->_strawsPanel));

  size_t straw = WishedStraw();
  ASSERT_LT(straw, kitchen->_strawButtons.size());
  Tap(kitchen->_strawButtons[(straw + 1) % kitchen->_strawButtons.size()].Button.get());
  // The parts add up as 1 for the glass, 1 for the juice and 0 for the straw. The straw is left
  // wrong so that the stars have something to show later.
  EXPECT_EQ(J::PreparedOrder::StarCount, 2) << "glass and juice right, straw wrong";
  Tap(kitchen->_strawsDoneButton.get());

  ASSERT_TRUE(h.StepUntil([&] { return station->AwaitsDelivery(); }, 10)) << "the drink comes to the counter";
  // This is the station's drink, a different object from the kitchen's glass checked so far.
  Transform* drink = station->_preparedOrder->transform();
  // Read once the station awaits delivery; taken earlier, it could be a point on the drink's way
  // to the counter.
  Vector3 onCounter = drink->position();
  // Lets go 1.5 to the left and 2.5 above the counter place, away from the customer's container.
  DragTo(onCounter, onCounter + Vector3(-1.5f, 2.5f, 0));
  h.Advance(1.5);
  EXPECT_TRUE(station->AwaitsDelivery()) << "let go on the table";
  EXPECT_NEAR(drink->position().x, onCounter.x, 0.05f) << "and it comes back";
  // Starts from where the drink is now, since it was moved and has come back in between.
  DragTo(drink->position(), station->_container->transform()->position());
  ASSERT_TRUE(h.StepUntil([&] { return !station->AwaitsDelivery(); }, 3)) << "the customer takes it";

  ASSERT_TRUE(h.StepUntil([&] { return station->_stars[0]->activeSelf(); }, 5)) << "drunk, then the stars";
  EXPECT_TRUE(station->_stars[1]->activeSelf());
  // Two stars for two right parts: indices 0 and 1 are lit and 2 stays dark.
  EXPECT_FALSE(station->_stars[2]->activeSelf()) << "two parts were right";
  ASSERT_TRUE(h.StepUntil([&] { return manager->Rounds() == 2; }, 12)) << "the next customer comes";
  EXPECT_FALSE(glass->_glassFront->gameObject()->activeSelf()) << "the kitchen's glass is empty again";
  // The count is static, so without this reset the next customer's drink would begin with the 2
  // from this round.
  EXPECT_EQ(J::PreparedOrder::StarCount, 0);
  // Shrunk to nothing, the old drink stays out of sight while the next one is being made.
  EXPECT_EQ(drink->localScale().x, 0.0f);
}

TEST_F(JuiceBar, AChildWhoWaitsIsShownWhatToTap) {
  ASSERT_TRUE(PanelUp(kitchen->_glassesPanel));
  auto* hint = FindObjectOfType<game::Common::Scripts::IdleHint>();
  ASSERT_NE(hint, nullptr);
  // The wait is taken from the hint's own setting plus a second, so changing idleSeconds does not
  // break the test.
  ASSERT_TRUE(h.StepUntil([&] { return hint->Showing(); }, hint->idleSeconds + 1));
  // Any glass will do, wished or not; it is the touch that counts.
  Tap(kitchen->_glassButtons[0].Button.get());
  EXPECT_FALSE(hint->Showing()) << "a touch sends the hand away";
}

}  // namespace
