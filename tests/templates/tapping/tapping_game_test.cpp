// The tapping template: pictures stepping through their sets, taps to burst, spawns at the
// screen edges and on the splines from a fixed seed, the tutorial gate.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "templates/tapping/TappingGameHandler.h"
#include "templates/tapping/TappingGamePathFollower.h"
#include "engine/core/random.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
namespace T = game::MavoBase::GameTemplates::TappingGame::Scripts;

namespace {

// Opens the protected parts and counts the sparkles.
class TestHandler : public T::TappingGameHandler {
 public:
  int lightPlays = 0;
  // Counts the request and then passes it on, so the real light still plays and can be checked
  // too.
  void PlayLightParticle(engine::Transform* at) override {
    ++lightPlays;
    TappingGameHandler::PlayLightParticle(at);
  }
  // The handler hands the new follower back through the reference argument. No frame has passed on
  // return, so the follower's start has not run yet.
  GameObject* Spawn() {
    GameObject* obj = nullptr;
    SpawningLogicAtRandomEdge(obj);
    return obj;
  }
  std::shared_ptr<Sprite> Assign() { return AssignSprite(); }
  // Gives the index of the set holding the picture, not the picture's place within it; -1 means no
  // set has it.
  int IndexOf(const std::shared_ptr<Sprite>& s) const { return GetSpriteIndex(s); }
};

// The pictures are told apart by pointer, so each call must make a new sprite.
std::shared_ptr<Sprite> MakeSprite() { return Sprite::Create(Texture2D::Create(4, 4), Rect(0, 0, 4, 4)); }

struct Parts {
  bool picture = true, trail = true;
};

// The follower template as a scene would give it: controller, picture, trail, sorting group,
// the picture's taps and the controller's end wired to the follower.
Prefab FollowerTemplate(Parts parts = {}) {
  // The flags are captured by value because the builder is used after this function has returned.
  return Prefab("Follower", [parts] {
    auto* g = GameObject::Create("Follower");
    auto* controller = g->AddComponent<splines::SplineController>();
    controller->joinFromCurrentPosition = true;
    auto* group = g->AddComponent<SortingGroup>();
    TrailRenderer* trail = parts.trail ? g->AddComponent<TrailRenderer>() : nullptr;
    if (trail) trail->time = 0.4f;
    SpriteRenderer* picture = nullptr;
    // The picture sits on a child, so it can be offset from the follower that rides the spline.
    if (parts.picture) picture = GameObject::Create("Picture", g->transform())->AddComponent<SpriteRenderer>();
    auto* f = g->AddComponent<T::TappingGamePathFollower>();
    // A part left out is passed as null, which the follower has to cope with.
    f->SetParts(controller, picture, trail, group);
    controller->onEndReached.AddPersistentListener<T::TappingGamePathFollower>(
        f, [](T::TappingGamePathFollower& self) { self.OnReachedEnd(); });
    return g;
  });
}

class Tapping : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(1280, 720);
    engine::test::MainCamera();
    // The camera shows 5 units above and below its centre; at 1280 by 720 that makes 5 * 1280 /
    // 720, about 8.89, to each side.
    halfWidth = 5 * 1280.0f / 720;

