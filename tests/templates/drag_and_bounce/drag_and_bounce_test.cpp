// The drag-and-bounce toy: placing (every character, the first place always taken), the walls
// round the screen, the finger's spring, the tag-matched collision relay, and which animation
// and sound a tap, a knock or an idle moment gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "minigame/MiniGameAudioHandler.h"
#include "minigame/touch/SmallHelpers.h"
#include "templates/drag_and_bounce/DragAndBounceGameHandler.h"
#include "templates/drag_and_bounce/DragAndBounce_Object.h"
#include "templates/drag_and_bounce/DragTarget.h"
#include "templates/drag_and_bounce/RigidBody2DCollisions.h"
#include "templates/drag_and_bounce/ScreenColliderHandler.h"
#include "engine/anim/animator_data.h"
#include "engine/core/random.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts;
using game::MavoBase::Core::Scripts::MiniGameAudioHandler;
using Side = ScreenColliderHandler::Side;

namespace {

// Every state but Idle lasts 0.5 s and then cuts back to Idle with no blend. A test can therefore
// wait 0.6 s and be sure the animation is over.
constexpr const char* kStates = R"({
  "clips": {"Still": {"length": 1, "loop": true}, "Short": {"length": 0.5}},
  "default": "Idle",
  "states": [
    {"name": "Idle", "clip": "Still"},
    {"name": "Hit", "clip": "Short", "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0}]},
    {"name": "Move", "clip": "Short", "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0}]},
    {"name": "Smile", "clip": "Short", "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0}]}
  ]})";

// Builds one toy with its camera and animator for each test. Some tests replace the handler with a
// new one, and the helpers below work on whichever handler is current.
class DragAndBounce : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(1280, 720);
    // The screen bounds are shared between tests, so they are cleared before and after each one;
    // otherwise bounds worked out for another camera could leak in.
    game::ScreenBoundsManager::ResetForTests();
    camera = test::MainCamera(6.0f);
    auto* g = GameObject::Create("Toy");
    g->AddComponent<MiniGameAudioHandler>();
    handler = g->AddComponent<DragAndBounceGameHandler>();
    // One name in each list, so the random pick has a single outcome and a state's name tells
    // which kind of animation was played.
    handler->hitAnimations = {"Hit"};
    handler->moveAnimations = {"Move"};
    handler->expressionAnimations = {"Smile"};
    handler->hitSoundClips = {AudioClip::Load("Audio/Cooking/pop")};
    handler->tapSoundClips = {AudioClip::Load("Audio/Cooking/bubble")};
    controller = AnimatorData::Parse(kStates, "test");
  }
  void TearDown() override { game::ScreenBoundsManager::ResetForTests(); }

  // A character with a body and an animator, counting the handler's taps and hits.
  Prefab Character(const std::string& name) {
    // The lambda reads the controller when a character is made, through the captured fixture, so
    // the prefab must not be used after the fixture is gone.
    return Prefab(name, [this, name] {
      auto* g = GameObject::Create(name);
      g->AddComponent<Rigidbody2D>()->set_gravityScale(0);
      g->AddComponent<CircleCollider2D>()->set_radius(0.5f);
      g->AddComponent<Animator>()->set_runtimeAnimatorController(controller);
      g->AddComponent<DragAndBounce_Object>();
      return g;
    });
  }
  // Places stand 3 apart from x = -6 at height 1; five of them lie at -6, -3, 0, 3 and 6. They are
  // added to the current handler, so call this after replacing it.
  std::vector<Transform*> Places(int n) {
    std::vector<Transform*> out;
    for (int i = 0; i < n; ++i) {
      auto* p = GameObject::Create("Place" + std::to_string(i));
      p->transform()->set_position({-6.0f + 3.0f * static_cast<float>(i), 1.0f, 0});
      handler->spawnPositions.emplace_back(p->transform());
      out.push_back(p->transform());
    }
    return out;
  }
  DragAndBounce_Object* One() {
    handler->spawnableObjects = {Character("Bun")};
    Places(1);
    handler->StartGame();
    // Grown in, its first expression over.
    h.Advance(0.6);
    return handler->Characters().at(0)->GetComponent<DragAndBounce_Object>();
  }
  // A newly triggered animation shows up here after a step, which is why the tests step between an
  // action and this check.
  static bool Is(const GameObject* g, const char* state) {
    return g->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(state);
  }

