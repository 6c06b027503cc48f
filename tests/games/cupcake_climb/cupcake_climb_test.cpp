// "Cupcake Climb": taps on platforms straight above or out of reach are refused, the hinted
// platform is always a jump the cupcake can make, and following the hints climbs both walls.
#include <gtest/gtest.h>

#include "games/cupcake_climb/CupcakeClimbGame.h"
#include "minigame/touch/Tappable.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

using namespace engine;
using game::CupcakeClimb::CupcakeClimbRound;
namespace J = game::MavoBase::GameTemplates::JumpOnPlatforms::Scripts;

namespace {

class CupcakeClimb : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("CupcakeClimb"));
    engine::test::MainCamera();
    h.Step();
  }
  CupcakeClimbRound* Round(const char* name) {
    CupcakeClimbRound* round = nullptr;
    h.StepUntil([&] {
      for (auto* r : FindObjectsOfType<CupcakeClimbRound>())
        if (r->gameObject()->name() == name && r->gameObject()->activeInHierarchy()) round = r;
      return round != nullptr;
    }, 20);
    h.Step(2);
    return round;
  }
  // A tap on the platform as the child makes it.
  void Tap(CupcakeClimbRound* round, int row, int column) {
    J::IJumpPlatform* p = round->manager->JumpPlatform(row, column);
    ASSERT_NE(p, nullptr);
    p->AsBehaviour()->GetComponent<game::MavoBase::GameUtils::Scripts::Tappable>()->OnPointerClick(nullptr);
  }
  // Taps where the hint points until the top.
  void ClimbByHints(CupcakeClimbRound* round) {
    for (int i = 0; i < 12 && !round->Won(); ++i) {
      std::optional<Vector3> at = round->PlatformToTap();
      ASSERT_TRUE(at.has_value()) << "a hint at every stand";
      const int before = round->Jumps();
      for (int row = 0; row < round->manager->Rows(); ++row)
        for (int column = 0; column < 3; ++column)
          if (J::IJumpPlatform* p = round->manager->JumpPlatform(row, column); p && p->Position() == *at) Tap(round, row, column);
      ASSERT_EQ(round->Jumps(), before + 1) << "the hinted platform takes the jump";
      h.Advance(1.2);
    }
    EXPECT_TRUE(round->Won());
  }
  test::Harness h;
};

TEST_F(CupcakeClimb, WrongTapsAreRefusedAndTheHintsClimbBothWalls) {
  CupcakeClimbRound* first = Round("Biscuits");
  ASSERT_NE(first, nullptr);
  Tap(first, 2, 0);  // straight above
  Tap(first, 0, 2);  // three rows up
  EXPECT_EQ(first->Refusals(), 2);
  EXPECT_EQ(first->Jumps(), 0);
  ClimbByHints(first);
  EXPECT_EQ(first->Refusals(), 2);
  CupcakeClimbRound* second = Round("Wafers");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->manager->_character->CurrentCoords, (J::RowColumn{3, 0})) << "a fresh climb";
  ClimbByHints(second);
}

}  // namespace