    auto* g = GameObject::Create("TappingGame");
    handler = g->AddComponent<TestHandler>();
    handler->spawnableObject = FollowerTemplate();
    for (int s = 0; s < 3; ++s) {
      std::vector<std::shared_ptr<Sprite>> set;
      for (int i = 0; i < 3; ++i) set.push_back(MakeSprite());
      handler->spriteSets.push_back({set});
    }
    for (int i = 0; i < 3; ++i) {
      auto* s = GameObject::Create("Curve" + std::to_string(i))->AddComponent<splines::Spline>();
      // Curve i runs at height i and ends at x = 12, past the right screen edge at about 8.89.
      s->points = {{-3, float(i), 0}, {0, float(i) + 1, 0}, {3, float(i), 0}, {12, float(i), 0}};
      handler->curves.emplace_back(s);
    }
    // Both gradients hold one colour from end to end, so a sample at any point tells which one a
    // follower was given.
    Gradient red({{Color(1, 0, 0, 1), 0}, {Color(1, 0, 0, 1), 1}}, {});
    Gradient blue({{Color(0, 0, 1, 1), 0}, {Color(0, 0, 1, 1), 1}}, {});
    handler->trailGradients = {red, blue};
    light = GameObject::Create("Light", g->transform())->AddComponent<ParticleSystem>();
    burst = GameObject::Create("Burst", g->transform())->AddComponent<ParticleSystem>();
    for (ParticleSystem* p : {light, burst}) {
      p->main.playOnAwake = false;
      p->main.loop = false;
      p->main.duration = 0.2f;
      p->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);  // it woke playing
    }
    handler->SetParticles(light, burst);
    h.Step();
  }

  // Inactive followers count by default, because one that has finished its spline is switched off
  // but stays a child of the handler.
  std::vector<T::TappingGamePathFollower*> Followers(bool includeInactive = true) {
    return handler->GetComponentsInChildren<T::TappingGamePathFollower>(includeInactive);
  }
  SpriteRenderer* PictureOf(T::TappingGamePathFollower* f) { return f->GetComponentInChildren<SpriteRenderer>(true); }

  test::Harness h;
  TestHandler* handler = nullptr;
  ParticleSystem* light = nullptr;
  ParticleSystem* burst = nullptr;
  float halfWidth = 0;
};

TEST_F(Tapping, EachTapStepsThePictureToTheNextSetAndWrapsAround) {
  auto* r = GameObject::Create("Picture")->AddComponent<SpriteRenderer>();
  const auto& sets = handler->spriteSets;
  struct Case {
    const char* what;
    std::shared_ptr<Sprite> current;
    int wantSet;
  };
  for (const Case& c : {Case{"first set", sets[0].sprites[1], 1}, Case{"middle set", sets[1].sprites[2], 2},
                        Case{"last set wraps", sets[2].sprites[0], 0}, Case{"in no set", MakeSprite(), 0},
                        Case{"no picture", nullptr, 0}}) {
    std::set<Sprite*> seen;
    for (int i = 0; i < 60; ++i) {
      // Put back each round, since ChangeTheSprite steps on from whatever the renderer shows.
      r->set_sprite(c.current);
      handler->ChangeTheSprite(r);
      EXPECT_EQ(handler->IndexOf(r->sprite()), c.wantSet) << c.what;
      seen.insert(r->sprite().get());
    }
    // Sixty draws leave practically no chance of missing one of three pictures.
    EXPECT_EQ(seen.size(), 3u) << c.what << ": any picture of the set";
  }
  EXPECT_EQ(handler->IndexOf(MakeSprite()), -1);
  EXPECT_EQ(handler->IndexOf(nullptr), -1);
  // A spawn's picture: any set, any picture.
  std::set<int> setsSeen;
  for (int i = 0; i < 60; ++i) setsSeen.insert(handler->IndexOf(handler->Assign()));
  EXPECT_EQ(setsSeen, (std::set<int>{0, 1, 2}));
}

