// Pop moving objects: speeds kept between the bounds (at start and after any slow-down), one
// star per popped object up to the target, a pop counted once, and a handler with no objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigame/StarProgressPanel.h"
#include "templates/pop_moving_objects/PopMovingObject.h"
#include "templates/pop_moving_objects/PopMovingObjectsHandler.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::MavoBase::Core::Scripts::StarProgressPanel;
using game::MavoBase::GameTemplates::Pop_Moving_Objects::Scripts::PopMovingObject;
using game::MavoBase::GameTemplates::Pop_Moving_Objects::Scripts::PopMovingObjectsHandler;

namespace {

// Make builds the handler with its objects and star panel, Begin switches it on and runs one
// frame, and the tests then read body velocities or raise taps. Make adds to the objects list
// without emptying it, so a test that builds more than once has to clear it first.
class PopMovingObjects : public ::testing::Test {
 protected:
  // A handler over `count` floating objects far apart (no collisions), with a star panel;
  // inactive until Begin.
  PopMovingObjectsHandler* Make(int count, Vector2 speeds) {
    auto* g = GameObject::Create("Handler");
    g->SetActive(false);
    handler = g->AddComponent<PopMovingObjectsHandler>();
    handler->minMaxSpeed = speeds;
    for (int i = 0; i < count; ++i) {
      auto* o = GameObject::Create("Object" + std::to_string(i), g->transform());
      o->transform()->set_position({100.0f * static_cast<float>(i), 0, 0});
      // Without gravity the speed changes only through the handler or through the test itself.
      o->AddComponent<Rigidbody2D>()->set_gravityScale(0);
      o->AddComponent<CircleCollider2D>()->set_radius(0.5f);
      objects.push_back(o->AddComponent<PopMovingObject>());
      handler->movingObjects.emplace_back(o->transform());
    }
    // A child of the handler, so destroying the handler's object takes the panel along with the
    // moving objects.
    panel = GameObject::Create("Stars", g->transform())->AddComponent<StarProgressPanel>();
    panel->onTargetReached.AddListener(panel, [this] { ++reached; });
    handler->starProgressPanel = panel;
    return handler;
  }
  void Begin() {
    handler->gameObject()->SetActive(true);
    h.Step();
  }
  static float Speed(PopMovingObject* o) { return glm::length(o->GetComponent<Rigidbody2D>()->velocity()); }

  test::Harness h;
  PopMovingObjectsHandler* handler = nullptr;
  StarProgressPanel* panel = nullptr;
  std::vector<PopMovingObject*> objects;
  int reached = 0;
};

TEST_F(PopMovingObjects, SpeedsStayWithinTheBoundsAtStartAndAfterASlowDown) {
  struct Case {
    Vector2 speeds;
  };
  // A normal range, two equal bounds, and bounds given the wrong way round: {4, 2} has to behave
  // as 2 to 4, which is why the limits below are taken with min and max.
  for (const Case& c : {Case{{2, 4}}, Case{{1, 1}}, Case{{4, 2}}}) {
    SCOPED_TRACE(testing::Message() << "speeds " << c.speeds.x << ".." << c.speeds.y);
    objects.clear();
    Make(8, c.speeds);
    Begin();
    const float lo = std::min(c.speeds.x, c.speeds.y) - 1e-3f, hi = std::max(c.speeds.x, c.speeds.y) + 1e-3f;
    bool someLeft = false, someRight = false;
    for (PopMovingObject* o : objects) {
      EXPECT_GE(Speed(o), lo);
      EXPECT_LE(Speed(o), hi);
      const float vx = o->GetComponent<Rigidbody2D>()->velocity().x;
      someLeft |= vx < 0;
      someRight |= vx > 0;
    }
    EXPECT_TRUE(someLeft && someRight) << "directions drawn around the circle";
    // Stopped dead or slowed below the least speed: off again in the next frame.
    objects[0]->GetComponent<Rigidbody2D>()->set_velocity({0, 0});
    // Half the least speed: about 1 for the range 2 to 4. It tests a body that still moves but is
    // too slow, beside the one stopped dead above.
    objects[1]->GetComponent<Rigidbody2D>()->set_velocity({lo * 0.5f, 0});
    h.Step();
    for (PopMovingObject* o : {objects[0], objects[1]}) {
      EXPECT_GE(Speed(o), lo);
      EXPECT_LE(Speed(o), hi);
    }
    // The bodies of this case must be gone before the next eight are made at the same places.
    Destroy(handler->gameObject());
    h.Step();
  }
}

TEST_F(PopMovingObjects, EachPopFillsOneStarAndTheLastReachesTheTarget) {
  Make(5, {2, 4});
  Begin();
  // The target comes from the number of objects, 5 here, and not from anything set on the panel.
  EXPECT_EQ(panel->TargetStars, 5);
  EXPECT_EQ(panel->CurrentProgress(), 0);
  for (int i = 0; i < 4; ++i) {
    objects[static_cast<size_t>(i)]->onTap.Invoke();
    // A second tap before the object is gone at the end of the frame.
    objects[static_cast<size_t>(i)]->onTap.Invoke();
    h.Step();
    EXPECT_EQ(panel->CurrentProgress(), i + 1);
  }
  EXPECT_EQ(reached, 0);
  int left = 0;
  // The list keeps its five entries. A reference to a destroyed object tests false, so the sum
  // counts those still alive.
  for (const Ref<Transform>& t : handler->movingObjects) left += t ? 1 : 0;
  EXPECT_EQ(left, 1) << "popped objects are gone";
  // Called directly and checked before any frame runs, so the target must be reached inside the
  // call itself.
  objects[4]->OnTap();
  EXPECT_EQ(reached, 1) << "in the frame of the fifth pop";
  h.Step();
  EXPECT_EQ(reached, 1);
  EXPECT_EQ(panel->CurrentProgress(), 5);
}

TEST_F(PopMovingObjects, NoObjectsLogsAnErrorAndLeavesThePanelAlone) {
  Make(0, {2, 4});
  // A value that no object count of this test could give, so an overwritten target would be
  // noticed.
  panel->TargetStars = 3;
  Begin();
  EXPECT_TRUE(h.LogContains("No moving objects assigned"));
  EXPECT_EQ(panel->TargetStars, 3);
  EXPECT_EQ(panel->CurrentProgress(), 0);
}

TEST_F(PopMovingObjects, ADirectionIsAUnitVector) {
  for (int i = 0; i < 200; ++i) {
    const Vector2 d = PopMovingObjectsHandler::RandomDirection();
    // A zero vector is an accepted result and has no length to check; any other must have length
    // 1.
    if (d == Vector2{0, 0}) continue;
    EXPECT_NEAR(glm::length(d), 1.0f, 1e-4f);
  }
}

}  // namespace
