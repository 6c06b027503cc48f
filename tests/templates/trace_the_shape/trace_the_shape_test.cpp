// Trace the shape: the layout counts every food of every group and grows later foods of a group
// more slowly; the slingshot shoots only from the ground after its start delay, always upwards
// along the pull with the strength `_power`, never on a tap, and raises its end event twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigame/touch/Counter.h"
#include "templates/trace_the_shape/ShootHandler.h"
#include "templates/trace_the_shape/TraceTheShapeSpawnManager.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
namespace TS = game::Scripts::MiniGames::TraceTheShape;
using game::MavoBase::GameUtils::Scripts::Counter;

namespace {

// Makes an opaque white square of 4 by 4 pixels at 4 pixels a unit, so one unit wide with its
// pivot in the middle. The 16 colours must match the 4 * 4 pixels.
std::shared_ptr<Sprite> Plain() {
  auto tex = Texture2D::Create(4, 4);
  tex->SetPixels32(std::vector<Color32>(16, Color32(255, 255, 255, 255)));
  tex->Apply();
  return Sprite::Create(tex, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4.0f);
}

// The two groups hold 3 and 4 foods, which is where the expected target of 7 comes from. The
// counter starts at 5 so that the later zero proves a reset and not just a fresh counter.
TEST(TraceTheShapeLayout, EveryFoodOfEveryGroupCountsAndLaterFoodsGrowMoreSlowly) {
  test::Harness h;
  auto* g = GameObject::Create("Shape");
  auto* counter = g->AddComponent<Counter>();
  counter->currValue = 5;
  auto* points = GameObject::Create("Points", g->transform());
  // Hidden beforehand, so that finding it active afterwards shows that InitializeSprites switched
  // it on. The disabled renderers and colliders below serve the same end.
  points->SetActive(false);
  std::vector<std::vector<Transform*>> foods(2);
  for (int group = 0; group < 2; ++group) {
    auto* gr = GameObject::Create("Group", points->transform());
    for (int p = 0; p < 3 + group; ++p) {
      auto* point = GameObject::Create("Point", gr->transform());
      auto* food = GameObject::Create("Food", point->transform());
      food->AddComponent<SpriteRenderer>()->set_enabled(false);
      food->AddComponent<BoxCollider2D>()->set_enabled(false);
      GameObject::Create("Effect", food->transform())->AddComponent<ParticleSystem>();
      foods[static_cast<size_t>(group)].push_back(food->transform());
    }
  }
  auto* shape = g->AddComponent<TS::TraceTheShapeSpawnManager>();
  shape->_counter = counter;
  shape->_spawnPoints = points->transform();
  // The alpha of 0.2 is deliberately weak: the effects must show the same colour with its alpha
  // raised to 1.
  shape->_foodSprites.FoodSpritesArray = {{Plain(), Color(1, 0, 0, 0.2f)}, {Plain(), Color(1, 0, 0, 0.2f)}};
  shape->_particleEffectScale = 0.7f;
  h.Step();
  shape->InitializeSprites();
  EXPECT_TRUE(points->activeSelf());
  EXPECT_EQ(counter->targetValue, 7);
  EXPECT_EQ(counter->currValue, 0);
  for (const auto& group : foods)
    for (Transform* f : group) {
      // No frame runs between InitializeSprites and this check, so the zero scale has to be set
      // inside the call and not by the first step of the growth.
      EXPECT_EQ(f->localScale(), Vector3(0, 0, 0)) << "at once";
      EXPECT_TRUE(f->GetComponent<SpriteRenderer>()->enabled());
      EXPECT_NE(f->GetComponent<SpriteRenderer>()->sprite(), nullptr);
      EXPECT_TRUE(f->GetComponent<BoxCollider2D>()->enabled());
      auto* effect = f->GetChild(0)->GetComponent<ParticleSystem>();
      EXPECT_FALSE(effect->gameObject()->activeSelf());
      EXPECT_EQ(effect->sortingOrder, 10);
      EXPECT_FLOAT_EQ(effect->main.startColor.Evaluate(0).a, 1.0f) << "the colour at full strength";
      EXPECT_NEAR(effect->transform()->localScale().x, 0.7f, 1e-6f);
    }
  Transform* firstOfGroup = foods[1].front();
  Transform* lastOfGroup = foods[1].back();
  // At 0.3 s past the delay the first food has finished its 0.25 s, while the fourth is under a
  // third of the way through its 1 s. The further 0.75 s below brings the fourth to 1.05 s, just
  // past its end.
  h.Advance(TS::TraceTheShapeSpawnManager::GrowDelay + 0.3);
  EXPECT_NEAR(firstOfGroup->localScale().x, 0.5f, 1e-3f) << "the first grows over 0.25 s";
  EXPECT_LT(lastOfGroup->localScale().x, 0.45f) << "the fourth over 1 s";
  h.Advance(0.75);
  EXPECT_NEAR(lastOfGroup->localScale().x, 0.5f, 1e-3f);
}

class Slingshot : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(1280, 720);
    test::MainCamera();
    auto* g = GameObject::Create("Ball");
    body = g->AddComponent<Rigidbody2D>();
    // With no gravity of its own, the ball gets its speed only from the shot and from the
    // handler's pull while airborne.
    body->set_gravityScale(0);
    g->AddComponent<CircleCollider2D>()->set_radius(0.3f);
    shooter = g->AddComponent<TS::ShootHandler>();
    shooter->_power = 8;
    shooter->OnDragEnd.AddPersistentListener([this] { ++ends; });
    h.Step();
  }
  // Ready on the ground and at rest.
  void Ready() {
    // The wait comes first because an airborne ball is pulled down at every physics step.
    // Grounding it and clearing its speed afterwards removes whatever it picked up meanwhile.
    h.Advance(TS::ShootHandler::StartDelay + 0.1);
    shooter->SetIsGrounded(true);
    body->set_velocity({0, 0});
  }
  // A pull from `from` to `to` (world), then a few physics steps.
  void Pull(Vector3 from, Vector3 to) {
    pointer.PressAt(from);
    // The moves go to 1/5, 2/5 and so on up to 5/5 of the way, so the last one already lies on
    // `to` and the release adds no jump.
    for (int i = 1; i <= 5; ++i) pointer.MoveTo(from + (to - from) * (static_cast<float>(i) / 5.0f));
    pointer.ReleaseAt(to);
    h.Step(2);
  }
  test::Harness h;
  // Takes `h`, so it must stay declared after it: members are built in the order of their
  // declaration.
  test::Pointer pointer{h};
  Rigidbody2D* body = nullptr;
  TS::ShootHandler* shooter = nullptr;
  int ends = 0;
};