  test::Harness h;
  Camera* camera = nullptr;
  DragAndBounceGameHandler* handler = nullptr;
  std::shared_ptr<AnimatorController> controller;
};

TEST_F(DragAndBounce, EveryCharacterIsPlacedAndTheFirstPlaceIsAlwaysTaken) {
  const std::vector<Transform*> places = Places(5);
  // Copied, because the handler that owns the list is replaced in every round.
  const std::vector<Ref<Transform>> positions = handler->spawnPositions;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // A fixed seed for each round makes the 40 random placings repeatable, and the trace names the
    // seed that failed.
    Random::InitState(static_cast<uint32_t>(round));
    // A toy of its own each time, the places given in the scene's order.
    handler = GameObject::Create("Toy")->AddComponent<DragAndBounceGameHandler>();
    handler->spawnableObjects = {Character("A"), Character("B"), Character("C")};
    handler->spawnPositions = positions;
    handler->StartGame();
    ASSERT_EQ(handler->Characters().size(), 3u);
    std::set<std::string> names;
    std::set<const Transform*> taken;
    for (const auto& c : handler->Characters()) {
      names.insert(c->name());
      EXPECT_EQ(c->transform()->parent(), handler->transform()) << "moved under the handler";
      // Compared by world position, since the characters are moved under the handler and are no
      // longer tied to a place.
      for (Transform* p : places)
        if (Vec3::Distance(p->position(), c->transform()->position()) < 1e-4f) taken.insert(p);
    }
    EXPECT_EQ(names.size(), 3u) << "each character once";
    EXPECT_EQ(taken.size(), 3u) << "each at a place of its own";
    // Two of the five places stay empty in each round, but the first may not be one of them.
    EXPECT_TRUE(taken.count(places[0])) << "the first place is always used";
  }
}

TEST_F(DragAndBounce, CharactersGrowInToARandomScaleOrTheirOwn) {
  handler->spawnableObjects = {Character("A"), Character("B")};
  handler->spawnableObjectMinScale = 0.6f;
  handler->spawnableObjectMaxScale = 0.9f;
  Places(2);
  handler->StartGame();
  // Read before any step: the character is at scale zero as soon as it is placed, so it does not
  // flash up at full size.
  EXPECT_EQ(handler->Characters()[0]->transform()->localScale().x, 0.0f) << "starts from nothing";
  h.Advance(DragAndBounceGameHandler::GrowSeconds + 0.1);
  for (const auto& c : handler->Characters()) {
    const Vector3 s = c->transform()->localScale();
    EXPECT_GE(s.x, 0.6f - 1e-4f);
    EXPECT_LE(s.x, 0.9f + 1e-4f);
    EXPECT_FLOAT_EQ(s.x, s.y) << "uniform";
  }
  handler = GameObject::Create("Toy")->AddComponent<DragAndBounceGameHandler>();
  // Must follow the change of handler, or the place would go to the old one.
  Places(1);
  handler->keepOriginalScale = true;
  handler->spawnableObjects = {Prefab("Big", [] {
    auto* g = GameObject::Create("Big");
    // Uneven on purpose: a uniform random scale could not give 2 by 1.5. This character also has
    // no body or animator, and is still placed.
    g->transform()->set_localScale({2, 1.5f, 1});
    return g;
  })};
  handler->StartGame();
  h.Advance(DragAndBounceGameHandler::GrowSeconds + 0.1);
  const Vector3 s = handler->Characters().at(0)->transform()->localScale();
  EXPECT_NEAR(s.x, 2, 1e-3f);
  EXPECT_NEAR(s.y, 1.5f, 1e-3f);
}

TEST_F(DragAndBounce, MoreCharactersThanPlacesPlacesWhatFitsAndSaysSo) {
  handler->spawnableObjects = {Character("A"), Character("B"), Character("C")};
  Places(2);
  handler->StartGame();
  // The handler places two and reports the shortage instead of putting two characters in one
  // place.
  EXPECT_EQ(handler->Characters().size(), 2u);
  EXPECT_TRUE(h.LogContains("3 characters for 2 places"));
}

