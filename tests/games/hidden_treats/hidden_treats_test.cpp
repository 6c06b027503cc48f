// "Hidden Treats": a tap on a covered treat is a miss, a rub over it uncovers it and a tap then
// collects it onto the stars; a tray collected brings the next one under a new layer.
#include <gtest/gtest.h>

#include <vector>

#include "games/hidden_treats/HiddenTreatsRound.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::HiddenTreats::HiddenTreatsRound;
namespace SR = game::Scripts::MiniGames::ScratchGameManager;

namespace {

// Uncovers and collects treats in the "HiddenTreats" scene with a simulated finger. The fixture
// adds the raycaster and event system that taps need, then waits until a round has treats laid
// out. The test goes from a tap on a covered treat to rubbing and tapping each of the three, and
// ends when the next tray has been filled.
class HiddenTreats : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("HiddenTreats"));
    test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    h.Step();
    ASSERT_TRUE(h.StepUntilReal([&] {
      for (auto* r : FindObjectsOfType<HiddenTreatsRound>())
        if (r->manager && !r->manager->_activeInstances.empty()) round = r;
      return round != nullptr;
    }));
  }
  void Rub(SR::ScratchGameItem* item) {
    std::vector<Vector3> points;
    // The path comes from the treat's own colliders, so the finger passes over every one of them,
    // starting half a unit left of the first.
    for (const auto& c : item->_colliders) points.push_back(c->transform()->position());
    pointer.PressAt(points.front() + Vector3{-0.5f, 0, 0});
    for (const Vector3& p : points) pointer.MoveTo(p);
    pointer.ReleaseAt(points.back());
  }
  test::Harness h;
  test::Pointer pointer{h};
  HiddenTreatsRound* round = nullptr;
};

TEST_F(HiddenTreats, ATreatIsRubbedFreeThenTappedAndACoveredOneIsAMiss) {
  // A reference to the manager's live list, not a copy: it shrinks as treats are collected and
  // later shows the next tray.
  auto& items = round->manager->_activeInstances;
  ASSERT_EQ(items.size(), 3u);
  const Vector3 first = items[0]->transform()->position();
  pointer.TapAt(first);  // the first press opens the tray
  pointer.TapAt(first);
  EXPECT_EQ(round->misses(), 1);
  EXPECT_EQ(round->starRow->filled(), 0);
  for (int i = 0; i < 3; ++i) {
    // A collected treat leaves the list, so the next one is at index 0 each time. The Ref keeps
    // hold of this one for the checks after its tap.
    Ref<SR::ScratchGameItem> item = items[0];
    Rub(item.get());
    ASSERT_TRUE(item->revealed()) << i;
    pointer.TapAt(item->transform()->position());
    EXPECT_TRUE(item->tapped()) << i;
    EXPECT_EQ(round->starRow->filled(), i + 1);
  }
  EXPECT_EQ(round->tray(), 1);
  // Three treats again means that the new tray is laid out; the list had run empty before.
  ASSERT_TRUE(h.StepUntil([&] { return items.size() == 3u; }, 3));
  EXPECT_FALSE(round->manager->IsHandTutorialRequired());
  EXPECT_EQ(round->misses(), 1);
}

}  // namespace
