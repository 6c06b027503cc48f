/*
 * Shows one variant by its number, switching renderers in ShowVariant and whole objects in the
 * other two, which pass a list of the direct children to the RecipeChoices helpers.
 */
#include "games/counter_slots/PieceVariants.h"

#include "minigame/recipe_choices/ChoiceShows.h"

namespace game::CounterSlots {

using namespace engine;

SpriteRenderer* ShowVariant(Transform* parent, int pick) {
  if (!parent) return nullptr;
  SpriteRenderer* shown = nullptr;
  int k = 0;
  for (SpriteRenderer* r : parent->GetComponentsInChildren<SpriteRenderer>()) {
    // The count runs over renderers, not children, so extra renderers shift the later numbers. A
    // negative pick hides them all.
    const bool on = k++ == pick;
    r->set_enabled(on);
    if (on) shown = r;
  }
  return shown;
}

namespace {
RecipeChoices::ObjectList Children(Transform* parent) {
  RecipeChoices::ObjectList out;
  for (int k = 0; parent && k < parent->childCount(); ++k) out.emplace_back(parent->GetChild(k)->gameObject());
  return out;
}
}  // namespace

void SelectChild(Transform* group, int index) {
  if (group) RecipeChoices::SelectByIndex(Children(group), index);
}

GameObject* ActivateChild(Transform* parent, int index) {
  const RecipeChoices::ObjectList children = Children(parent);
  RecipeChoices::ActivateByIndex(children, index);
  return RecipeChoices::At(children, index);
}

}  // namespace game::CounterSlots
