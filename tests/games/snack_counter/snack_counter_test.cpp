// "Snack Counter": a customer walks in and orders; a snack it did not ask for is refused and
// goes back to its shelf; the ordered ones dragged onto the tray complete the order, the
// customer leaves, the shelves fill again and the next one comes; the second order ends the
// round. The idle hand shows the next snack to serve.
#include <gtest/gtest.h>

#include <set>

#include "games/snack_counter/SnackCounterRound.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/HandTutorial.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

using namespace engine;
using game::MavoBase::Core::Scripts::MiniGame;
using game::MavoBase::GameTemplates::OrderCompletion::Scripts::OrderObject;
using game::SnackCounter::SnackCounterRound;

namespace {

class SnackCounter : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("SnackCounter"));
    test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    h.Step();
    ASSERT_TRUE(h.StepUntil([&] {
      GameObject* g = GameObject::Find("Counter");
      round = g ? g->GetComponent<SnackCounterRound>() : nullptr;
      return round != nullptr;
    }, 20));
    round->GetComponent<MiniGame>()->onGameComplete.AddListener(round, [this] { ++ended; });
  }
  bool WaitForOrder() { return h.StepUntil([&] { return round->NextDrag().has_value(); }, 10); }
  test::Harness h;
  test::Pointer finger{h};
  SnackCounterRound* round = nullptr;
  int ended = 0;
};

TEST_F(SnackCounter, TwoCustomersServedEndTheRoundAndAWrongSnackGoesBack) {
  ASSERT_TRUE(WaitForOrder());
  h.Advance(1.1);  // the snacks have grown on the shelves
  EXPECT_TRUE(round->bubble->activeSelf());
  const auto* first = round->characters->ActiveCharacter();
  ASSERT_NE(first, nullptr);

  OrderObject* other = nullptr;
  for (const auto& o : round->pool->ObjectsInPlay)
    if (!round->orders->SelectedOrders().count(o.get())) other = o.get();
  ASSERT_NE(other, nullptr);
  const Vector3 home = other->transform()->position();
  finger.DragWorld(home, round->tray->transform()->position(), 10);
  h.Advance(1.5);
  EXPECT_LT(glm::length(other->transform()->position() - home), 1e-3f) << "back on its shelf";
  EXPECT_EQ(round->orders->CompletedOrders(), 0);

  for (int customer = 1; customer <= 2; ++customer) {
    SCOPED_TRACE(customer);
    ASSERT_TRUE(WaitForOrder());
    const int wanted = round->orders->OrdersToComplete();
    EXPECT_GE(wanted, 1);
    EXPECT_LE(wanted, 3);
    for (int k = 0; k < wanted; ++k) {
      auto drag = round->NextDrag();
      ASSERT_TRUE(drag) << "snack " << k + 1;
      finger.DragWorld(drag->from, drag->to, 10);
      h.Advance(0.6);
    }
    EXPECT_EQ(round->Served(), customer);
    EXPECT_FALSE(round->NextDrag());
    EXPECT_FALSE(round->bubble->activeSelf());
    if (customer == 1) {
      // Out of the door, the shelves full again with six different snacks, the next one in.
      ASSERT_TRUE(h.StepUntil([&] { return round->characters->ActiveCharacter() != first; }, 5));
      h.Step();
      std::set<std::string> names;
      for (const auto& o : round->pool->ObjectsInPlay) names.insert(o->gameObject()->name());
      EXPECT_EQ(names.size(), 6u);
      EXPECT_EQ(round->tray->storageParent->childCount(), 0) << "the tray was cleared";
    }
  }
  ASSERT_TRUE(h.StepUntil([&] { return ended == 1; }, 5));
  EXPECT_TRUE(round->Finished());
}

TEST_F(SnackCounter, AChildWhoWaitsIsShownASnackToServe) {
  auto* tutorial = FindObjectOfType<game::Common::Scripts::HandTutorial>();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_TRUE(WaitForOrder());
  ASSERT_TRUE(h.StepUntil([&] { return tutorial->_hand->activeSelf(); }, 12));
  auto drag = round->NextDrag();
  ASSERT_TRUE(drag);
  // The hand is somewhere on the way from the snack to the tray.
  const Vector3 p = tutorial->_hand->transform()->position();
  EXPECT_GE(p.x, std::min(drag->from.x, drag->to.x) - 0.5f);
  EXPECT_LE(p.x, std::max(drag->from.x, drag->to.x) + 0.5f);
}

}  // namespace
