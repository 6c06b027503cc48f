// Evade and collect: strokes count only from the character, the character runs each path from
// where it stands and its line goes at the end, the handler's responses run once per event
// however many paths were drawn, the flash waits for the first path, and the scattering keeps
// every object clear of the others and of the character (and gives up on a full screen).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "templates/evade_and_collect/EvadeAndCollectDrawSwipeHandler.h"
#include "templates/evade_and_collect/EvadeAndCollectPathTracingGameHandler.h"
#include "templates/evade_and_collect/EvadeAndCollectTracingCharacterController.h"
#include "templates/evade_and_collect/PathTracingObstacle.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "engine/tween/tween_animation.h"

using namespace engine;
namespace EC = game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts;

namespace {

// Pickups and obstacles share the same 0.4 collider radius, which the spacing test adds to the
// clearance. Only obstacles get the component through which a hit can be raised.
Prefab Thing(const char* name, bool obstacle) {
  return Prefab(name, [name, obstacle] {
    auto* g = GameObject::Create(name);
    g->AddComponent<CircleCollider2D>()->set_radius(0.4f);
    if (obstacle) g->AddComponent<EC::PathTracingObstacle>();
    return g;
  });
}

// Build sets up the whole scene, Stroke plays a drag through the pointer, the swipe handler draws
// it as a line under the field, and the character runs along it. The character's own end events go
// into ends and the handler's into handlerEnds, so a test can see whether the handler repeats one.
class EvadeAndCollect : public ::testing::Test {
 protected:
  // The field's collider takes the strokes; the character stands on it at `characterAt`.
  void Build(int pickups, int obstacles, Vector3 characterAt = {-5, -2, 0}) {
    Screen::SetResolution(1280, 720);
    // Presses reach the colliders through this raycaster and the EventSystem made on the next
    // line; without both, the strokes would hit nothing.
    test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    field = GameObject::Create("Field");
    field->AddComponent<BoxCollider2D>()->set_size({20, 12});
    swipe = field->AddComponent<EC::EvadeAndCollectDrawSwipeHandler>();
    swipe->_lineRendererTemplate = Prefab("Line", [] {
      auto* g = GameObject::Create("Line");
      g->AddComponent<LineRenderer>();
      return g;
    });
    // Lines are created as children of the field, which is where LinesLeft looks for them.
    swipe->_lineRendererParent = field->transform();
    auto* c = GameObject::Create("Character", field->transform());
    c->transform()->set_position(characterAt);
    c->AddComponent<CircleCollider2D>()->set_radius(0.5f);
    character = c->AddComponent<EC::EvadeAndCollectTracingCharacterController>();
    character->speed = 6;
    character->onReachingEnd.AddPersistentListener([this] { ++ends; });
    auto* flashSprite = GameObject::Create("Flash")->AddComponent<SpriteRenderer>();
    // The flash starts with no alpha, and its tween does not play by itself, so an alpha above 0
    // later on means that the handler started it.
    flashSprite->set_color(Color(1, 0, 0, 0));
    flash = flashSprite;
    auto* anim = flashSprite->gameObject()->AddComponent<TweenAnimation>();
    anim->type = TweenAnimationType::Fade;
    anim->target = flashSprite;
    anim->endValueFloat = 0.5f;
    anim->duration = 0.2f;
    anim->autoPlay = false;
    anim->id = EC::EvadeAndCollectPathTracingGameHandler::FLASH_ID;
    handler = field->AddComponent<EC::EvadeAndCollectPathTracingGameHandler>();
    handler->tracingObject = c;
    handler->pickupTemplates = {Thing("Pickup", false)};
    handler->obstacleTemplates = {Thing("Obstacle", true)};
    handler->maxPickupsToSpawn = pickups;
    handler->maxObstaclesToSpawn = obstacles;
    handler->screenFlashObject = flashSprite->gameObject();
    handler->onCharacterEndReachedEvent.AddPersistentListener([this] { ++handlerEnds; });
    h.Step(2);
  }
  // A stroke pressed at `from` through `via` (a point added each few frames) released at `to`.
  void Stroke(Vector3 from, Vector3 via, Vector3 to) {
    pointer.PressAt(from);
    const Vector3 step = (via - from) / 8.0f;
    for (int i = 1; i <= 8; ++i) {
      // Each spot is repeated three times because the swipe handler does not take a point in every
      // frame; a single move could pass without being added to the line.
      pointer.MoveTo(from + step * static_cast<float>(i));
      pointer.MoveTo(from + step * static_cast<float>(i));
      pointer.MoveTo(from + step * static_cast<float>(i));
    }
    pointer.ReleaseAt(to);
  }
  int LinesLeft() const {
    int n = 0;
    for (int i = 0; i < field->transform()->childCount(); ++i)
      if (field->transform()->GetChild(i)->GetComponent<LineRenderer>() &&
          !field->transform()->GetChild(i)->gameObject()->destroyPending())
        ++n;
    return n;
  }

