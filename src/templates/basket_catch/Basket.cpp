/*
 * Takes caught objects out of the physics, settles them inside the container box and retires old
 * ones. HandleObject does the whole catch in one call, with tweens finishing the movement.
 * _counter counts all catches and never goes down, while _objects holds those still in the basket,
 * oldest first.
 */
#include "templates/basket_catch/Basket.h"

#include <algorithm>

#include "minigame/touch/SpriteRendererGroup.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts {

using namespace engine;

void Basket::Awake() {
  // Decided once here: a clip assigned after Awake is not played.
  if (!catchSound) {
    _hasCatchSound = false;
    return;
  }
  _audioSource = GetComponent<AudioSource>();
  if (!_audioSource) {
    auto* source = gameObject()->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = false;
    source->volume = 1.0f;
    _audioSource = source;
  }
}

Vector2 Basket::GetRandomLocalPointInsideCollider(BoxCollider2D* box, Transform* other) {
  if (!box || !other) return {0, 0};
  const Vector2 size = box->size(), offset = box->offset();
  // Kept within the box where it stands, offset and all.
  const float x = std::clamp(other->localPosition().x, offset.x - size.x / 2, offset.x + size.x / 2);
  // With size (4, 2) and offset (1, 0), a local x of 5 is clamped to 3 and y falls between -1 and
  // 1.
  const float y = Random::Range(-size.y / 2, size.y / 2) + offset.y;
  return {x, y};
}

void Basket::HandleObject(Collider2D* other) {
  if (other) HandleObject(other->gameObject());
}

void Basket::HandleObject(GameObject* obj) {
  BoxCollider2D* area = containerArea.get();
  if (!obj || !area) {
    if (!area) log::Warning("Basket: no container area, nothing is caught");
    return;
  }
  for (const Ref<GameObject>& o : _objects)
    if (o.get() == obj) return;
  ++_counter;
  // Caught: it stops falling and is not caught again.
  if (auto* body = obj->GetComponent<Rigidbody2D>()) {
    body->set_velocity({0, 0});
    body->set_angularVelocity(0);
    body->set_bodyType(RigidbodyType2D::Kinematic);
  }
  for (Collider2D* c : obj->GetComponentsInChildren<Collider2D>()) c->set_enabled(false);
  Transform* t = obj->transform();
  // Must come before the point is chosen, which reads the local position in the box's space.
  t->SetParent(area->transform(), true);
  const Vector2 at = GetRandomLocalPointInsideCollider(area, t);
  // An earlier tween on this transform would compete with the two started below.
  tween::Kill(t);
  tween::LocalMove(t, {at.x, at.y, 0.0f}, SettleSeconds);
  tween::Scale(t, objectScale, SettleSeconds);
  // The rising count gives each later catch a higher order than those before it.
  if (auto* group = obj->GetComponentInChildren<MavoBase::GameUtils::Scripts::SpriteRendererGroup>()) group->SetSortingOrder(_counter);
  _objects.emplace_back(obj);
  if (_hasCatchSound)
    if (AudioSource* source = _audioSource.get()) source->PlayOneShot(catchSound);
  // With a basketSize of 30 the 30th catch already retires the first object, leaving 29; from then
  // on each catch adds one and retires one.
  if (_counter < basketSize) return;
  while (!_objects.empty()) {
    Ref<GameObject> oldest = _objects.front();
    _objects.pop_front();
    // Entries destroyed elsewhere are dropped without counting, so the loop goes on until one live
    // object is retired.
    if (!oldest) continue;
    if (auto* group = oldest->GetComponentInChildren<MavoBase::GameUtils::Scripts::SpriteRendererGroup>()) group->FadeOut(SettleSeconds);
    Destroy(oldest.get(), SettleSeconds);
    break;
  }
}

}  // namespace game::MavoBase::GameTemplates::BasketCatchFallingObjects::Scripts
