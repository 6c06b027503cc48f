// Draw-a-path: the smoothed stroke, when a stroke adds points and when it spawns a character,
// the character's walk, fill, turn and mirror, and its removal with its line after the end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "templates/path_tracing/DrawingSwipeHandler.h"
#include "templates/path_tracing/PathSmoothing.h"
#include "templates/path_tracing/PathTracingGameHandler.h"
#include "templates/path_tracing/TracingCharacterController.h"
#include "engine/input/test_pointer.h"
#include "engine/render/effect_materials.h"
#include "engine/render/line_renderer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
namespace PT = game::MavoBase::GameTemplates::PathTracingGame::Scripts;

namespace {

TEST(PathSmoothing, SamplesEightTimesPerControlPointAndEndsOnTheLastPoint) {
  struct Case {
    std::vector<Vector3> points;
    size_t expected;
  };
  // Beyond one point the count is 8 * (n + 2), the n raw points plus one extra control point at
  // each end: 2 points give 32, 3 give 40 and 5 give 56. A single point yields just one sample.
  const std::vector<Case> cases = {
      {{{1, 2, 0}}, 1},
      {{{0, 0, 0}, {2, 0, 0}}, 32},
      {{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 40},
      {{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}, 56},
  };
  for (const Case& c : cases) {
    const auto out = PT::SmoothStroke(c.points);
    ASSERT_EQ(out.size(), c.expected) << c.points.size() << " points";
    EXPECT_NEAR(out.back().x, c.points.back().x, 1e-4f);
    EXPECT_NEAR(out.back().y, c.points.back().y, 1e-4f);
  }
  // The curve passes through the inner raw points: the middle one of three sits at t = 1/2.
  const auto three = PT::SmoothStroke({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  // Sample i of 40 lies at t = (i + 1) / 40, so index 19 is at 20 / 40 = 1/2 and index 39 is at 1,
  // the last point.
  EXPECT_NEAR(three[19].x, 1.0f, 1e-4f);
  EXPECT_NEAR(three[19].y, 1.0f, 1e-4f);
}

TEST(PathSmoothing, AStrokeEndingWhereItBeganClosesSmoothly) {
  const std::vector<Vector3> square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
  const auto out = PT::SmoothStroke(square);
  // Closed, the heading into the end equals the heading out of the start; mirrored end points
  // would leave a corner there.
  const Vector3 in = glm::normalize(out.back() - out[out.size() - 2]);
  const Vector3 first = PT::SmoothStroke(square)[0];
  // The samples begin a little after the start point, so this difference is the heading out of the
  // start and not a zero vector, which could not be normalised.
  const Vector3 out0 = glm::normalize(first - square[0]);
  // A dot product above 0.9 means that the two headings differ by less than about 26 degrees.
  EXPECT_GT(glm::dot(in, out0), 0.9f);
  // The same square ending 0.1 away from its start counts as open, and its headings there differ
  // by more than 60 degrees.
  const auto open = PT::SmoothStroke({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0.1f, 0}});
  EXPECT_LT(glm::dot(glm::normalize(open.back() - open[open.size() - 2]), glm::normalize(open[0] - Vector3{0, 0, 0})), 0.5f);
}

// Runs the game from finger to walker: the swipe handler collects points and draws the smoothed
// line under lines, and the game handler spawns a walker for it under characters. Both handlers
// sit on one object.
class PathTracing : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(1280, 720);
    test::MainCamera();
    game_ = GameObject::Create("Game");
    lines = GameObject::Create("Lines")->transform();
    characters = GameObject::Create("Characters")->transform();
    reference = effects::LineFill(1, 0);
    swipe = game_->AddComponent<PT::DrawingSwipeHandler>();
    swipe->_lineRendererTemplate = Prefab("Line", [] {
      auto* g = GameObject::Create("Line");
      g->AddComponent<LineRenderer>();
      return g;
    });
    swipe->_lineRendererParent = lines;
    swipe->_referenceMaterial = reference;
    handler = game_->AddComponent<PT::PathTracingGameHandler>();
    // The builder reads speed and rotation from the fixture when it runs, so a test can change
    // them after SetUp as long as it does so before the stroke.
    handler->character = Prefab("Walker", [this] {
      auto* g = GameObject::Create("Walker");
      auto* body = GameObject::Create("Body", g->transform());
      // The controller sits on a child of the copy's root, so finding it needs a search through
      // the children, and removing the walker means removing its parent.
      auto* c = body->AddComponent<PT::TracingCharacterController>();
      c->speed = speed;
      c->rotationType = rotation;
      c->onReachingEnd.AddPersistentListener([this] { ++reachedEnd; });
      return g;
    });
    handler->characterParent = characters;
    // Counts the same moment as the walker's own onReachingEnd, but as passed on by the handler;
    // the two counters must agree.
    handler->onCharacterEndReachedEvent.AddPersistentListener([this] { ++handlerEnds; });
    handler->onCharacterSpawnEvent.AddPersistentListener([this] { ++spawned; });
    h.Step();
  }
  // A still-held finger for `frames` frames at a world point.
  void HoldAt(Vector3 world, int frames) {
    // Each MoveTo is one frame, even when the position stays the same.
    for (int i = 0; i < frames; ++i) pointer.MoveTo(world);
  }
  // Looks at the first child only, so after a second stroke it still returns the first walker. It
  // is null while none has been spawned.
  PT::TracingCharacterController* Spawned() const {
    return characters->childCount() ? characters->GetChild(0)->GetComponentInChildren<PT::TracingCharacterController>() : nullptr;
  }

  test::Harness h;
  // Built from h, so it has to be declared after it.
  test::Pointer pointer{h};
  GameObject* game_ = nullptr;
  Ref<Transform> lines, characters;
  std::shared_ptr<Material> reference;
  PT::DrawingSwipeHandler* swipe = nullptr;
  PT::PathTracingGameHandler* handler = nullptr;
  float speed = 4;
  PT::RotationType rotation = PT::RotationType::NoRotation;
  int reachedEnd = 0, handlerEnds = 0, spawned = 0;
};

TEST_F(PathTracing, ATapLeavesATwoPointLineAndStartsNothing) {
  pointer.TapAt({1, 1, 0});
  // The press and the release each give a point, even at the same place. A walker needs a third
  // one.
  EXPECT_EQ(swipe->points.size(), 2u);
  EXPECT_EQ(lines->childCount(), 1) << "the tiny line stays";
  EXPECT_EQ(characters->childCount(), 0);
  EXPECT_EQ(spawned, 0);
}

TEST_F(PathTracing, AStillFingerAddsNoPointsAndAMovingOneAtMostEveryInterval) {
  pointer.PressAt({-4, 0, 0});
  HoldAt({-4, 0, 0}, 30);
  EXPECT_EQ(swipe->points.size(), 1u) << "a still finger adds none";
  // Moving every frame: a point only once 0.05 s have passed since the last one.
  for (int i = 1; i <= 30; ++i) pointer.MoveTo({-4 + 0.2f * static_cast<float>(i), 0, 0});
  // The press gave the first point and is not counted. Each move of 0.2 is longer than the least
  // distance of 0.1, so time alone limits how many are added.
  const size_t added = swipe->points.size() - 1;
  EXPECT_GE(added, 8u);
  EXPECT_LE(added, 10u) << "30 frames of 1/60 s hold at most 10 intervals";
  // Nudges of 0.1 or less add nothing, however long.
  const Vector3 last = swipe->points.back();
  // Ten frames last about 0.17 s, more than three intervals, so here only the distance holds the
  // points back.
  for (int i = 0; i < 10; ++i) pointer.MoveTo(last + Vector3{i % 2 ? 0.05f : 0.0f, 0, 0});
  EXPECT_EQ(swipe->points.size(), added + 1);
}

TEST_F(PathTracing, AThreePointStrokeSpawnsACharacterOnItsOwnLine) {
  pointer.PressAt({-3, 0, 0});
  // Four frames last about 0.067 s, just over one interval, so the jump adds a single point; the
  // finger then rests there and adds no more. The release adds the third.
  HoldAt({0, 1, 0}, 4);
  ASSERT_EQ(swipe->points.size(), 2u);
  pointer.ReleaseAt({3, 0, 0});
  ASSERT_EQ(swipe->points.size(), 3u);
  LineRenderer* line = swipe->currentLine();
  ASSERT_NE(line, nullptr);
  // Three raw points give 8 * (3 + 2) = 40 samples.
  EXPECT_EQ(line->positionCount(), 40);
  // The length is that of the raw stroke, not of the smoothed curve: two legs of the root of 10,
  // about 6.32 in all. The tiling is twice that, about 12.65.
  const float length = std::hypot(3.0f, 1.0f) * 2;
  EXPECT_NEAR(swipe->totalDistance, length, 1e-3f);
  EXPECT_NEAR(line->sharedMaterial()->GetFloat(props::kTiling), length * 2, 1e-3f);
  // The fill is a value on the material, so a shared one would fill all lines together with the
  // first walker.
  EXPECT_NE(line->sharedMaterial().get(), reference.get()) << "each line has its own material";
  EXPECT_EQ(spawned, 1);
  PT::TracingCharacterController* c = Spawned();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->isInitialized);
  EXPECT_EQ(handler->lastSpawned(), c);

