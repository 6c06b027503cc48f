/*
 * Turns a trigger contact with the active blade into a single cut, which spawns the sliced copy,
 * plays the sound, tells listeners and then destroys the fruit.
 */
#include "templates/fruit_slash/FSFruit.h"

#include <cmath>

#include "services/audio/AudioHandler.h"
#include "templates/fruit_slash/FSBlade.h"

namespace game::MavoBase::GameTemplates::FruitSlash {

using namespace engine;
using FruitSlash2D::Scripts::FSBlade;

void FSFruit::OnTriggerEnter2D(Collider2D* other) {
  FSBlade* blade = FSBlade::Instance();
  if (!other || !blade || !blade->IsCutting || other != blade->circleCollider()) return;
  Slice(blade->transform()->position());
}

GameObject* FSFruit::Slice(Vector3 bladePosition) {
  // Two contacts in one step (the blade and its trail) cut once.
  if (_sliced) return nullptr;
  // Set before anything is raised, so a listener that calls Slice again gets null.
  _sliced = true;
  const Vector3 at = transform()->position();
  const Vector2 d = Vec2::Normalized({bladePosition.x - at.x, bladePosition.y - at.y});
  // A blade straight above the fruit gives the direction (0, 1) and a turn of 90 degrees; one to
  // its right gives 0.
  const float degrees = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
  GameObject* copy = nullptr;
  if (fruitSlicedTemplate) {
    copy = Instantiate(fruitSlicedTemplate, at, Quat::Euler(0, 0, degrees));
    if (copy) Destroy(copy, SlicedLifetime);
  }
  if (_cutSound)
    if (auto* audio = AudioHandler::Instance()) audio->PlaySound(_cutSound.get());
  onSliced.Invoke(copy);
  Destroy(gameObject());
  return copy;
}

}  // namespace game::MavoBase::GameTemplates::FruitSlash