TEST_F(DragAndBounce, WallsStandJustOutsideTheScreen) {
  auto* g = GameObject::Create("Walls");
  g->SetActive(false);
  auto* walls = g->AddComponent<ScreenColliderHandler>();
  walls->tagOnColliders = "Toy";
  walls->_topColliderExtraOffset = 1.5f;
  g->SetActive(true);
  // The camera's half height of 6 times the 16:9 aspect gives a half width of about 10.667.
  const float X = 6.0f * 16 / 9;
  EXPECT_NEAR(walls->ScreenXDistance(), X, 1e-3f);
  EXPECT_NEAR(walls->ScreenYDistance(), 6, 1e-4f);
  struct Case {
    Side side;
    Vector3 at;
    Vector2 size;
  };
  // Walls are 4 thick, so a centre 2 beyond the edge puts the inner face on the edge: the bottom
  // at -(6 + 2) = -8. The top adds its extra offset: 6 + 1.5 + 2 = 9.5.
  for (const Case& c : std::vector<Case>{{Side::Top, {0, 9.5f, 0}, {2 * X, 4}},
                                          {Side::Bottom, {0, -8, 0}, {2 * X, 4}},
                                          {Side::Left, {-(X + 2), 0, 0}, {4, 20}},
                                          {Side::Right, {X + 2, 0, 0}, {4, 20}}}) {
    SCOPED_TRACE(static_cast<int>(c.side));
    BoxCollider2D* w = walls->Wall(c.side);
    ASSERT_NE(w, nullptr);
    EXPECT_LT(Vec3::Distance(w->transform()->position(), c.at), 1e-3f);
    EXPECT_NEAR(w->size().x, c.size.x, 1e-3f);
    EXPECT_NEAR(w->size().y, c.size.y, 1e-3f);
    EXPECT_EQ(w->gameObject()->tag(), ScreenColliderHandler::WALL_TAG);
    // Two tags are in play: the object's own is the fixed wall tag, while the relay compares the
    // one set on the walls.
    EXPECT_EQ(w->GetComponent<RigidBody2DCollisions>()->_tagToCompare, "Toy");
  }
  EXPECT_NEAR(walls->Wall(Side::Right)->transform()->position().x, 12.667f, 1e-3f);

  // The amount is added along the world axis, not outwards: -1 takes the left wall further out,
  // while +0.5 brings the bottom wall inwards, from -8 to -7.5.
  walls->MoveCollider(Side::Left, -1);
  walls->MoveCollider(Side::Bottom, 0.5f);
  EXPECT_NEAR(walls->Wall(Side::Left)->transform()->position().x, -(X + 3), 1e-3f);
  EXPECT_NEAR(walls->Wall(Side::Bottom)->transform()->position().y, -7.5f, 1e-3f);
  walls->SetColliderActive(Side::Top, false);
  EXPECT_FALSE(walls->Wall(Side::Top)->enabled());
  auto bouncy = std::make_shared<PhysicsMaterial2D>("Bouncy", 0.1f, 0.9f);
  handler->physicMaterial = bouncy;
  handler->spawnableObjects = {Character("A")};
  Places(1);
  // Nothing here links the handler to the walls, yet starting the game gives all four its
  // material, including the top one that was just disabled.
  handler->StartGame();
  for (Side s : {Side::Top, Side::Bottom, Side::Left, Side::Right}) EXPECT_EQ(walls->Wall(s)->sharedMaterial(), bouncy);

  // Touches are held a unit inside the screen.
  struct Touch {
    Vector2 screen;
    Vector2 world;
  };
  // The last touch is held on one axis only: 960 of 1280 is half of X and stays, while 700 of 720
  // is y = 5.67 and is held at 5.
  for (const Touch& t : std::vector<Touch>{{{640, 360}, {0, 0}}, {{0, 0}, {1 - X, -5}}, {{1280, 720}, {X - 1, 5}}, {{960, 700}, {X / 2, 5}}}) {
    const Vector3 p = walls->GetInputPositionWithinScreenBounds(t.screen);
    EXPECT_NEAR(p.x, t.world.x, 0.02f) << t.screen.x << ", " << t.screen.y;
    EXPECT_NEAR(p.y, t.world.y, 0.02f) << t.screen.x << ", " << t.screen.y;
    EXPECT_EQ(p.z, 0.0f);
  }
}