  // A second stroke: a second line with a material of its own, a second character.
  pointer.PressAt({-3, -2, 0});
  HoldAt({0, -1, 0}, 4);
  pointer.ReleaseAt({3, -2, 0});
  EXPECT_EQ(lines->childCount(), 2);
  EXPECT_NE(swipe->currentLine()->sharedMaterial().get(), line->sharedMaterial().get());
  EXPECT_EQ(spawned, 2);
}

TEST_F(PathTracing, AReleaseWithoutAPressSeenDrawsNothing) {
  // The handler misses the press and is switched on with the finger already down. The moves and
  // the release that follow have no stroke to belong to and must not start one.
  swipe->set_enabled(false);
  pointer.PressAt({-3, 0, 0});
  HoldAt({0, 1, 0}, 4);
  swipe->set_enabled(true);
  HoldAt({1, 1, 0}, 4);
  pointer.ReleaseAt({3, 0, 0});
  EXPECT_EQ(lines->childCount(), 0);
  EXPECT_EQ(spawned, 0);
}

TEST_F(PathTracing, TheCharacterWalksFillsItsLineAndGoesWithItAfterTheEnd) {
  pointer.PressAt({-4, 0, 0});
  HoldAt({0, 0, 0}, 4);
  pointer.ReleaseAt({4, 0, 0});
  PT::TracingCharacterController* c = Spawned();
  ASSERT_NE(c, nullptr);
  // These references turn false once their objects are destroyed. The plain pointers c and m give
  // no such sign and must not be used after the removal.
  Ref<GameObject> copy = c->transform()->parent()->gameObject();
  Ref<GameObject> lineObj = swipe->currentLine()->gameObject();
  Material* m = swipe->currentLine()->sharedMaterial().get();
  // The path is about 8 long and the speed is 4, so the walk takes 2 s and this waits for half of
  // it. Halfway the walker is at x = 0 and the fill at -0.5.
  h.Advance(0.5 * c->totalDistance / speed);
  EXPECT_NEAR(c->transform()->position().x, 0.0f, 0.3f);
  EXPECT_NEAR(m->GetFloat(props::kFillingValue), -0.5f, 0.05f);
  h.StepUntil([&] { return reachedEnd > 0; }, 5);
  EXPECT_EQ(reachedEnd, 1);
  EXPECT_EQ(handlerEnds, 1);
  EXPECT_NEAR(c->transform()->position().x, 4.0f, 1e-3f);
  // Stops 0.1 s short of the removal, when walker and line must both still be there; the next 0.2
  // s go past it.
  h.Advance(PT::TracingCharacterController::RemoveDelay - 0.1);
  EXPECT_TRUE(copy);
  EXPECT_TRUE(lineObj);
  h.Advance(0.2);
  EXPECT_FALSE(copy) << "removed 1.5 s after the end";
  EXPECT_FALSE(lineObj);
  EXPECT_EQ(reachedEnd, 1) << "the end is raised once";
  EXPECT_EQ(handlerEnds, 1);
}

