/*
 * Shows and moves the nachos' pictures on request: the steps call it to switch on the picked
 * plate, reveal toppings, push cut pieces apart and end the spots' pulsing. The plate picked is a
 * static index, so a choice made in one step holds for the managers of later steps, each with its
 * own plate list.
 */
#include "games/nachos/NachosGameManager.h"

#include "engine/tween/tween_animation.h"

namespace game::DarazerIzod::Scripts::Nachos {

using namespace engine;
using namespace RecipeChoices;

namespace {
// Sets the colour before switching the renderer on, so a topping does not appear in an old tint.
// Empty entries are skipped.
void Restore(const RendererList& toppings, Color colour) {
  for (const auto& r : toppings) {
    if (!r) continue;
    r->set_color(colour);
    r->set_enabled(true);
  }
}

void Push(Rigidbody2D* body, Vector2 impulse) {
  if (body) body->AddForceAtPosition(impulse, body->position(), ForceMode2D::Impulse);
}
}  // namespace

void NachosGameManager::EnablePlate() { ActivateByIndex(_plateList, PlateSelected); }
void NachosGameManager::EnableAllOlives() { Restore(_oliveToppingsList, _originalColor); }
void NachosGameManager::EnableAllOnions() { Restore(_onionToppingsList, _originalColor); }
void NachosGameManager::EnableAllChillies() { Restore(_chilliToppingsList, _originalColor); }
void NachosGameManager::EnableAllParsley() { Restore(_parsleyToppingsList, _originalColor); }

void NachosGameManager::EnableAllShadows() {
  EnableAllOlives();
  EnableAllOnions();
  EnableAllChillies();
  EnableAllParsley();
}

void NachosGameManager::ChangeSpriteColor(SpriteRenderer* renderer) {
  if (renderer) renderer->set_color(_originalColor);
}

// Both parts of the impulse have the same size, giving 45 degrees: a force of 3 pushes by (-3, 3)
// here and by (3, 3) to the right.
void NachosGameManager::AddForceLeft(Rigidbody2D* body) { Push(body, {-_cuttingForce, _cuttingForce}); }
void NachosGameManager::AddForceRight(Rigidbody2D* body) { Push(body, {_cuttingForce, _cuttingForce}); }

void NachosGameManager::SkipToEnd() {
  Transform* parent = _shadowObjects.get();
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i) {
    std::vector<TweenAnimation*> tweens = parent->GetChild(i)->GetComponents<TweenAnimation>();
    // Relies on the order in which the tweens were added to the spot: the endless pulse first, the
    // shrinking second. Both drive the scale, so the pulse is stopped before the other starts. A
    // spot with fewer than two is left as it is.
    if (tweens.size() < 2) continue;
    tweens[0]->Stop();
    tweens[1]->Rebuild();
    tweens[1]->Play();
  }
}

}  // namespace game::DarazerIzod::Scripts::Nachos
