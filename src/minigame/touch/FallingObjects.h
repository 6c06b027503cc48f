#pragma once
// Coloured objects held by a spawner: they fall when the player reaches the spawner and burst
// into particles of their colour when tapped, after long contact with the player, or later on.
#include <vector>

#include "engine/core/core.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// A coloured object that bursts once.
class ObjectController : public engine::Behaviour {
 public:
  static constexpr const char* PlayerTag = "Player";
  static constexpr float ContactSecondsToBurst = 2.0f;

  engine::Color _color = engine::Color::white();
  // Its object has at least three children; the second and third carry particle systems too.
  engine::Ref<engine::ParticleSystem> _particle;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  float _timeElapsed = 0.0f;
  bool _processed = false;

  void Start() override;
  void OnMouseDown() override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;
  // Waits `delay` seconds, then bursts, unless it burst already.
  engine::Routine DestroyObject(float delay);
  // Starts DestroyObject on this object.
  void BurstAfter(float delay);
};

// Lets its bodies fall, one after another, the first time the player enters its trigger.
class ObjectSpawner : public engine::Behaviour {
 public:
  static constexpr const char* PlayerTag = "Player";

  float _minDeviation = -1.0f;
  float _maxDeviation = 1.0f;
  float _force = 1.0f;
  // Each carries an ObjectController.
  std::vector<engine::Ref<engine::Rigidbody2D>> _rigidbodies;
  bool _processed = false;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  engine::Routine Fall();
};

}  // namespace game
