/*
 * Drives particle systems through simulated time and checks how many particles live, where they
 * are, and how they look and are drawn. Each test gets a plain system from the fixture, changes
 * the settings it is about, then either lets the system emit as time advances or calls Emit for an
 * exact number. Counts and colours are read from the system itself, while the drawing tests read
 * the last rendered frame, so they need a step first. Expected values come from rate, lifetime and
 * speed, with some room where a frame's length matters.
 */
#include "render_fixture.h"

using namespace engine;

namespace {
class Particles : public rendertest::RenderScene {
 protected:
  // With `playOnAwake` the system is already playing when this returns, because the build scope
  // ends here. No speed, no shape and a one-second lifetime keep particles where they were born
  // and make the counts easy to work out.
  ParticleSystem* Make(const std::string& name = "fx", bool playOnAwake = true, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    BuildScope scope;  // fields before Awake/OnEnable, as a scene builder sets them
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = playOnAwake;
    ps->main.startSpeed = 0.0f;
    ps->main.startLifetime = 1.0f;
    ps->shape.enabled = false;
    return ps;
  }
};
}  // namespace

TEST_F(Particles, RateKeepsAboutRateTimesLifetimeAlive) {
  ParticleSystem* ps = Make();
  ps->emission.rateOverTime = 10.0f;
  struct Check {
    double at;
    int lo, hi;
  };
  // Seconds since start, then seconds after Stop.
  const Check running[] = {{0.5, 4, 6}, {1.0, 9, 11}, {2.0, 9, 11}, {3.0, 9, 11}};
  double t = 0;
  for (const auto& c : running) {
    // Advance takes a duration, so the time already passed is subtracted. At 10 a second and one
    // second of life, 0.5 s gives about 5 alive and from 1 s on births and deaths balance at about
    // 10; one either way allows for frame boundaries.
    h.Advance(c.at - t);
    t = c.at;
    EXPECT_GE(ps->particleCount(), c.lo) << "at " << c.at;
    EXPECT_LE(ps->particleCount(), c.hi) << "at " << c.at;
    EXPECT_TRUE(ps->isPlaying());
  }
  // Stop ends playing and emitting at once but leaves the living particles to age. Half are gone
  // 0.5 s later, and all after 1.1 s, past the one-second lifetime.
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsAlive());
  h.Advance(0.5);
  EXPECT_GE(ps->particleCount(), 4);
  EXPECT_LE(ps->particleCount(), 6);
  h.Advance(0.6);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(Particles, BurstsFireAtTheirTimesAndCycles) {
  ParticleSystem* ps = Make();
  ps->emission.rateOverTime = 0.0f;
  // Five at the start, then three at 0.5 s and three more 0.1 s later, giving 5, 8 and 11. The
  // three-second lifetime keeps them all alive while they are counted.
  ps->emission.bursts = {ParticleBurst(0.0f, 5.0f), ParticleBurst(0.5f, 3.0f, 2, 0.1f)};
  ps->main.duration = 1.0f;
  ps->main.loop = false;
  ps->main.startLifetime = 3.0f;
  h.Step();
  EXPECT_EQ(ps->particleCount(), 5);
  h.Advance(0.5);
  EXPECT_EQ(ps->particleCount(), 8);
  h.Advance(0.1);
  EXPECT_EQ(ps->particleCount(), 11);
  h.Advance(0.5);
  EXPECT_EQ(ps->particleCount(), 11);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());  // until the last particle is gone
  // The last burst comes at about 0.6 s and lives 3 s, so the end is due near 3.6 s, well within
  // the limit.
  EXPECT_TRUE(h.StepUntil([&] { return !ps->isPlaying(); }, 4));
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_GE(Time::time(), 3.0);
}

