/*
 * Simulates particles on the CPU and turns them into camera-facing quads. RenderStep scales the
 * frame time and hands it to Simulate, which ages and moves the living particles, then walks the
 * system's clock and emits through EmitOne. Play, Stop and Pause only change the state that
 * Simulate reads, and Restart rewinds the clock, delay, rate remainder and burst counters
 * together. Particles are stored in the simulation space, so bounds and BuildDrawItems go through
 * WorldPosition and CurrentSize to reach world units.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {

namespace {
constexpr float kGravity = -9.81f;
// Shared by all bursts in one pass of the emission loop, so a tiny repeat interval with endless
// cycles cannot stall a frame.
constexpr int kMaxBurstsPerStep = 10000;
}  // namespace

ParticleSystem::ParticleSystem() { WantRenderStep(); }

void ParticleSystem::OnEnable() {
  // Only becoming active restarts it; toggling `enabled` just shows or hides it.
  bool restart = !everEnabled_ || deactivated_;
  everEnabled_ = true;
  deactivated_ = false;
  if (restart && main.playOnAwake) {
    particles_.clear();
    // Play would return early from Playing and merely resume from Paused; forcing Stopped makes it
    // go through Restart.
    state_ = State::Stopped;
    Play(false);
  }
}

// Records whether the object itself went inactive, as opposed to `enabled` being switched off, so
// that OnEnable can tell the two apart.
void ParticleSystem::OnDisable() { deactivated_ = gameObject() && !gameObject()->activeInHierarchy(); }

void ParticleSystem::Restart() {
  time_ = 0;
  delayLeft_ = std::max(0.0f, main.startDelay);
  rateCarry_ = 0;
  burstFired_.assign(emission.bursts.size(), 0);
  emitting_ = true;
}

// A paused system resumes with its clock intact, a playing one is left alone, and a stopped one
// restarts. Particles still alive from an earlier run are kept.
void ParticleSystem::Play(bool withChildren) {
  auto play = [](ParticleSystem* ps) {
    if (ps->state_ == State::Paused) {
      ps->state_ = State::Playing;
      return;
    }
    if (ps->state_ == State::Playing) return;
    ps->Restart();
    ps->state_ = State::Playing;
  };
  if (withChildren && gameObject()) {
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) play(ps);
  } else {
    play(this);
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  auto stop = [behavior](ParticleSystem* ps) {
    ps->state_ = State::Stopped;
    // Living particles are not touched here unless clearing is asked for: Simulate goes on ageing
    // them in the Stopped state until they die.
    ps->emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->particles_.clear();
  };
  if (withChildren && gameObject()) {
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) stop(ps);
  } else {
    stop(this);
  }
}

void ParticleSystem::Pause(bool withChildren) {
  auto pause = [](ParticleSystem* ps) {
    if (ps->state_ == State::Playing) ps->state_ = State::Paused;
  };
  if (withChildren && gameObject()) {
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) pause(ps);
  } else {
    pause(this);
  }
}

void ParticleSystem::Clear(bool withChildren) {
  if (withChildren && gameObject()) {
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) ps->particles_.clear();
  } else {
    particles_.clear();
  }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  // A playing system counts as alive even with no particles, for example during its start delay; a
  // paused one needs at least one particle.
  auto alive = [](const ParticleSystem* ps) { return ps->state_ == State::Playing || !ps->particles_.empty(); };
  if (withChildren && gameObject()) {
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
      if (alive(ps)) return true;
    return false;
  }
  return alive(this);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

Vector3 ParticleSystem::ScaleOf() const {
  const Transform* t = transform();
  if (!t) return Vector3(1.0f);
  return main.scalingMode == ParticleSystemScalingMode::Hierarchy ? t->lossyScale() : t->localScale();
}

float ParticleSystem::SizeScale() const {
  // Particles are flat in the x-y plane of the 2D cameras: their size follows the x-y scale.
  Vector3 s = ScaleOf();
  // The mean of the two magnitudes, so mirroring does not flip sizes: a scale of (-2, 4, 1) gives
  // 3.
  return (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
  Vector3 pos(0.0f), dir(0, 0, 1);
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ParticleSystemShapeType::Sphere:
      case ParticleSystemShapeType::Hemisphere: {
        pos = Random::insideUnitSphere() * shape.radius;
        if (shape.shapeType == ParticleSystemShapeType::Hemisphere) pos.z = std::fabs(pos.z);
        // Outwards from the centre; a position too close to zero has no usable direction, so a
        // random one stands in.
        dir = glm::length(pos) > 1e-6f ? glm::normalize(pos) : Random::onUnitSphere();
        if (shape.shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::fabs(dir.z);
        break;
      }
      case ParticleSystemShapeType::Cone: {
        Vector2 k = Random::insideUnitCircle();
        pos = Vector3(k * shape.radius, 0.0f);
        // The spread grows with the distance from the axis. At 25 degrees the rim leans by 25,
        // while halfway out tan gives 0.233, about 13 degrees. The clamp keeps the tangent finite
        // and positive.
        float spread = std::tan(glm::radians(Mathf::Clamp(shape.angle, 0.0f, 89.9f)));
        dir = glm::normalize(Vector3(k * spread, 1.0f));
        break;
      }
      case ParticleSystemShapeType::Box:
        pos = Vector3(Random::value() - 0.5f, Random::value() - 0.5f, Random::value() - 0.5f) * shape.scale;
        dir = {0, 0, 1};
        break;
      case ParticleSystemShapeType::Circle: {
        Vector2 k = Random::insideUnitCircle();
        pos = Vector3(k * shape.radius, 0.0f);
        float l = glm::length(k);
        if (l > 1e-6f) {
          dir = Vector3(k / l, 0.0f);
        } else {
          float a = Random::Range(0.0f, 2.0f * Mathf::PI);
          dir = {std::cos(a), std::sin(a), 0.0f};
        }
        break;
      }
      case ParticleSystemShapeType::Edge:
        pos = {Random::Range(-shape.radius, shape.radius), 0.0f, 0.0f};
        dir = {0, 1, 0};
        break;
    }
    // Rotation applies before the offset, so the shape turns about its own origin and
    // shape.position stays unrotated.
    Quaternion q = Quat::Euler(shape.rotation);
    pos = q * pos + shape.position;
    dir = q * dir;
  }
  Particle p;
  // The floor keeps lifetimes above zero, which CurrentColor relies on when it divides age by
  // lifetime.
  p.startLifetime = std::max(1e-4f, main.startLifetime.Evaluate(Random::value()));
  p.remainingLifetime = p.startLifetime;
  p.startSize = main.startSize.Evaluate(Random::value());
  p.startColor = main.startColor.Evaluate(Random::value());
  float speed = main.startSpeed.Evaluate(Random::value());
  const Transform* t = transform();
  // World particles take the transform's pose and scale once, at birth, and then ignore its
  // movement. Local ones stay raw and are transformed each time they are drawn.
  if (main.simulationSpace == ParticleSystemSimulationSpace::World && t) {
    Vector3 s = ScaleOf();
    float k = SizeScale();
    p.position = t->position() + t->rotation() * (pos * s);
    p.velocity = t->rotation() * (dir * speed * k);
    p.startSize *= k;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  particles_.push_back(p);
}

void ParticleSystem::RenderStep(float dt) { Simulate(dt * main.simulationSpeed); }

void ParticleSystem::Simulate(float dt) {
  // Written as a negation so that a NaN step is rejected along with zero and negative ones.
  if (state_ == State::Paused || !(dt > 0)) return;
  // Move and age what exists.
  Vector3 g(0.0f, kGravity * main.gravityModifier, 0.0f);
  if (main.simulationSpace == ParticleSystemSimulationSpace::Local && transform()) {
    // Local particles feel world gravity in local units (their drawing scales them back).
    Vector3 s = ScaleOf();
    Vector3 safe(std::fabs(s.x) > 1e-6f ? s.x : 1.0f, std::fabs(s.y) > 1e-6f ? s.y : 1.0f,
                 std::fabs(s.z) > 1e-6f ? s.z : 1.0f);
    // The inverse of WorldPosition's rotation and scale. With a uniform scale of 2, -9.81 becomes
    // -4.905 here and is doubled again on drawing.
    g = (glm::conjugate(transform()->rotation()) * g) / safe;
  }
  for (auto& p : particles_) {
    p.remainingLifetime -= dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  // Dead particles go before emission, which frees room under maxParticles; new ones are first
  // aged in the next step.
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

  if (state_ != State::Playing) return;
  if (emitting_) {
    float left = dt;
    if (delayLeft_ > 0) {
      // The delay uses up only its share of the step: 0.3 s left of a 0.5 s step leaves 0.2 s for
      // emission.
      float d = std::min(delayLeft_, left);
      delayLeft_ -= d;
      left -= d;
    }
    float duration = std::max(main.duration, 0.05f);
    // The burst list may change size during play; existing counters keep their values and added
    // ones start at zero.
    if (burstFired_.size() != emission.bursts.size()) burstFired_.resize(emission.bursts.size(), 0);
    int guard = 0;
    while (left > 0 && emitting_ && guard++ < 1000) {
      // Steps are cut at the cycle's end. With duration 5 and time 4.9, a 0.3 s step runs as 0.1
      // and then, when looping, 0.2 in the new cycle.
      float step = std::min(left, duration - time_);
      float t1 = time_ + step;
      if (emission.enabled) {
        rateCarry_ += std::max(0.0f, emission.rateOverTime.Evaluate(Random::value())) * step;
        int n = static_cast<int>(std::floor(rateCarry_));
        // The fraction carries over: at 10 per second and 0.016 s steps, the seventh step reaches
        // 1.12, emits one and keeps 0.12.
        rateCarry_ -= static_cast<float>(n);
        Emit(std::min(n, std::max(0, main.maxParticles)));
        int fired = 0;
        for (size_t k = 0; k < emission.bursts.size(); ++k) {
          const ParticleBurst& b = emission.bursts[k];
          float interval = std::max(b.repeatInterval, 1e-3f);
          int& c = burstFired_[k];
          while ((b.cycleCount <= 0 || c < b.cycleCount) && fired < kMaxBurstsPerStep) {
            // Firing times follow from the counter, not from elapsed time: time 1 and interval 0.5
            // give 1, 1.5, 2. Cycles already due are caught up in this pass, each drawing its own
            // count.
            float at = b.time + c * interval;
            if (at >= t1) break;
            Emit(std::max(0, static_cast<int>(std::lround(b.count.Evaluate(Random::value())))));
            ++c;
            ++fired;
          }
        }
      }
      time_ = t1;
      left -= step;
      if (time_ >= duration - 1e-6f) {
        if (main.loop) {
          time_ = 0;
          // Without this reset, bursts with a limited cycle count would fire only in the first
          // loop.
          std::fill(burstFired_.begin(), burstFired_.end(), 0);
        } else {
          time_ = duration;
          emitting_ = false;
        }
      }
    }
  }
  // A finished run stays Playing until its last particle dies, which is what isPlaying reports.
  if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  const Transform* t = transform();
  if (main.simulationSpace == ParticleSystemSimulationSpace::World || !t) return p.position;
  return t->position() + t->rotation() * (p.position * ScaleOf());
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  Color c = p.startColor;
  if (colorOverLifetime.enabled)
    c = c * colorOverLifetime.color.Evaluate(p.startLifetime > 0 ? p.age() / p.startLifetime : 1.0f);
  return c;
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  // World-space sizes already include the scale from EmitOne; applying it again would square it.
  return main.simulationSpace == ParticleSystemSimulationSpace::World ? p.startSize : p.startSize * SizeScale();
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return Bounds(transform() ? transform()->position() : Vector3(0.0f), Vector3(0.0f));
  Vector3 first = WorldPosition(particles_[0]);
  // Seeded from a real particle, so the world origin is not drawn into the box.
  Vector3 mn = first, mx = first;
  float maxSize = 0;
  for (auto& p : particles_) {
    Vector3 w = WorldPosition(p);
    mn = glm::min(mn, w);
    mx = glm::max(mx, w);
    maxSize = std::max(maxSize, std::fabs(CurrentSize(p)));
  }
  // Half a quad's diagonal covers any facing.
  float pad = maxSize * 0.7072f;
  Bounds b;
  b.SetMinMax(mn - Vector3(pad), mx + Vector3(pad));
  return b;
}

void ParticleSystem::BuildDrawItems(DrawContext& ctx) const {
  if (particles_.empty()) return;
  Vector3 right(1, 0, 0), up(0, 1, 0);
  if (ctx.camera && ctx.camera->transform()) {
    right = ctx.camera->transform()->right();
    up = ctx.camera->transform()->up();
  }
  // Straight into the frame's buffers: a steady frame allocates nothing here.
  uint32_t first = 0;
  // Quads follow storage order, oldest first, because removal keeps the order and new particles
  // are appended; they are not sorted by depth.
  for (size_t i = 0; i < particles_.size(); ++i) {
    const Particle& p = particles_[i];
    Vector3 c = WorldPosition(p);
    float h = CurrentSize(p) * 0.5f;
    Color col = CurrentColor(p);
    const RenderVertex quad[4] = {{c - right * h - up * h, {0, 0}, col},
                                  {c + right * h - up * h, {1, 0}, col},
                                  {c + right * h + up * h, {1, 1}, col},
                                  {c - right * h + up * h, {0, 1}, col}};
    uint32_t at = ctx.frame.AddQuad(quad);
    // The quads lie back to back in the index buffer, so the first index and six per particle
    // describe them all as one draw item.
    if (i == 0) first = at;
  }
  DrawItem d = MakeItem(FirstMaterial());
  d.firstIndex = first;
  d.indexCount = static_cast<uint32_t>(particles_.size() * 6);
  ctx.items.push_back(d);
}

}  // namespace engine
