/*
 * Drops a spawner's bodies one by one once the player enters its trigger, and bursts each coloured
 * object at most once. Fall frees a body, pushes it down and starts a delayed burst on its
 * controller; a tap or long player contact starts an immediate one. Several DestroyObject routines
 * may therefore wait on the same object, and _processed lets only the first to wake go on.
 */
#include "minigame/touch/FallingObjects.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics2d/rigidbody2d.h"

namespace game {

namespace {

void SetColorKeys(engine::ParticleSystem* system, engine::Color color, float endAlpha) {
  if (!system) return;
  system->colorOverLifetime.color.SetKeys({{engine::Color::white(), 0.0f}, {color, 1.0f}},
                                          {{1.0f, 0.0f}, {endAlpha, 1.0f}});
}

}  // namespace

void ObjectController::Start() {
  _spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (_spriteRenderer) _spriteRenderer->set_color(_color);
  if (!_particle) return;
  SetColorKeys(_particle.get(), _color, 0.0f);
  engine::Transform* burst = _particle->transform();
  // Child 0 is skipped. These two systems keep full alpha to the end, while the main one fades
  // out.
  for (int i = 1; i <= 2 && i < burst->childCount(); ++i)
    SetColorKeys(burst->GetChild(i)->gameObject()->GetComponent<engine::ParticleSystem>(), _color, 1.0f);
}

void ObjectController::BurstAfter(float delay) { StartCoroutine(DestroyObject(delay)); }

void ObjectController::OnMouseDown() { BurstAfter(0.0f); }

void ObjectController::OnCollisionStay2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject();
  if (!other || !other->CompareTag(PlayerTag)) return;
  // Adds up over separate contacts, as nothing here resets it: two touches of 1 s each reach the 2
  // s limit.
  _timeElapsed += engine::Time::fixedDeltaTime();
  if (_timeElapsed >= ContactSecondsToBurst && !_processed) BurstAfter(0.0f);
}

engine::Routine ObjectController::DestroyObject(float delay) {
  co_await engine::WaitForSeconds{delay};
  // Tested after the wait, because another routine may have burst the object meanwhile.
  if (_processed) co_return;
  _processed = true;
  if (_spriteRenderer) _spriteRenderer->set_enabled(false);
  engine::Ref<engine::ParticleSystem> particle = _particle;
  if (particle) {
    // Moved out first, so the burst outlives this object.
    particle->transform()->SetParent(transform()->parent());
    particle->gameObject()->SetActive(true);
    particle->Play();
    co_await engine::WaitWhile{[particle] { return particle && particle->isPlaying(); }};
    if (particle) engine::Destroy(particle->gameObject());
  }
  engine::Destroy(gameObject());
}

void ObjectSpawner::OnTriggerEnter2D(engine::Collider2D* other) {
  if (_processed || !other || !other->gameObject()->CompareTag(PlayerTag)) return;
  _processed = true;
  StartCoroutine(Fall());
}

engine::Routine ObjectSpawner::Fall() {
  // A copy: the list may be edited while the bodies fall.
  std::vector<engine::Ref<engine::Rigidbody2D>> bodies = _rigidbodies;
  for (auto& ref : bodies) {
    if (engine::Rigidbody2D* body = ref.get()) {
      // Under the spawner's parent the body no longer follows the spawner's own movement.
      body->transform()->SetParent(transform()->parent());
      body->set_bodyType(engine::RigidbodyType2D::Dynamic);
      // With force 2 and the default deviations, the sideways impulse lies between -2 and 2 and
      // the downward one is 2.
      body->AddForce({engine::Random::Range(_minDeviation, _maxDeviation) * _force, -_force}, engine::ForceMode2D::Impulse);
      if (auto* controller = body->GetComponent<ObjectController>())
        controller->BurstAfter(engine::Random::Range(10.0f, 15.0f));
    }
    co_await engine::WaitForSeconds{engine::Random::Range(0.01f, 0.1f)};
  }
}

}  // namespace game