TEST_F(DragAndBounce, AKnockPlaysAHitOnlyFromTenAndNotOverAnotherHit) {
  DragAndBounce_Object* bun = One();
  GameObject* g = bun->gameObject();
  auto* body = g->GetComponent<Rigidbody2D>();
  int hits = 0;
  handler->onHitEvent.AddListener(handler, [&] { ++hits; });
  body->set_velocity({9.9f, 0});
  // The object notes its velocity during a step, so without this one OnHit would judge the earlier
  // speed.
  h.Step();
  bun->OnHit();
  EXPECT_TRUE(Is(g, "Idle"));
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(handler->SoundsPlayed(), 0);
  // A 6-8-10 triangle: neither part reaches 10 but the speed does, so the limit applies to the
  // length and includes 10 itself.
  body->set_velocity({6, 8});
  h.Step();
  EXPECT_NEAR(glm::length(bun->VelocityBeforeImpact()), 10, 1e-3f);
  bun->OnHit();
  h.Step();
  EXPECT_TRUE(Is(g, "Hit"));
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(handler->SoundsPlayed(), 1);
  // The first hit is still playing, so neither animation nor sound starts again.
  bun->OnHit();
  EXPECT_EQ(handler->SoundsPlayed(), 1) << "no sound over a hit that plays";
  EXPECT_EQ(hits, 2) << "the event is told all the same";
}

TEST_F(DragAndBounce, ATapDuringAMoveChangesNothingAndExpressionsWaitForHitsAndMoves) {
  DragAndBounce_Object* bun = One();
  GameObject* g = bun->gameObject();
  int taps = 0;
  handler->onTapEvent.AddListener(handler, [&] { ++taps; });
  bun->OnTap();
  h.Step();
  EXPECT_TRUE(Is(g, "Move"));
  EXPECT_EQ(handler->SoundsPlayed(), 1);
  // The move lasts 0.5 s, so the second tap falls in the middle of it.
  h.Advance(0.2);
  bun->OnTap();
  h.Step();
  EXPECT_EQ(handler->SoundsPlayed(), 1);
  // The tap event is raised for both taps, even though the second one started nothing.
  EXPECT_EQ(taps, 2);
  handler->PlayRandomExpressionAnimation(g);
  h.Step();
  EXPECT_TRUE(Is(g, "Move")) << "no expression over a move";
  // Past the end of the move, and well short of the five seconds after which the character would
  // smile by itself.
  h.Advance(0.6);
  ASSERT_TRUE(Is(g, "Idle"));
  handler->PlayRandomExpressionAnimation(g);
  h.Step();
  EXPECT_TRUE(Is(g, "Smile"));
  EXPECT_EQ(handler->SoundsPlayed(), 1) << "expressions are silent";
  // Something without an animator plays nothing.
  handler->PlayMovingAnimation(GameObject::Create("Plain"));
  EXPECT_EQ(handler->SoundsPlayed(), 1);
}

TEST_F(DragAndBounce, ACharacterSmilesAtStartThenEveryFiveToEightSeconds) {
  handler->spawnableObjects = {Character("Bun")};
  Places(1);
  handler->StartGame();
  h.Step(2);
  GameObject* g = handler->Characters().at(0).get();
  auto* bun = g->GetComponent<DragAndBounce_Object>();
  EXPECT_TRUE(Is(g, "Smile"));
  const int every = bun->IdleSeconds();
  EXPECT_GE(every, 5);
  EXPECT_LE(every, 8);
  h.Advance(1.0);
  EXPECT_TRUE(Is(g, "Idle"));
  // Stops 0.2 s before the next smile is due, and the following 0.4 s ends 0.2 s after it. With an
  // interval of 5 that is 4.8 s and 5.2 s, the latter still inside the 0.5 s smile.
  h.Advance(every - 1.0 - 0.2);
  EXPECT_TRUE(Is(g, "Idle"));
  h.Advance(0.4);
  EXPECT_TRUE(Is(g, "Smile"));
}

