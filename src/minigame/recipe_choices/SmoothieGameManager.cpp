/*
 * Shows the picks held in the static indices and handles dry-fruit drops. Fruit is shown by
 * switching on a whole list, while glass, straw, umbrella and decoration fruit each pick one entry
 * of a list by index. A drop turns the running counter into a slot under the parent, shows one
 * variant there, and uses ResetDryFruit to put its pieces back before raising the event.
 */
#include "minigame/recipe_choices/SmoothieGameManager.h"

#include "minigame/touch/SmallHelpers.h"
#include "engine/core/log.h"

namespace game {

using namespace RecipeChoices;

void SmoothieGameManager::EnableFruitObjects() {
  switch (FruitIndex) {
    case 1: return ActivateAll(_bananaObjects);
    case 2: return ActivateAll(_appleObjects);
    case 3: return ActivateAll(_peachObjects);
    case 4: return ActivateAll(_berryObjects);
    default: return ActivateAll(_strawberryObjects);
  }
}

void SmoothieGameManager::EnableGlass() { SelectByIndex(_glassObjects, GlassIndex); }
void SmoothieGameManager::EnableStraw() { SelectByIndex(_strawObjects, StrawIndex); }
void SmoothieGameManager::EnableUmbrella() { SelectByIndex(_umbrellaObjects, UmbrellaIndex); }
void SmoothieGameManager::EnableDecorationFruit() { SelectByIndex(_decorationFruitObjects, DecorationFruitIndex); }

void SmoothieGameManager::ChangeSpriteColor(engine::SpriteRenderer* renderer) {
  // FruitIndex starts at 3, so that pick needs at least four colours; with a shorter list the
  // renderer keeps the colour it has.
  if (!renderer || FruitIndex < 0 || static_cast<size_t>(FruitIndex) >= fruitColor.size()) return;
  renderer->set_color(fruitColor[static_cast<size_t>(FruitIndex)]);
}

void SmoothieGameManager::EnableDryFruit(int dryFruitIndex) {
  if (_spawnLimit < 1) {
    engine::log::Warning("SmoothieGameManager: a spawn limit below 1 is taken as 1");
    _spawnLimit = 1;
  }
  // With a limit of 3, counters 0, 1, 2, 3 give slots 0, 1, 2, 0. The counter moves on even when
  // the slot turns out not to exist.
  const int slot = _counter % _spawnLimit;
  ++_counter;
  engine::Transform* parent = _dryFruitsParent.get();
  if (!parent || slot >= parent->childCount()) return;
  engine::Transform* slotT = parent->GetChild(slot);
  // An index outside the slot's children hides every variant, and the drop then ends without an
  // event.
  for (int i = 0; i < slotT->childCount(); ++i) slotT->GetChild(i)->gameObject()->SetActive(i == dryFruitIndex);
  if (dryFruitIndex < 0 || dryFruitIndex >= slotT->childCount()) return;
  engine::Transform* variant = slotT->GetChild(dryFruitIndex);
  if (variant->childCount() > 0) {
    engine::Transform* pieces = variant->GetChild(0);
    for (int i = 0; i < pieces->childCount(); ++i) ResetDryFruit(pieces->GetChild(i));
  }
  if (auto* e = variant->GetComponent<GameEvent>()) e->InvokeGameEvent();
}

void SmoothieGameManager::ResetDryFruit(engine::Transform* piece) {
  if (!piece) return;
  piece->set_localPosition({0, 0, 0});
  piece->set_localRotation(engine::Quat::identity());
  // Without this a reused piece would start its new fall with the speed and spin left from the
  // last one.
  if (auto* body = piece->GetComponent<engine::Rigidbody2D>()) {
    body->set_velocity({0, 0});
    body->set_angularVelocity(0);
  }
}

void SmoothieGameManager::DisableRigidbodies() {
  for (const auto& b : _dryFruitRBArray)
    if (b) b->set_simulated(false);
}

}  // namespace game
