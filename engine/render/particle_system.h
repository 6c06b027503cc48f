#pragma once
// A CPU particle system, drawn as camera-facing quads. It simulates at the Render stage while
// its object is active (before the frame is built); `enabled` only shows or hides it, as a
// particle renderer's flag does.
#include <cstdint>
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };
// Hierarchy: the world scale of the transform scales shape, speed and size; Local: only the
// system's own local scale does.
enum class ParticleSystemScalingMode { Hierarchy, Local };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box, Circle, Edge };

// Particles emitted at once at a time of the system's cycle.
struct ParticleBurst {
  float time = 0;
  MinMaxCurve count = 30.0f;
  int cycleCount = 1;  // 0 repeats for ever
  float repeatInterval = 0.01f;
  ParticleBurst() = default;
  ParticleBurst(float t, MinMaxCurve c, int cycles = 1, float interval = 0.01f)
      : time(t), count(c), cycleCount(cycles), repeatInterval(interval) {}
};

// Emits, moves and draws particles on the CPU, configured by modules.
class ParticleSystem : public Renderer {
 public:
  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    float startDelay = 0.0f;
    MinMaxCurve startLifetime = 5.0f;
    MinMaxCurve startSpeed = 5.0f;
    MinMaxCurve startSize = 1.0f;
    MinMaxGradient startColor = Color::white();
    float gravityModifier = 0.0f;  // times (0, -9.81, 0)
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Hierarchy;
    bool playOnAwake = true;  // plays whenever the object becomes active
    int maxParticles = 1000;
    float simulationSpeed = 1.0f;
  };
  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
  };
  // Emits along +z (cone, box, sphere), outwards in the x-y plane (circle) or +y (edge).
  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone half-angle, degrees
    Vector3 position{0.0f};
    Vector3 rotation{0.0f};  // Euler degrees
    Vector3 scale{1.0f};     // the box's size
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;
  };

  struct Particle {
    Vector3 position{0.0f};  // in the simulation space
    Vector3 velocity{0.0f};
    float startLifetime = 1;
    float remainingLifetime = 1;
    float startSize = 1;
    Color startColor = Color::white();
    float age() const { return startLifetime - remainingLifetime; }
  };

  ParticleSystem();

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);

  // Playing from Play until stopped, or until a non-looping run has ended and its last
  // particle died.
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // Colour and world size of a particle now.
  Color CurrentColor(const Particle& p) const;
  float CurrentSize(const Particle& p) const;
  // World position of a particle.
  Vector3 WorldPosition(const Particle& p) const;

  Bounds bounds() const override;
  bool HasGeometry() const override { return !particles_.empty(); }
  bool CameraDependent() const override { return true; }
  void BuildDrawItems(DrawContext& ctx) const override;
  void RenderStep(float deltaTime) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };
  void Simulate(float dt);
  void EmitOne();
  void Restart();
  Vector3 ScaleOf() const;
  float SizeScale() const;
  std::vector<Particle> particles_;
  State state_ = State::Stopped;
  bool emitting_ = false;
  float time_ = 0;
  float delayLeft_ = 0;
  float rateCarry_ = 0;
  std::vector<int> burstFired_;  // cycles fired per burst in this loop
  bool everEnabled_ = false;
  bool deactivated_ = false;
};

}  // namespace engine
