/*
 * Gives the spawner and the basket one handle on a falling piece. Awake looks up component
 * references the scene left empty, and the setters skip a component that is absent.
 */
#include "templates/collect_food/SpawnedTopping.h"

#include "engine/core/strings.h"
#include "engine/core/log.h"

namespace game::Scripts::MiniGames::CollectFood {

using namespace engine;

void SpawnedTopping::Awake() {
  if (!_spriteRenderer) _spriteRenderer = GetComponentInChildren<SpriteRenderer>();
  if (!_collider) _collider = GetComponent<Collider2D>();
  if (!_rigidbody) _rigidbody = GetComponent<Rigidbody2D>();
}

void SpawnedTopping::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (SpriteRenderer* r = _spriteRenderer.get()) r->set_sprite(std::move(sprite));
}

void SpawnedTopping::SetSpriteOrder(int order) {
  if (SpriteRenderer* r = _spriteRenderer.get()) r->sortingOrder = order;
}

float SpawnedTopping::GetYPosition() const {
  log::Debug(Format("yPos: {0}", transform()->position().y));
  return transform()->localPosition().y;
}

void SpawnedTopping::ToggleMovement(bool on) {
  // Collider and body switch together, so a stopped piece neither falls nor touches anything.
  if (Collider2D* c = _collider.get()) c->set_enabled(on);
  if (Rigidbody2D* b = _rigidbody.get()) b->set_simulated(on);
}

// The engine's function is qualified because the bare name would find this method.
void SpawnedTopping::Destroy() { engine::Destroy(gameObject()); }

}  // namespace game::Scripts::MiniGames::CollectFood