TEST_F(Tapping, ThreeOrFourTapsBurstAFollowerWithASparkleForEachTapBefore) {
  std::map<int, int> maxTapsSeen;
  int tapEvents = 0;
  handler->onTapOnTheFollower.AddListener(handler, [&] { ++tapEvents; });
  // Sixteen followers make it very likely that both limits, three and four, turn up.
  for (int n = 0; n < 16; ++n) {
    GameObject* obj = handler->Spawn();
    h.Step();  // its start
    auto* f = obj->GetComponent<T::TappingGamePathFollower>();
    SpriteRenderer* picture = PictureOf(f);
    // Starting in set 0 puts tap n in set n % 3: four taps give sets 1, 2, 0, 1.
    picture->set_sprite(handler->spriteSets[0].sprites[0]);
    const int maxTaps = f->MaxTaps();
    ASSERT_TRUE(maxTaps == 3 || maxTaps == 4) << maxTaps;
    ++maxTapsSeen[maxTaps];
    handler->lightPlays = 0;
    tapEvents = 0;
    // The Ref turns false once the object is destroyed, which the raw pointer could not tell.
    Ref<GameObject> alive = obj;
    for (int tap = 1; tap <= maxTaps; ++tap) {
      // Cleared before each tap, so that isPlaying speaks for this tap alone and not for the
      // previous follower's burst.
      burst->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
      f->OnTap(picture);
      EXPECT_EQ(handler->IndexOf(picture->sprite()), tap % 3) << "the picture moves on, the last tap too";
      EXPECT_EQ(tapEvents, tap);
      // The last tap plays the burst instead of the light: with a limit of three the count goes 1,
      // 2, 2.
      EXPECT_EQ(handler->lightPlays, std::min(tap, maxTaps - 1));
      EXPECT_EQ(burst->isPlaying(), tap == maxTaps);
      // A burst follower is removed only as the frame goes on, so its fate is read after a step.
      h.Step();
      EXPECT_EQ(static_cast<bool>(alive), tap < maxTaps) << "tap " << tap << " of " << maxTaps;
    }
  }
  EXPECT_GT(maxTapsSeen[3], 0);
  EXPECT_GT(maxTapsSeen[4], 0);
}

TEST_F(Tapping, SparklesAndBurstsPlayWhereThePictureIs) {
  GameObject* obj = handler->Spawn();
  obj->transform()->set_position({2, -1, 0});
  h.Step();
  auto* f = obj->GetComponent<T::TappingGamePathFollower>();
  // Holds the follower at (2, -1), so the picture's offset of (0.5, 0.5) puts the effects at (2.5,
  // -0.5).
  f->GetComponent<splines::SplineController>()->Stop();
  SpriteRenderer* picture = PictureOf(f);
  picture->transform()->set_localPosition({0.5f, 0.5f, 0});
  f->OnTap(picture);
  EXPECT_TRUE(light->isPlaying());
  EXPECT_NEAR(light->transform()->position().x, 2.5f, 1e-4f);
  EXPECT_NEAR(light->transform()->position().y, -0.5f, 1e-4f);
  while (f->TapsCount() < f->MaxTaps()) f->OnTap(picture);
  EXPECT_TRUE(burst->isPlaying());
  EXPECT_NEAR(burst->transform()->position().x, 2.5f, 1e-4f);
  // A burst follower takes no more taps while it waits to go.
  int events = 0;
  // Added only now, so the taps that led to the burst are not counted.
  handler->onTapOnTheFollower.AddListener(handler, [&] { ++events; });
  // No step comes between the burst and this tap; after one, the follower would be gone and f
  // invalid.
  f->OnTap(picture);
  EXPECT_EQ(events, 0);
}

TEST_F(Tapping, ATapBeforeTheFollowersStartStillNeedsThreeOrFour) {
  GameObject* obj = handler->Spawn();
  auto* f = obj->GetComponent<T::TappingGamePathFollower>();
  // The start has not run, so the tap itself has to draw the limit before comparing against it.
  f->OnTap(PictureOf(f));
  EXPECT_TRUE(f->MaxTaps() == 3 || f->MaxTaps() == 4);
  const int maxTaps = f->MaxTaps();
  // Runs the start, which may neither draw a new limit nor reset the tap already counted.
  h.Step();
  EXPECT_EQ(f->MaxTaps(), maxTaps) << "its start keeps the draw";
  EXPECT_EQ(f->TapsCount(), 1);
  Ref<GameObject> alive = obj;
  EXPECT_TRUE(alive);
}

