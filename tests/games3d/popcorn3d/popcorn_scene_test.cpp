// The popcorn machine as built: a held finger pours kernels under it onto the pan, they pop and
// land in the pan; the frame's back button and the idle hand are there.
#include <gtest/gtest.h>

#include "games3d/popcorn3d/Popcorn.h"
#include "minigame/helpers3d/Scene3DController.h"
#include "minigame/touch/IdleHint.h"
#include "engine/input/test_pointer.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

using namespace engine;
using namespace game::Popcorn3D;

namespace {

class PopcornScene : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("Popcorn3D"));
    h.Advance(0.2);
    spawner = FindObjectOfType<Spawner>();
    ASSERT_NE(spawner, nullptr);
  }
  std::vector<Pop*> Live() const {
    std::vector<Pop*> out;
    for (const auto& k : spawner->pool())
      if (k && k->activeSelf()) out.push_back(k->GetComponent<Pop>());
    return out;
  }
  // The screen point over the pan at world x.
  static Vector2 OverPan(float x) {
    Vector3 s = Camera::main()->WorldToScreenPoint({x, 0.1f, 0.2f});
    return {s.x, s.y};
  }
  test::Harness h;
  Spawner* spawner = nullptr;
};

TEST_F(PopcornScene, AHeldFingerPoursUnderItAndTheCornLandsInThePan) {
  auto* manager = FindObjectOfType<PopcornGameManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->_backButton);
  EXPECT_TRUE(manager->_backButton->activeSelf());
  ASSERT_EQ(spawner->pool().size(), 250u);
  ASSERT_TRUE(spawner->tapCanvas);
  EXPECT_TRUE(spawner->tapCanvas->activeSelf());

  test::Pointer finger(h);
  finger.Press(OverPan(1.2f));
  h.Advance(1.0);
  // The kernels keep their height and depth; their x is the pan's under the finger.
  std::vector<Pop*> poured = Live();
  ASSERT_GE(poured.size(), 8u);
  EXPECT_FALSE(spawner->tapCanvas->activeSelf());
  int under = 0;
  for (Pop* p : poured) under += std::abs(p->transform()->position().x - 1.2f) < 0.3f ? 1 : 0;
  EXPECT_GE(under, static_cast<int>(poured.size()) - 1);
  finger.Release(OverPan(1.2f));
  const size_t count = Live().size();
  h.Advance(0.5);
  EXPECT_EQ(Live().size(), count);  // letting go stops the pour

  // Popped after 3 s; most land back in the pan and stay on it.
  h.Advance(6.0);
  int popped = 0, inPan = 0;
  for (Pop* p : Live()) {
    popped += p->poped ? 1 : 0;
    inPan += p->inPan ? 1 : 0;
  }
  EXPECT_GE(popped, static_cast<int>(count) / 2);
  EXPECT_GE(inPan, popped / 2);
  for (Pop* p : Live())
    if (p->inPan) EXPECT_GT(p->transform()->position().y, -0.5f);

}

TEST_F(PopcornScene, AnIdleChildIsShownAPressOnThePan) {
  auto* hint = FindObjectOfType<game::Common::Scripts::IdleHint>();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->gesture);
  h.Advance(hint->idleSeconds + 0.5);
  EXPECT_TRUE(hint->Showing());
  test::Pointer(h).Press(OverPan(0));
  EXPECT_FALSE(hint->Showing());
}

}  // namespace