TEST_F(PathTracing, AtSpeedZeroTheCharacterNeverMovesNorGoes) {
  speed = 0;
  pointer.PressAt({-4, 0, 0});
  HoldAt({0, 0, 0}, 4);
  pointer.ReleaseAt({4, 0, 0});
  // Held as a reference so that the check after the wait can tell whether the walker was
  // destroyed. Five seconds is far longer than the removal delay.
  Ref<PT::TracingCharacterController> c = Spawned();
  ASSERT_TRUE(c);
  h.Advance(5);
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->transform()->position().x, -4.0f, 1e-3f);
  EXPECT_EQ(reachedEnd, 0);
}

// One character on a straight path, turned by `type`; the state after half a second.
struct Heading {
  const char* name;
  PT::RotationType type;
  Vector3 to;
  float angle;
  bool mirrored;
};

TEST_F(PathTracing, TheCharacterTurnsWithThePathOrMirrorsInsteadOfGoingUpsideDown) {
  // Limited rotation keeps headings that leave the walker upright and otherwise adds 180 and
  // mirrors: left is 180 + 180 = 360 mirrored, up left is 135 + 180 = 315 mirrored, while down
  // right is -45, written as 315, and not mirrored. Rotating with the path uses the heading as it
  // is, so left stays 180.
  const std::vector<Heading> cases = {
      {"limited left", PT::RotationType::LimitedRotation, {-6, 0, 0}, 360, true},
      {"limited up", PT::RotationType::LimitedRotation, {0, 6, 0}, 90, false},
      {"limited down right", PT::RotationType::LimitedRotation, {6, -6, 0}, 315, false},
      {"limited up left", PT::RotationType::LimitedRotation, {-6, 6, 0}, 315, true},
      {"with path left", PT::RotationType::RotateWithPath, {-6, 0, 0}, 180, false},
      {"with path up", PT::RotationType::RotateWithPath, {0, 6, 0}, 90, false},
  };
  for (const Heading& c : cases) {
    auto* g = GameObject::Create(c.name);
    auto* walker = GameObject::Create("Body", g->transform())->AddComponent<PT::TracingCharacterController>();
    walker->speed = 2;
    walker->rotationType = c.type;
    // Initialised directly and with no line, so only the walk and the turn are tested. The
    // shortest path is 6 long and the speed is 2, so after one second the walker is still on its
    // way.
    walker->Initialize({{0, 0, 0}, c.to * 0.5f, c.to}, nullptr);
    h.Advance(1.0);
    EXPECT_NEAR(walker->angle, c.angle, 0.5f) << c.name;
    EXPECT_EQ(walker->transform()->localScale().x < 0, c.mirrored) << c.name;
    // At 90 degrees the walker's up vector lies flat and its y is zero up to rounding, which is
    // why a tiny negative value is allowed.
    if (c.type == PT::RotationType::LimitedRotation)
      EXPECT_GT((walker->transform()->rotation() * Vector3{0, 1, 0}).y, -1e-3f) << c.name << ": never upside down";
    Destroy(g);
  }
}

TEST_F(PathTracing, ResetScaleGivesEachAxisItsStartSizeAndKeepsItsSign) {
  auto* g = GameObject::Create("Walker");
  // The scale is on the parent while the walker's own stays 1, so the stored (2, 2, 1) can only be
  // the world scale.
  g->transform()->set_localScale({2, 2, 1});
  auto* walker = GameObject::Create("Body", g->transform())->AddComponent<PT::TracingCharacterController>();
  walker->Initialize({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, nullptr);
  EXPECT_EQ(walker->_initScale, Vector3(2, 2, 1)) << "the world scale";
  // The sizes come from _initScale and the signs from the current scale: -0.3 becomes -2 and 5
  // becomes 2, so a mirrored walker stays mirrored.
  walker->transform()->set_localScale({-0.3f, 5, 1});
  walker->ResetScale();
  EXPECT_EQ(walker->transform()->localScale(), Vector3(-2, 2, 1));
}

}  // namespace