TEST_F(Particles, LoopingBurstsRepeatEveryCycle) {
  ParticleSystem* ps = Make();
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {ParticleBurst(0.1f, 2.0f)};
  ps->main.duration = 0.5f;
  // Outlasts the test, so the count is the total emitted: four bursts of two, with the next not
  // due until 2.1 s.
  ps->main.startLifetime = 10.0f;
  h.Advance(2.05);  // cycles starting at 0, 0.5, 1, 1.5, 2 fired at +0.1 except the last
  EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(Particles, EmitWorksWhileStoppedAndPlayReachesChildren) {
  ParticleSystem* parent = Make("parent", false);
  ParticleSystem* child = Make("child", false, parent->transform());
  h.Step();
  EXPECT_FALSE(parent->isPlaying());
  EXPECT_EQ(parent->particleCount(), 0);
  parent->Emit(7);
  EXPECT_EQ(parent->particleCount(), 7);
  EXPECT_FALSE(parent->isPlaying());
  // Particles age while the system is stopped, so these outlive nothing past their one second.
  h.Advance(1.1);
  EXPECT_EQ(parent->particleCount(), 0);
  parent->Play(false);
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_FALSE(child->isPlaying());
  // Stopped again so that the next Play, this time with its default of including children, starts
  // from rest.
  parent->Stop();
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  EXPECT_TRUE(parent->IsAlive());
  parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(child->isPlaying());
  EXPECT_EQ(child->particleCount(), 0);
  EXPECT_FALSE(parent->IsAlive());
}

TEST_F(Particles, StartColorIsOneColourOrRandomBetweenTwo) {
  ParticleSystem* ps = Make("fx", false);
  ps->main.startColor = Color(0.2f, 0.4f, 0.6f, 1);
  ps->Emit(3);
  for (auto& p : ps->particles()) EXPECT_EQ(p.startColor, Color(0.2f, 0.4f, 0.6f, 1));
  ps->Clear();
  ps->main.startColor = MinMaxGradient(Color::red(), Color::blue());
  ps->Emit(50);
  float lo = 1, hi = 0;
  for (auto& p : ps->particles()) {
    // Red and blue must add up to 1 because one random factor mixes the whole colour: 0.3 gives
    // (0.7, 0, 0.3). A separate draw for each channel would break this.
    EXPECT_NEAR(p.startColor.r + p.startColor.b, 1.0f, 1e-5f);
    EXPECT_EQ(p.startColor.g, 0.0f);
    lo = std::min(lo, p.startColor.r);
    hi = std::max(hi, p.startColor.r);
  }
  EXPECT_LT(lo, 0.2f);
  EXPECT_GT(hi, 0.8f);
}

TEST_F(Particles, ColourOverLifetimeFollowsTheGradient) {
  ParticleSystem* ps = Make("fx", false);
  ps->main.startColor = Color(1, 0, 0, 1);
  ps->colorOverLifetime.enabled = true;
  // The gradient multiplies the start colour. At half its life red is 1 * 0.5 and green stays 0;
  // alpha holds at 1 until 0.8, then falls to 0, so at 0.9 it is 0.5.
  ps->colorOverLifetime.color.SetKeys({{Color::white(), 0}, {Color(0, 0, 0, 1), 1}}, {{1, 0}, {1, 0.8f}, {0, 1}});
  ps->Emit(1);
  h.Advance(0.5);
  Color c = ps->CurrentColor(ps->particles().at(0));
  EXPECT_NEAR(c.r, 0.5f, 0.03f);
  EXPECT_EQ(c.g, 0.0f);
  EXPECT_NEAR(c.a, 1.0f, 1e-5f);
  h.Advance(0.4);
  EXPECT_NEAR(ps->CurrentColor(ps->particles().at(0)).a, 0.5f, 0.1f);
}

TEST_F(Particles, GravityAndSpeedMoveParticles) {
  ParticleSystem* ps = Make("fx", false);
  ps->main.gravityModifier = 1;
  ps->main.startLifetime = 5.0f;
  ps->Emit(1);
  h.Advance(1.0);
  float y = ps->WorldPosition(ps->particles().at(0)).y;
  // Falling for one second covers about 9.81 / 2 = 4.9; the range leaves room for stepping in
  // frames.
  EXPECT_LT(y, -4.8f);
  EXPECT_GT(y, -5.1f);
  ps->Clear();
  ps->main.gravityModifier = 0;
  ps->main.startSpeed = 2.0f;
  ps->shape.enabled = true;
  ps->shape.shapeType = ParticleSystemShapeType::Edge;
  ps->shape.radius = 0;
  ps->Emit(1);
  h.Advance(0.5);
  // Two units a second for half a second is 1.
  EXPECT_NEAR(ps->WorldPosition(ps->particles().at(0)).y, 1.0f, 0.05f);  // edges emit along +y
}

TEST_F(Particles, WorldSpaceParticlesStayBehindLocalOnesFollow) {
  ParticleSystem* local = Make("local", false);
  ParticleSystem* world = Make("world", false);
  world->main.simulationSpace = ParticleSystemSimulationSpace::World;
  local->Emit(1);
  world->Emit(1);
  h.Step();
  local->transform()->set_position({3, 0, 0});
  world->transform()->set_position({3, 0, 0});
  h.Step();
  // The local particle is placed relative to its system and moves with it; the world one keeps its
  // birthplace.
  EXPECT_NEAR(local->WorldPosition(local->particles().at(0)).x, 3.0f, 1e-5f);
  EXPECT_NEAR(world->WorldPosition(world->particles().at(0)).x, 0.0f, 1e-5f);
}

TEST_F(Particles, ScaleFollowsTheHierarchy) {
  auto* parent = GameObject::Create("parent");
  parent->transform()->set_localScale({7, 7, 7});
  ParticleSystem* ps = Make("fx", false, parent->transform());
  ps->main.startSize = 0.5f;
  ps->Emit(1);
  EXPECT_FLOAT_EQ(ps->CurrentSize(ps->particles().at(0)), 3.5f);
  // The same living particle changes size, so the scaling mode is applied when the size is read,
  // not fixed at birth.
  ps->main.scalingMode = ParticleSystemScalingMode::Local;
  EXPECT_FLOAT_EQ(ps->CurrentSize(ps->particles().at(0)), 0.5f);
  ps->main.scalingMode = ParticleSystemScalingMode::Hierarchy;
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps->Clear();
  ps->Emit(1);
  EXPECT_FLOAT_EQ(ps->CurrentSize(ps->particles().at(0)), 3.5f);
}

TEST_F(Particles, BecomingActivePlaysAgainTogglingEnabledOnlyHides) {
  ParticleSystem* ps = Make();
  EXPECT_TRUE(ps->isPlaying());
  h.Advance(0.5);
  int n = ps->particleCount();
  EXPECT_GT(n, 0);
  ps->set_enabled(false);
  h.Step();
  EXPECT_TRUE(DrawOrder().empty());
  ps->set_enabled(true);
  EXPECT_GE(ps->particleCount(), n);  // not restarted
  ps->gameObject()->SetActive(false);
  h.Advance(2);
  EXPECT_GE(ps->particleCount(), n);  // an inactive system does not simulate
  ps->gameObject()->SetActive(true);
  // Becoming active starts over at once: the old particles are dropped and the clock is at 0
  // before a frame runs.
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->time(), 0.0f);
}

