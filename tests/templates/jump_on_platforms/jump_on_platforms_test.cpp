// Jump on platforms: the level's rows and columns above the floor, the climber's start, the jumps
// it refuses and why, a jump's landing, facing and coordinates, and the end at the top row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigame/touch/Tappable.h"
#include "templates/jump_on_platforms/JumpOnPlatformManager.h"
#include "engine/physics2d/collider2d.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
namespace J = game::MavoBase::GameTemplates::JumpOnPlatforms::Scripts;

namespace {

// Make builds a whole level and hands back its manager, C and Body reach the climber, and JumpTo
// performs one full jump. Each test supplies its own grid of type numbers, where the first row is
// the top one and a 0 leaves its cell empty.
class JumpOnPlatforms : public ::testing::Test {
 protected:
  // Type 1: range 1, type 2: range 2 (landing 0.5 up and 0.3 to the side); type 9 lacks the
  // platform component.
  J::JumpOnPlatformManager* Make(std::vector<J::RowTypes> level, float floorY = -4.0f) {
    test::MainCamera();
    auto* floor = GameObject::Create("Floor");
    floor->transform()->set_position({0, floorY, 0});
    auto* climber = GameObject::Create("Climber");
    auto* g = GameObject::Create("Climb");
    // The object stays inactive while its components are added and wired. SetActive(true) comes
    // after the last field and the listener are in place, so the level starts with its complete
    // settings.
    g->SetActive(false);
    auto* character = g->AddComponent<J::JumpCharacter>();
    character->_characterTransform = climber->transform();
    character->StartOffset = {0.5f, 0.2f, 0};
    auto* m = g->AddComponent<J::JumpOnPlatformManager>();
    m->_floorTransform = floor->transform();
    m->_character = character;
    m->_platformParent = GameObject::Create("Platforms", g->transform())->transform();
    auto platform = [](int range, Vector3 offset) {
      // The factory captures range and offset by value because both are parameters that are gone
      // once this lambda returns, while the prefab is used later.
      return Prefab("Platform", [range, offset] {
        auto* p = GameObject::Create("Platform");
        p->AddComponent<BoxCollider2D>()->set_size({3, 0.6f});
        auto* s = p->AddComponent<J::StandardJumpPlatform>();
        s->_validJumpRange = range;
        s->_platformOffset = offset;
        return p;
      });
    };
    m->_platformTemplates = {{1, platform(1, {0, 0, 0})}, {2, platform(2, {0.3f, 0.5f, 0})},
                             {9, Prefab("Bare", [] { return GameObject::Create("Bare"); })}};
    m->_levelData = std::move(level);
    // Attached before activation, so that an end raised at any moment of the level's life is
    // counted.
    m->OnGameOverEvent.AddListener([this] { ++overs; });
    g->SetActive(true);
    // One frame lets the level be built, so the tests can ask for platforms as soon as Make
    // returns.
    h.Step();
    character_ = character;
    return m;
  }
  J::JumpCharacter* C() const { return character_; }
  Transform* Body() const { return character_->_characterTransform.get(); }
  // Jumps there and waits for the landing; false when refused.
  bool JumpTo(J::JumpOnPlatformManager* m, int row, int column) {
    if (!C()->TryJumpCharacter(m->JumpPlatform(row, column))) return false;
    // The extra 0.1 s carries the clock past the end of the jump, so callers see the landed state
    // and not the last moments of the flight.
    h.Advance(J::JumpCharacter::JumpSeconds + 0.1);
    return true;
  }
  test::Harness h;
  J::JumpCharacter* character_ = nullptr;
  int overs = 0;
};

TEST_F(JumpOnPlatforms, RowsStandASpacingApartAboveTheFloorAndTheClimberStartsBelowTheLeftColumn) {
  // Row 0 is the top and row 3 the lowest. With 2.5 between rows and the floor at -4, row 3 stands
  // at -1.5 and row 0 at -4 + 4 * 2.5 = 6; the empty row 2 still takes up its height.
  J::JumpOnPlatformManager* m = Make({{1, 1, 1}, {1, 0, 1}, {0, 0, 0}, {1, 1, 1}});
  for (int column = 0; column < 3; ++column) {
    SCOPED_TRACE(column);
    J::IJumpPlatform* bottom = m->JumpPlatform(3, column);
    J::IJumpPlatform* top = m->JumpPlatform(0, column);
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(top, nullptr);
    const Transform* b = bottom->AsBehaviour()->transform();
    // Columns are 5 apart around x 0, which gives -5, 0 and 5.
    EXPECT_FLOAT_EQ(b->localPosition().x, -5.0f + 5.0f * static_cast<float>(column));
    EXPECT_FLOAT_EQ(b->localPosition().y, -4.0f + 2.5f);
    EXPECT_FLOAT_EQ(top->AsBehaviour()->transform()->localPosition().y, -4.0f + 10.0f);
    EXPECT_EQ(bottom->RowColumnValues(), (J::RowColumn{3, column}));
    EXPECT_EQ(bottom->Position(), b->position());
    // The template in Make has no Tappable, so the platform gains it while the level is built.
    // Without it a tap could not start a jump.
    EXPECT_NE(b->gameObject()->GetComponent<game::MavoBase::GameUtils::Scripts::Tappable>(), nullptr);
    EXPECT_EQ(m->JumpPlatform(2, column), nullptr) << "a row of zeros stays empty";
  }
  // A single 0 empties just its own cell; its neighbours in row 1 are still built.
  EXPECT_EQ(m->JumpPlatform(1, 1), nullptr);
  // The left column's x of -5 plus the start offset gives -4.5, and the floor's -4 plus 0.2 gives
  // -3.8.
  EXPECT_EQ(Body()->position(), (Vector3{0.5f - 5.0f, -4.0f + 0.2f, 0}));
  // Although the climber stands on the floor, it counts as being in the bottom row's left column,
  // and reach is measured from there.
  EXPECT_EQ(C()->CurrentCoords, (J::RowColumn{3, 0}));
}

TEST_F(JumpOnPlatforms, RefusedJumpsSayWhyAndLeaveTheClimberWhereItIs) {
  J::JumpOnPlatformManager* m = Make({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
  struct Case {
    int row, column;
    const char* log;  // null: refused without a word
  };
  int refusals = 0;
  C()->OnJumpRefused.AddListener([&] { ++refusals; });
  // All four are tried from row 3, column 0. {1, 0} is both in the same column and two rows up,
  // and it reports the column, so that check comes first. {0, 2} is two columns away yet reports
  // the row, so distance sideways is not what stops it.
  for (const Case c : {Case{3, 0, "Column Error"}, Case{1, 0, "Column Error"}, Case{1, 1, "Row Error"}, Case{0, 2, "Row Error"}}) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    // Each case must find its own message, not one left by the case before.
    h.ClearLog();
    EXPECT_FALSE(C()->TryJumpCharacter(m->JumpPlatform(c.row, c.column)));
    EXPECT_TRUE(h.LogContains(c.log));
    EXPECT_FALSE(h.LogContains("Jumped"));
    EXPECT_EQ(C()->CurrentCoords, (J::RowColumn{3, 0}));
  }
  EXPECT_EQ(refusals, 4);
  // During a jump every tap is refused, quietly.
  ASSERT_TRUE(C()->TryJumpCharacter(m->JumpPlatform(2, 1)));
  h.ClearLog();
  EXPECT_FALSE(C()->TryJumpCharacter(m->JumpPlatform(2, 2)));
  // Both taps during the flight aim at platforms in another column and within one row, so the jump
  // in progress is the only thing that refuses them.
  h.Advance(0.5);
  EXPECT_FALSE(C()->TryJumpCharacter(m->JumpPlatform(3, 2)));
  EXPECT_FALSE(h.LogContains("Error"));
  // Together with the 0.5 s above this makes 1.1 s, enough to land on the first target, which the
  // refused taps have not changed.
  h.Advance(0.6);
  EXPECT_EQ(C()->CurrentCoords, (J::RowColumn{2, 1}));
  // An occupied platform is refused quietly too: the one the climber stands on counts for its
  // column, so a second climber's platform is the case; mark one occupied by hand.
  J::IJumpPlatform* busy = m->JumpPlatform(1, 2);
  // No climber is passed; the call serves only to mark the platform as taken. It is one row up and
  // one column over from {2, 1}, so it would otherwise be a legal jump.
  busy->OnPlatformReached(nullptr);
  h.ClearLog();
  EXPECT_FALSE(C()->TryJumpCharacter(busy));
  EXPECT_FALSE(h.LogContains("Error"));
  EXPECT_EQ(refusals, 4) << "quiet refusals are not told";
  // Down within reach is allowed.
  EXPECT_TRUE(JumpTo(m, 3, 2));
  EXPECT_EQ(C()->CurrentCoords, (J::RowColumn{3, 2}));
}

TEST_F(JumpOnPlatforms, AJumpLandsOnTheOffsetFacingItsWayAndTheTopRowEndsTheGame) {
  J::JumpOnPlatformManager* m = Make({{2, 1, 2}, {0, 0, 0}, {1, 2, 1}});
  EXPECT_FALSE(C()->TryJumpCharacter(m->JumpPlatform(0, 1))) << "two rows up: out of a 1-range";
  ASSERT_TRUE(JumpTo(m, 2, 1));
  J::IJumpPlatform* middle = m->JumpPlatform(2, 1);
  EXPECT_GT(Body()->localScale().x, 0) << "faces right";
  // The middle column is at x 0, so a jump to the right lands at 0.3; with the platform at y -1.5
  // the climber ends at -1.
  EXPECT_NEAR(Body()->position().x, middle->Position().x + 0.3f, 1e-4f);
  EXPECT_NEAR(Body()->position().y, middle->Position().y + 0.5f, 1e-4f);
  EXPECT_TRUE(middle->IsOccupied());
  // Over the empty row on a platform that reaches two rows, to the left: the offset's x turns.
  EXPECT_FALSE(C()->TryJumpCharacter(m->JumpPlatform(0, 1))) << "same column";
  ASSERT_TRUE(JumpTo(m, 0, 0));
  J::IJumpPlatform* top = m->JumpPlatform(0, 0);
  EXPECT_LT(Body()->localScale().x, 0) << "faces left";
  // The left column is at x -5 and the offset is mirrored for a jump to the left, so the climber
  // lands at -5.3.
  EXPECT_NEAR(Body()->position().x, top->Position().x - 0.3f, 1e-4f);
  EXPECT_FALSE(middle->IsOccupied()) << "left behind";
  EXPECT_TRUE(m->IsGameOver());
  EXPECT_EQ(overs, 1);
  // This platform is in another column of the same row, so only the finished game can refuse it.
  EXPECT_FALSE(C()->TryJumpCharacter(m->JumpPlatform(0, 2))) << "over: taps are ignored";
  h.Advance(1.5);
  // The end is told once, not again on later frames.
  EXPECT_EQ(overs, 1);
}

TEST_F(JumpOnPlatforms, ATapOnAPlatformJumpsThereAndATemplateWithoutAPlatformIsReported) {
  J::JumpOnPlatformManager* m = Make({{1, 1, 1}, {9, 1, 1}});
  EXPECT_TRUE(h.LogContains("lacks an IJumpPlatform"));
  EXPECT_EQ(m->JumpPlatform(1, 0), nullptr);
  EXPECT_NE(m->JumpPlatform(1, 1), nullptr) << "the rest of the level is built";
  auto* tap = m->JumpPlatform(1, 2)->AsBehaviour()->GetComponent<game::MavoBase::GameUtils::Scripts::Tappable>();
  // The click goes straight to the component, so the test needs no event system, raycaster or
  // pointer data.
  tap->OnPointerClick(nullptr);
  h.Advance(1.1);
  EXPECT_EQ(C()->CurrentCoords, (J::RowColumn{1, 2}));
}

}  // namespace