  test::Harness h;
  test::Pointer pointer{h};
  GameObject* field = nullptr;
  EC::EvadeAndCollectDrawSwipeHandler* swipe = nullptr;
  EC::EvadeAndCollectTracingCharacterController* character = nullptr;
  EC::EvadeAndCollectPathTracingGameHandler* handler = nullptr;
  Ref<SpriteRenderer> flash;
  int ends = 0, handlerEnds = 0;
};

TEST_F(EvadeAndCollect, AStrokeCountsOnlyWhenItStartsAtTheCharacter) {
  Build(0, 0);
  // Pressed 2 units away, then over the character: nothing is drawn.
  Stroke({-3, -2, 0}, {-5, -2, 0}, {-7, 0, 0});
  EXPECT_FALSE(swipe->_isValidStartPoint);
  EXPECT_EQ(LinesLeft(), 0);
  EXPECT_FALSE(character->isInitialized);
  // Within reach of its collider's edge: the character follows.
  Stroke({-4.2f, -2, 0}, {0, 0, 0}, {2, 1, 0});
  EXPECT_TRUE(character->running());
  EXPECT_EQ(LinesLeft(), 1);
  h.StepUntil([&] { return !character->running(); }, 5);
  EXPECT_NEAR(character->transform()->position().x, 2.0f, 1e-3f);
  EXPECT_EQ(LinesLeft(), 0) << "the line goes at the end";
  // The next stroke starts where the character stands.
  Stroke({2, 1, 0}, {4, 3, 0}, {5, 3, 0});
  EXPECT_TRUE(character->running());
  EXPECT_NEAR(character->path().points().front().x, 2.0f, 1e-3f);
}

// The drag is 0.2 units long and has only its press and release points. The line remains on the
// field, but the character is never given a path.
TEST_F(EvadeAndCollect, AShortStrokeStaysAndStartsNothing) {
  Build(0, 0);
  pointer.PressAt({-5, -2, 0});
  pointer.ReleaseAt({-4.8f, -2, 0});
  EXPECT_EQ(swipe->points.size(), 2u);
  EXPECT_EQ(LinesLeft(), 1);
  EXPECT_FALSE(character->isInitialized);
}

TEST_F(EvadeAndCollect, TheResponsesRunOncePerEventHoweverManyPathsWereDrawn) {
  Build(0, 1, {-5, -2, 0});
  auto* obstacle = handler->placed().at(0)->GetComponent<EC::PathTracingObstacle>();
  // Before any path: the hit resets the scale but has no flash to play.
  character->transform()->set_localScale({-3, 3, 1});
  obstacle->InvokeHit();
  h.Step(5);
  EXPECT_EQ(character->transform()->localScale(), Vector3(-1, 1, 1));
  EXPECT_FLOAT_EQ(flash->color().a, 0.0f);

  Vector3 at = character->transform()->position();
  for (int i = 0; i < 3; ++i) {
    // The strokes go right, left and right again while climbing by 1, from (-5, -2) to (-2.5, -1),
    // (-5, 0) and (-2.5, 1), which keeps them on the field.
    const Vector3 to = at + Vector3{i % 2 ? -2.5f : 2.5f, 1.0f, 0};
    Stroke(at, (at + to) * 0.5f, to);
    h.StepUntil([&] { return !character->running(); }, 5);
    // The position is read again after each run, because the next stroke counts only if it begins
    // at the character.
    at = character->transform()->position();
  }
  EXPECT_EQ(ends, 3);
  EXPECT_EQ(handlerEnds, 3) << "one end event per path end, not one per path drawn so far";
  obstacle->InvokeHit();
  h.Advance(0.2);
  EXPECT_GT(flash->color().a, 0.3f) << "the flash plays once a path was drawn";
}

TEST_F(EvadeAndCollect, StoppingOrRedrawingEndsTheRunAndItsLineGoes) {
  Build(0, 0);
  Stroke({-5, -2, 0}, {-1, 2, 0}, {3, 2, 0});
  ASSERT_TRUE(character->running());
  // At speed 6 the character covers about 1.2 units in this time, far less than the path's length,
  // so the new stroke really interrupts a run.
  h.Advance(0.2);
  // A new stroke from where it is now: the run restarts on it, the old line goes.
  const Vector3 at = character->transform()->position();
  Stroke(at, at + Vector3{0, -2, 0}, at + Vector3{1, -3, 0});
  EXPECT_TRUE(character->running());
  EXPECT_EQ(LinesLeft(), 1);
  character->StopTheCharacter();
  EXPECT_FALSE(character->running());
  h.Step();
  EXPECT_EQ(LinesLeft(), 0);
  h.Advance(1);
  EXPECT_EQ(ends, 0) << "a stop raises no end";
}

// Repeats the scattering with three fixed seeds, so the result does not hang on one lucky layout
// and a failure can be repeated.
TEST_F(EvadeAndCollect, ScatteredObjectsKeepClearOfEachOtherAndTheCharacter) {
  for (uint32_t seed : {1u, 7u, 99u}) {
    Random::InitState(seed);
    Build(5, 5);
    const auto& placed = handler->placed();
    ASSERT_EQ(placed.size(), 10u) << "seed " << seed;
    EXPECT_EQ(placed.front()->name(), "Obstacle(Clone)") << "obstacles first";
    EXPECT_EQ(placed.back()->name(), "Pickup(Clone)");
    const Vector3 c = character->transform()->position();
    for (size_t i = 0; i < placed.size(); ++i) {
      const Vector3 p = placed[i]->transform()->position();
      EXPECT_EQ(placed[i]->transform()->parent(), field->transform());
      // Distances run from the centre of the placed object to the edge of the other collider: the
      // clearance plus 0.5 for the character, or plus 0.4 for another object. The small allowance
      // covers rounding.
      EXPECT_GE(glm::length(Vector2(p - c)), EC::EvadeAndCollectPathTracingGameHandler::PLACEMENT_CLEARANCE + 0.5f - 1e-3f);
      // Comparing each object only with those placed before it covers every pair once.
      for (size_t k = 0; k < i; ++k)
        EXPECT_GE(glm::length(Vector2(p - placed[k]->transform()->position())),
                  EC::EvadeAndCollectPathTracingGameHandler::PLACEMENT_CLEARANCE + 0.4f - 1e-3f)
            << "seed " << seed << ": " << i << " near " << k;
      EXPECT_GE(p.x, handler->_screenLeft);
      EXPECT_LE(p.y, handler->_screenTop);
    }
    // The next seed builds a full scene again, so this one is removed at once instead of at the
    // end of the frame. The character, the lines and the scattered objects are children of the
    // field and go with it.
    for (GameObject* g : {field, GameObject::Find("Main Camera"), GameObject::Find("EventSystem"), GameObject::Find("Flash")})
      if (g) DestroyImmediate(g);
  }
}

// Sixty obstacles with their clearance do not fit on the screen. The test returning at all shows
// that the search is bounded, and the lower limit of 5 shows that it does not give up too early.
TEST_F(EvadeAndCollect, AScreenTooFullForMoreLeavesTheRestOutInsteadOfSearchingForEver) {
  Build(0, 60);
  EXPECT_LT(handler->placed().size(), 60u);
  EXPECT_GT(handler->placed().size(), 5u);
  EXPECT_TRUE(h.LogContains("no free place"));
}

}  // namespace
