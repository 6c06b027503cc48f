/*
 * Runs an endless coroutine that waits a random delay and then calls SpawnOne, which picks a fruit
 * and a point, makes the copy and pushes it. A failed throw returns null and the loop simply goes
 * on to the next delay.
 */
#include "templates/fruit_slash/FSFruitSpawner.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics2d/rigidbody2d.h"

namespace game::MavoBase::GameTemplates::FruitSlash {

using namespace engine;

void FSFruitSpawner::Start() { StartCoroutine(SpawnRoutine()); }

Routine FSFruitSpawner::SpawnRoutine() {
  co_await WaitForSeconds(FirstDelay);
  for (;;) {
    co_await WaitForSeconds(Random::Range(minDelay, maxDelay));
    SpawnOne();
  }
}

GameObject* FSFruitSpawner::SpawnOne() {
  if (fruitTemplates.empty() || spawnPoints.empty()) {
    // Said once: a spawner left without fruit or points would say it every throw.
    if (!_toldEmpty) log::Warning("FSFruitSpawner '" + gameObject()->name() + "': no fruit templates or spawn points");
    _toldEmpty = true;
    return nullptr;
  }
  // The upper bound is the list's size, one past the last index, so the range has to leave it out.
  const Prefab& fruit = fruitTemplates[static_cast<size_t>(Random::Range(0, static_cast<int>(fruitTemplates.size())))];
  Transform* point = spawnPoints[static_cast<size_t>(Random::Range(0, static_cast<int>(spawnPoints.size())))].get();
  if (!fruit || !point) return nullptr;
  GameObject* copy = Instantiate(fruit, point->position(), point->rotation());
  if (!copy) return nullptr;
  // Without a direction object this stays zero: the fruit gets no push, only spin.
  Vector2 way{0.0f};
  if (direction) {
    const Vector3 d = direction->position() - point->position();
    way = Vec2::Normalized({d.x, d.y});
  }
  if (auto* body = copy->GetComponent<Rigidbody2D>()) {
    body->AddForce(way * startForce, ForceMode2D::Impulse);
    // At a force of 13 the torque lies between -3.9 and 3.9, so fruit turns either way.
    body->AddTorque(startForce * Random::Range(-0.3f, 0.3f), ForceMode2D::Impulse);
  }
  Destroy(copy, Lifetime);
  return copy;
}

}  // namespace game::MavoBase::GameTemplates::FruitSlash
