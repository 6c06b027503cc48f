// The ice-cream kitchen as built: a drop beside the bowl sends an ingredient back, a drop in it
// pours; the milk and juice wait behind the door; stirring after all three makes the ice cream
// and completes the scene; an idle child is shown each next gesture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games3d/ice_cream3d/IceCreamKitchen.h"
#include "games3d/ice_cream3d/IceCreamRound.h"
#include "minigame/ShellHooks.h"
#include "minigame/helpers3d/DragDropHandler.h"
#include "minigame/helpers3d/MixingHandler.h"
#include "minigame/touch/IdleHint.h"
#include "engine/input/test_pointer.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

using namespace engine;
using namespace game::IceCreamGame;

namespace {

class IceCreamScene : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("IceCream3D"));
    h.Advance(0.2);
    round = FindObjectOfType<IceCreamRound>();
    ASSERT_NE(round, nullptr);
    ASSERT_EQ(round->ingredients.size(), 3u);
  }
  static Vector2 ScreenOf(Vector3 world) {
    Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  static Vector2 Middle(Transform* t) { return ScreenOf(BoundsOfRenderersInChildren(t->gameObject()).center); }
  Transform* Item(size_t i) { return round->ingredients[i].drag->transform(); }
  void Drag(size_t i, Vector2 to) {
    test::Pointer(h).Drag(Middle(Item(i)), to, 20);
    h.Advance(0.1);
  }
  Vector2 BowlPoint() { return Middle(round->bowl.get()); }
  test::Harness h;
  IceCreamRound* round = nullptr;
};

TEST_F(IceCreamScene, DropsBesideTheBowlGoBackAndDropsInItPour) {
  const Vector3 home = Item(0)->position();
  Drag(0, {1150, 260});
  h.Advance(0.6);
  EXPECT_FALSE(round->ingredients[0].added);
  EXPECT_LT(Vec3::Distance(Item(0)->position(), home), 0.05f);
  Drag(0, BowlPoint());
  EXPECT_TRUE(round->ingredients[0].added);
  EXPECT_TRUE(round->busy());
  h.Advance(IceCreamRound::PourSeconds + 1.2);
  EXPECT_FALSE(round->busy());
  EXPECT_LT(Vec3::Distance(Item(0)->position(), home), 0.05f);
}

// The whole round: the door opens on a tap and lets the milk and juice out, the stirring only
// starts after all three, and enough of it makes the ice cream, in the mixture's colour, and
// completes the scene once.
TEST_F(IceCreamScene, TheDoorTheThreePoursTheStirAndTheEnd) {
  std::vector<std::string> switched;
  game::ShellHooks::SwitchScene = [&switched](const std::string& scene, bool) { switched.push_back(scene); };
  auto* hint = FindObjectOfType<game::Common::Scripts::IdleHint>();
  ASSERT_NE(hint, nullptr);
  auto gestureIs = [&](bool tap) {
    auto g = round->Hint();
    return g && (Vec3::Distance(g->from, g->to) < 0.3f) == tap;
  };
  EXPECT_TRUE(gestureIs(false));  // the water's drag first

  Drag(0, BowlPoint());
  h.Advance(IceCreamRound::PourSeconds + 1.2);
  // The milk is behind the closed door: it stays, and the hint is a tap on the door.
  const Vector3 milkHome = Item(1)->position();
  Drag(1, BowlPoint());
  EXPECT_FALSE(round->ingredients[1].added);
  EXPECT_LT(Vec3::Distance(Item(1)->position(), milkHome), 0.05f);
  EXPECT_TRUE(gestureIs(true));
  test::Pointer(h).Tap(Middle(round->door->transform()));
  h.Advance(0.6);
  ASSERT_TRUE(round->door->isDoorOpen());
  EXPECT_TRUE(gestureIs(false));
  for (size_t i : {1u, 2u}) {
    Drag(i, BowlPoint());
    EXPECT_TRUE(round->ingredients[i].added) << i;
    h.Advance(IceCreamRound::PourSeconds + 1.2);
  }
  ASSERT_EQ(round->stage(), IceCreamRound::Stage::Stirring);
  EXPECT_FALSE(round->door->isDoorOpen());
  EXPECT_TRUE(round->stirBar->activeSelf());

  // Round and round the middle of the screen for the stirring's duration.
  test::Pointer finger(h);
  const Vector2 c(640, 360);
  finger.Press(BowlPoint());
  for (float a = 0, t = 0; t < round->mixer->Duration + 0.3f; a -= 0.12f, t += 1.0f / 60) finger.Move(c + Vector2(std::cos(a), std::sin(a)) * 150.0f);
  finger.Release(c);
  EXPECT_EQ(round->stage(), IceCreamRound::Stage::Done);
  h.Advance(2.0);
  ASSERT_TRUE(round->iceCream->gameObject()->activeSelf());
  Color milkAndJuice = round->colours->MixtureColor();
  EXPECT_NEAR(milkAndJuice.a, 1, 1e-4f);
  EXPECT_LT(glm::length(Vector3(round->scoop->material()->color().r - milkAndJuice.r, round->scoop->material()->color().g - milkAndJuice.g,
                                round->scoop->material()->color().b - milkAndJuice.b)),
            1e-3f);
  EXPECT_FALSE(round->Hint());
  h.Advance(IceCreamRound::EndSeconds + 0.5);
  EXPECT_EQ(switched, std::vector<std::string>{"SelectionScene"});
  game::ShellHooks::SwitchScene = nullptr;
}

}  // namespace