TEST_F(DragAndBounce, AFingerPullsTheBodyItTouchesOnASpringUntilItLetsGo) {
  DragAndBounce_Object* bun = One();
  Rigidbody2D* body = bun->GetComponent<Rigidbody2D>();
  auto* target = GameObject::Create("Touches")->AddComponent<DragTarget>();
  target->drawDebugLine = false;
  target->damping = 0.8f;
  target->frequency = 4;
  int down = 0, drag = 0, up = 0;
  target->onPointerDownEvent.AddListener(target, [&] { ++down; });
  target->onDragEvent.AddListener(target, [&] { ++drag; });
  target->onPointerUpEvent.AddListener(target, [&] { ++up; });
  // DragTarget takes screen points, so the test's world positions go through the camera first.
  auto screen = [&](Vector3 w) {
    const Vector3 p = camera->WorldToScreenPoint(w);
    return Vector2{p.x, p.y};
  };
  // Empty space, and a collider without a body, take nothing.
  auto* post = GameObject::Create("Post");
  post->transform()->set_position({5, -3, 0});
  post->AddComponent<BoxCollider2D>()->set_size({1, 1});
  for (Vector3 at : {Vector3{-5, -4, 0}, Vector3{5, -3, 0}}) {
    target->PointerDown(screen(at));
    target->Drag(screen(at + Vector3{1, 0, 0}));
    EXPECT_EQ(target->joint(), nullptr);
    target->PointerUp();
  }
  EXPECT_EQ(down, 0);
  EXPECT_EQ(drag, 0);
  // Letting go is told even when nothing was held, unlike the press and the drag.
  EXPECT_EQ(up, 2);

  const Vector3 start = bun->transform()->position();
  // Grabbed a little off the centre, to show that the spring holds the body at the point touched.
  target->PointerDown(screen(start + Vector3{0.2f, 0.1f, 0}));
  ASSERT_NE(target->joint(), nullptr);
  EXPECT_EQ(target->joint()->gameObject(), bun->gameObject());
  EXPECT_NEAR(target->joint()->dampingRatio(), 0.8f, 1e-5f);
  EXPECT_NEAR(target->joint()->frequency(), 4, 1e-5f);
  EXPECT_EQ(down, 1);
  for (int i = 0; i < 60; ++i) {
    target->Drag(screen(start + Vector3{4, 2, 0}));
    h.Step();
  }
  EXPECT_EQ(drag, 60);
  // The finger ends 4 right and 2 up. The body was held 0.2 and 0.1 off its centre, so the centre
  // comes to rest near 3.8 and 1.9.
  EXPECT_LT(Vec3::Distance(body->transform()->position(), start + Vector3{3.8f, 1.9f, 0}), 0.5f) << "pulled to the finger";
  target->PointerUp();
  // The joint is looked for a step after the release, by when it must be gone from the body.
  h.Step();
  EXPECT_EQ(bun->GetComponent<TargetJoint2D>(), nullptr);
  EXPECT_EQ(up, 3);
}

TEST_F(DragAndBounce, CollisionsAreToldOnlyBetweenRelaysOfOneTagAndHardOnesAsImpacts) {
  struct Case {
    const char* otherTag;
    float speed;
    int enters, impacts;
  };
  // The same tag at 12 is an impact and at 4 a plain contact; a different tag is told nothing even
  // at 12.
  for (const Case& c : std::vector<Case>{{"Toy", 12, 1, 1}, {"Toy", 4, 1, 0}, {"Other", 12, 0, 0}}) {
    SCOPED_TRACE(std::string(c.otherTag) + " " + std::to_string(c.speed));
    auto* wall = GameObject::Create("Wall");
    wall->transform()->set_position({3, 0, 0});
    wall->AddComponent<BoxCollider2D>()->set_size({1, 6});
    auto* relay = wall->AddComponent<RigidBody2DCollisions>();
    relay->SetTag("Toy");
    int enters = 0, impacts = 0;
    relay->OnCollisionEnter.AddListener(relay, [&](const Collision2D&) { ++enters; });
    relay->OnImpactEvent.AddListener(relay, [&](const Collision2D&) { ++impacts; });
    auto* ball = GameObject::Create("Ball");
    auto* body = ball->AddComponent<Rigidbody2D>();
    body->set_gravityScale(0);
    ball->AddComponent<CircleCollider2D>()->set_radius(0.5f);
    ball->AddComponent<RigidBody2DCollisions>()->SetTag(c.otherTag);
    h.Step();
    body->set_velocity({c.speed, 0});
    // The ball touches when its centre reaches x = 2 (wall face at 2.5, radius 0.5): after 0.17 s
    // at speed 12 and 0.5 s at speed 4, both within this wait.
    h.Advance(0.6);
    EXPECT_EQ(enters, c.enters);
    EXPECT_EQ(impacts, c.impacts);
    // Removed before the loop goes on: the listeners refer to this round's counters, and a wall
    // left behind would stand in the next ball's way.
    Destroy(wall);
    Destroy(ball);
    h.Step();
  }
}

}  // namespace