TEST_F(Slingshot, ATapDoesNotShootAndNeitherDoesAPullBeforeTheStartOrInTheAir) {
  // Grounded on purpose, so that the start delay is the one thing left to refuse the pull.
  shooter->SetIsGrounded(true);
  Pull({0, 0, 0}, {0, -2, 0});
  EXPECT_EQ(ends, 0) << "not before the start delay";
  Ready();
  pointer.TapAt({1, 1, 0});
  h.Step(2);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(shooter->_isGrounded);
  // The delay has passed by now, so this time it is the missing ground that refuses the same pull.
  shooter->SetIsGrounded(false);
  Pull({0, 0, 0}, {0, -2, 0});
  EXPECT_EQ(ends, 0) << "touches are ignored while airborne";
}

TEST_F(Slingshot, APullLaunchesUpwardsAlongItsLineWithThePowersStrength) {
  struct Case {
    const char* name;
    Vector3 from, to;
    Vector2 direction;
  };
  const std::vector<Case> cases = {
      {"straight down, short", {0, 0, 0}, {0, -0.5f, 0}, {0, 1}},
      {"straight down, long", {0, 2, 0}, {0, -3, 0}, {0, 1}},
      {"up and to the right", {-1, -1, 0}, {1, 1, 0}, {0.7071f, 0.7071f}},
      {"down and to the right", {-1, 1, 0}, {1, -1, 0}, {-0.7071f, 0.7071f}},
  };
  Ready();
  for (const Case& c : cases) {
    // The previous shot left the ball airborne and moving. Without this reset the handler would
    // ignore the next pull and the count would carry over.
    ends = 0;
    shooter->SetIsGrounded(true);
    body->set_velocity({0, 0});
    Pull(c.from, c.to);
    EXPECT_EQ(ends, 2) << c.name << ": at the release and at the launch";
    EXPECT_FALSE(shooter->_isGrounded) << c.name;
    EXPECT_NEAR(shooter->_launchDirection.x, c.direction.x, 1e-3f) << c.name;
    EXPECT_NEAR(shooter->_launchDirection.y, c.direction.y, 1e-3f) << c.name;
    EXPECT_NEAR(glm::length(shooter->_launchForce), shooter->_power, 1e-3f) << c.name << ": whatever the pull's length";
    const Vector2 v = body->velocity();
    // The dot product is the speed along the expected line. Asking for 0.7 * 8 = 5.6 and not the
    // full 8 leaves room for the downward pull that acts once the ball is in the air.
    EXPECT_GT(glm::dot(v, c.direction), shooter->_power * 0.7f) << c.name << ": launched along the line";
    const Vector3 up = shooter->transform()->rotation() * Vector3{0, 1, 0};
    EXPECT_NEAR(up.x, c.direction.x, 1e-3f) << c.name << ": turned to the launch";
    EXPECT_NEAR(up.y, c.direction.y, 1e-3f) << c.name;
  }
}

TEST_F(Slingshot, WhileAirborneEveryPhysicsStepPullsItDown) {
  Ready();
  shooter->SetIsGrounded(false);
  body->set_velocity({0, 0});
  h.Advance(0.5);
  // At one unit a step this needs more than ten physics steps within the half second.
  EXPECT_LT(body->velocity().y, -10.0f) << "one unit per step on top of no gravity of its own";
  shooter->SetIsGrounded(true);
  body->set_velocity({0, 0});
  h.Advance(0.5);
  EXPECT_NEAR(body->velocity().y, 0.0f, 1e-3f);
}

}  // namespace