TEST_F(Tapping, WithoutParticlesTapsStillChangePicturesAndRemoveFollowers) {
  handler->SetParticles(nullptr, nullptr);
  GameObject* obj = handler->Spawn();
  h.Step();
  auto* f = obj->GetComponent<T::TappingGamePathFollower>();
  SpriteRenderer* picture = PictureOf(f);
  Ref<GameObject> alive = obj;
  for (int i = 0; i < f->MaxTaps(); ++i) {
    auto before = picture->sprite();
    f->OnTap(picture);
    // Each tap moves to another set, so with three sets the picture can never stay the same.
    EXPECT_NE(picture->sprite(), before);
  }
  h.Step();
  EXPECT_FALSE(alive);
  // Both systems still exist in the scene; the handler has merely been told to use none.
  EXPECT_FALSE(light->isPlaying());
  EXPECT_FALSE(burst->isPlaying());
}

TEST_F(Tapping, SpawnsLieOnTheScreenEdgesFromAFixedSeed) {
  auto spawnPoints = [&](uint32_t seed) {
    // Seeded inside the helper, so each run begins from the same state whatever was drawn before
    // it.
    Random::InitState(seed);
    std::vector<Vector3> out;
    for (int i = 0; i < 200; ++i) {
      GameObject* obj = handler->Spawn();
      EXPECT_EQ(obj->transform()->parent(), handler->transform());
      out.push_back(obj->transform()->position());
      Destroy(obj);
    }
    return out;
  };
  std::vector<Vector3> points = spawnPoints(7);
  std::map<std::string, int> edges;
  for (Vector3 p : points) {
    const float e = 1e-3f;
    EXPECT_NEAR(p.z, -10, e) << "the screen point at depth 0 lies in the camera's plane";
    EXPECT_GE(p.x, -halfWidth - e);
    EXPECT_LE(p.x, halfWidth + e);
    EXPECT_GE(p.y, -5 - e);
    EXPECT_LE(p.y, 5 + e);
    // A corner lies on two edges; this order counts it once, as top or bottom.
    if (std::abs(p.y - 5) < e) ++edges["top"];
    else if (std::abs(p.y + 5) < e) ++edges["bottom"];
    else if (std::abs(p.x + halfWidth) < e) ++edges["left"];
    else if (std::abs(p.x - halfWidth) < e) ++edges["right"];
    else ADD_FAILURE() << "off the edges: " << p.x << "," << p.y;
  }
  // An even spread would put about 50 of the 200 points on each edge, so 20 leaves wide room.
  for (const char* edge : {"top", "bottom", "left", "right"}) EXPECT_GT(edges[edge], 20) << edge;
  // The same seed, the same points.
  std::vector<Vector3> again = spawnPoints(7);
  ASSERT_EQ(again.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(again[i], points[i]);
  EXPECT_NE(spawnPoints(8), points);
}

TEST_F(Tapping, SpawnsComeEveryTwoSecondsOnRandomSplinesAtSpeedsFromSixToTen) {
  auto run = [&](uint32_t seed) {
    // Destroyed at once, not at the end of the frame, because the count below expects a single
    // follower within this same frame.
    for (auto* f : Followers()) DestroyImmediate(f->gameObject());
    Random::InitState(seed);
    auto* g = handler->gameObject();
    (void)g;
    std::vector<std::pair<splines::Spline*, float>> rides;
    handler->StartGame();
    EXPECT_EQ(Followers().size(), 1u) << "the first comes at once";
    h.Advance(1.9);
    EXPECT_EQ(Followers().size(), 1u);
    h.Advance(0.2);
    EXPECT_EQ(Followers().size(), 2u);
    // Brings the clock to 10.1 s, so followers have come at 0, 2, 4, 6, 8 and 10 seconds: six in
    // all.
    h.Advance(2 * 4);
    for (auto* f : Followers()) {
      auto* c = f->GetComponent<splines::SplineController>();
      rides.emplace_back(c->spline(), c->speed);
    }
    // Ends this run's spawner; otherwise the next run would have two of them spawning. The
    // followers themselves stay, and the checks after the second run read them.
    handler->StopAllCoroutines();
    return rides;
  };
  auto rides = run(3);
  ASSERT_EQ(rides.size(), 6u);
  std::set<splines::Spline*> used;
  for (auto& [s, speed] : rides) {
    used.insert(s);
    EXPECT_GE(speed, 6);
    EXPECT_LE(speed, 10);
  }
  // Six even draws would miss one of three curves about one time in four, so this rests on the
  // seed. A change in the number or order of random draws may call for another seed.
  EXPECT_EQ(used.size(), 3u) << "every curve gets used";
  EXPECT_EQ(run(3), rides) << "the same seed, the same rides";
  // Each follower gets a trail colour of the list and a picture of a set.
  for (auto* f : Followers()) {
    Color c = f->GetComponent<TrailRenderer>()->colorGradient.Evaluate(0.5f);
    EXPECT_TRUE(c == Color(1, 0, 0, 1) || c == Color(0, 0, 1, 1));
    EXPECT_GE(handler->IndexOf(PictureOf(f)->sprite()), 0);
  }
}

TEST_F(Tapping, TheTutorialGatesTheGameOnceButStartGameAlwaysAddsASpawner) {
  h.Advance(3);
  EXPECT_TRUE(Followers().empty()) << "nothing comes during the tutorial";
  EXPECT_TRUE(handler->IsTutorialOn());
  handler->StopTutorialAndStartGame();
  // The second call must do nothing, as the tutorial is already over; a second spawner would show
  // as two followers below.
  handler->StopTutorialAndStartGame();
  EXPECT_FALSE(handler->IsTutorialOn());
  EXPECT_EQ(Followers().size(), 1u);
  h.Advance(2.05);
  EXPECT_EQ(Followers().size(), 2u);
  handler->StartGame();
  EXPECT_EQ(Followers().size(), 3u);
  h.Advance(2.05);
  // The first spawner is due again at 4 s and the second, started at 2.05 s, at 4.05 s. Both fall
  // before 4.1 s, so three followers become five.
  EXPECT_EQ(Followers().size(), 5u);
}

TEST_F(Tapping, NewerFollowersDrawOverOlderOnes) {
  std::vector<int> orders;
  for (int i = 0; i < 3; ++i) {
    GameObject* obj = handler->Spawn();
    h.Step();
    orders.push_back(obj->GetComponent<SortingGroup>()->sortingOrder);
  }
  // The first follower gets 2 and each later one a step more; an extra spawn earlier in this test
  // would shift the numbers.
  EXPECT_EQ(orders, (std::vector<int>{2, 3, 4}));
}

TEST_F(Tapping, AFollowerAtTheEndOfItsSplineStaysInactive) {
  GameObject* obj = handler->Spawn();
  auto* f = obj->GetComponent<T::TappingGamePathFollower>();
  // The curve is chosen by hand, so the end point is known: curve 0 finishes at x = 12.
  f->SetUpThePathFollower(handler->Assign(), handler->curves[0].get(), Gradient());
  h.Advance(10);
  Ref<GameObject> alive = obj;
  ASSERT_TRUE(alive);
  // Reaching the end only switches the follower off. It is neither destroyed nor moved to another
  // parent, unlike one that is tapped until it bursts.
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(obj->transform()->parent(), handler->transform());
  EXPECT_NEAR(obj->transform()->position().x, 12, 1e-3f);
}

TEST_F(Tapping, MissingTrailOrPictureIsSkippedAndTheFollowerStillRides) {
  for (Parts parts : {Parts{false, true}, Parts{true, false}, Parts{false, false}}) {
    // Replaces the fixture's template, so the next Spawn builds a follower without the chosen
    // parts.
    handler->spawnableObject = FollowerTemplate(parts);
    GameObject* obj = handler->Spawn();
    auto* f = obj->GetComponent<T::TappingGamePathFollower>();
    // Called before the follower's start has run, so the ride must be set up without relying on
    // it.
    f->SetUpThePathFollower(handler->Assign(), handler->curves[1].get(), handler->trailGradients[0]);
    auto* c = obj->GetComponent<splines::SplineController>();
    EXPECT_EQ(c->spline(), handler->curves[1].get());
    EXPECT_TRUE(c->isMoving);
    h.Step(5);
    EXPECT_GT(c->position(), 0);
  }
}

}  // namespace
