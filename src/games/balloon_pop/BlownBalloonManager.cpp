/*
 * Turns the first finger's touch into a balloon blown or popped. HandleTap tries the balloons
 * first, then the play area, where it either spawns one or sets off a delayed random pop. Pops by
 * tap, by age and at random all go through PopBalloon, which takes the balloon off the shared list
 * before destroying it. The coroutines hold Refs and test them after waiting, as the balloon may
 * be gone by then.
 */
#include "games/balloon_pop/BlownBalloonManager.h"

#include <algorithm>

#include "services/core/PluginManager.h"
#include "engine/input/input.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"

namespace game {

using namespace engine;

namespace {
void Play(AudioClip* clip) {
  if (clip)
    if (PluginManager* plugin = PluginManager::Instance()) plugin->PlaySound(clip);
}
}  // namespace

// Acts only on the frame the finger lands, so holding it down blows or pops once.
void BlownBalloonManager::Update() {
  if (Input::touchCount() == 0) return;
  const Touch touch = Input::GetTouch(0);
  if (touch.phase != TouchPhase::Began) return;
  if (auto* hand = handTutorialHandler.get()) {
    hand->gameObject()->SetActive(false);
    hand->HideTutorial();
  }
  HandleTap(touch.position);
}

// Drops Refs that have gone empty, so the loops that follow can use each entry without a test.
void BlownBalloonManager::Prune() {
  std::erase_if(balloons, [](const Ref<GameObject>& b) { return !b; });
}

void BlownBalloonManager::HandleTap(Vector2 s) {
  Camera* cam = Camera::main();
  if (!cam) return;
  Vector3 p = cam->ScreenToWorldPoint(Vector3(s.x, s.y, 0.0f));
  // Puts the tap on the z = 0 plane, where a new balloon is placed.
  p.z = 0.0f;
  Prune();
  for (const Ref<GameObject>& b : balloons) {
    auto* collider = b->GetComponent<Collider2D>();
    if (collider && collider->OverlapPoint({p.x, p.y})) {
      PopBalloon(b.get());
      onBalloonTapped.Invoke();
      // Leave at once: PopBalloon has erased from the list this loop walks. It also means one tap
      // pops one balloon, even where two overlap.
      return;
    }
  }
  // Either collider can accept the tap; with neither set, no tap on empty sky does anything.
  bool inside = edgeCollider && edgeCollider->OverlapPoint({p.x, p.y});
  if (!inside && boxCollider) {
    const Bounds area = boxCollider->bounds();
    inside = p.x >= area.min().x && p.x <= area.max().x && p.y >= area.min().y && p.y <= area.max().y;
  }
  if (!inside) return;
  // At the default limit of 10, a tap with 9 balloons up blows the tenth; the next starts a random
  // pop.
  if (static_cast<int>(balloons.size()) < maxBalloons)
    SpawnBalloon(p);
  else
    StartCoroutine(PopRandomBalloon());
}

void BlownBalloonManager::SpawnBalloon(Vector3 p) {
  Prune();
  // With the default of 1.0, a spot 0.9 from a balloon is refused without sound or effect, and one
  // exactly 1.0 away is accepted.
  for (const Ref<GameObject>& b : balloons)
    if (Vec3::Distance(b->transform()->position(), p) < minSpawnDistance) return;
  if (balloonTemplates.empty()) return;
  const Prefab& design = balloonTemplates[static_cast<size_t>(Random::Range(0, static_cast<int>(balloonTemplates.size())))];
  GameObject* balloon = Instantiate(design, p, Quaternion(1, 0, 0, 0));
  if (!balloon) return;
  if (auto* body = balloon->GetComponent<Rigidbody2D>()) {
    body->set_gravityScale(0.0f);
    body->set_velocity({0.0f, balloonRiseSpeed});
  }
  Ref<GameObject> ref = balloon;
  StartCoroutine(Grow(ref));
  // Added at the back, which keeps the list oldest first.
  balloons.push_back(ref);
  StartCoroutine(PopAfterLifetime(ref));
  if (balloonSpawnEffect) Instantiate(balloonSpawnEffect, p, Quaternion(1, 0, 0, 0));
  Play(balloonSpawnSound);
}

// Scales up linearly: a quarter of the way through, the balloon is at 0.25 * 0.7 = 0.175. The last
// frame can overshoot the duration, so the exact target is set after the loop; a zero duration
// goes straight there.
Routine BlownBalloonManager::Grow(Ref<GameObject> balloon) {
  const Vector3 target(GrownScale, GrownScale, 1.0f);
  float elapsed = 0.0f;
  while (balloon && elapsed < scaleDuration) {
    balloon->transform()->set_localScale(Vec3::Lerp(Vector3(0.0f), target, elapsed / scaleDuration));
    elapsed += Time::deltaTime();
    co_await WaitNextFrame();
  }
  if (balloon) balloon->transform()->set_localScale(target);
}

// A pop by age does not raise onBalloonTapped, so it is not counted as the child's.
Routine BlownBalloonManager::PopAfterLifetime(Ref<GameObject> balloon) {
  co_await WaitForSeconds(maxLifetime);
  if (balloon) PopBalloon(balloon.get());
}

void BlownBalloonManager::PopBalloon(GameObject* b) {
  if (!b) return;
  const Vector3 at = b->transform()->position();
  if (balloonPopEffect) Instantiate(balloonPopEffect, at, Quaternion(1, 0, 0, 0));
  Play(balloonPopSound);
  std::erase_if(balloons, [b](const Ref<GameObject>& r) { return !r || r.get() == b; });
  Destroy(b);
}

// Chooses after the wait, from the balloons still up then; there may be none left.
Routine BlownBalloonManager::PopRandomBalloon() {
  co_await WaitForSeconds(Random::Range(RandomPopMin, RandomPopMax));
  Prune();
  if (balloons.empty()) co_return;
  PopBalloon(balloons[static_cast<size_t>(Random::Range(0, static_cast<int>(balloons.size())))].get());
}

}  // namespace game