TEST_F(Particles, ParticlesAreDrawnAsCameraFacingQuads) {
  ParticleSystem* ps = Make("fx", false);
  ps->main.startSize = 2.0f;
  ps->set_sortingLayerName("Foreground");
  ps->Emit(3);
  camera->transform()->set_eulerAngles({0, 0, 45});
  h.Step();
  const RenderFrame& f = RenderSystem::Get()->frame();
  const DrawItem& d = f.PassFor(camera)->items.at(0);
  // Three particles share one draw item, at six indices for each quad.
  EXPECT_EQ(d.indexCount, 18u);
  EXPECT_EQ(d.key.levels[0].layer, SortingLayer::GetLayerValueFromName("Foreground"));
  Vector3 a = f.vertices[f.indices[d.firstIndex]].position;
  Vector3 b = f.vertices[f.indices[d.firstIndex + 1]].position;
  Vector3 edge = b - a;
  EXPECT_NEAR(glm::length(edge), 2.0f, 1e-4f);
  // The first edge must follow the rolled camera's right axis; a quad aligned to the world would
  // give about 0.71 here.
  EXPECT_NEAR(glm::dot(glm::normalize(edge), camera->transform()->right()), 1.0f, 1e-4f);
  EXPECT_TRUE(ps->isVisible());
}
